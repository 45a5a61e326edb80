// Effect-side suites (acquired through SPBasicSuite by name and version).
#pragma once

#include "AE_Effect.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* "PF Handle Suite" version 2 */
#define kPFHandleSuite "PF Handle Suite"
// The value is 2 although the macro name ends in 1. Suites are acquired by name and version, so
// the number, not the macro name, is what gets passed.
#define kPFHandleSuiteVersion1 2
// Sizes are A_u_longlong. host_lock_handle returns a pointer to the contents, and
// host_unlock_handle takes the same handle back.
typedef struct PF_HandleSuite1 {
    PF_Handle (*host_new_handle)(A_u_longlong size);
    void* (*host_lock_handle)(PF_Handle pf_handle);
    void (*host_unlock_handle)(PF_Handle pf_handle);
    void (*host_dispose_handle)(PF_Handle pf_handle);
    A_u_longlong (*host_get_handle_size)(PF_Handle pf_handle);
    // The only member here that returns PF_Err. It takes the handle by pointer, so the call can
    // write back a different handle value.
    PF_Err (*host_resize_handle)(A_u_longlong new_sizeL, PF_Handle* handlePH);
} PF_HandleSuite1;

/* "PF ANSI Suite" version 1 */
#define kPFANSISuite "PF ANSI Suite"
#define kPFANSISuiteVersion1 1
// A table of function pointers named after C math and string routines. The math ones take and
// return A_FpLong. asin and acos follow strcpy, so member order, not grouping, defines the layout.
typedef struct PF_ANSICallbacksSuite1 {
    A_FpLong (*atan)(A_FpLong);
    A_FpLong (*atan2)(A_FpLong y, A_FpLong x);
    A_FpLong (*ceil)(A_FpLong);
    A_FpLong (*cos)(A_FpLong);
    A_FpLong (*exp)(A_FpLong);
    A_FpLong (*fabs)(A_FpLong);
    A_FpLong (*floor)(A_FpLong);
    A_FpLong (*fmod)(A_FpLong, A_FpLong);
    A_FpLong (*hypot)(A_FpLong, A_FpLong);
    A_FpLong (*log)(A_FpLong);
    A_FpLong (*log10)(A_FpLong);
    A_FpLong (*pow)(A_FpLong, A_FpLong);
    A_FpLong (*sin)(A_FpLong);
    A_FpLong (*sqrt)(A_FpLong);
    A_FpLong (*tan)(A_FpLong);
    int (*sprintf)(A_char*, const A_char*, ...);
    A_char* (*strcpy)(A_char*, const A_char*);
    A_FpLong (*asin)(A_FpLong);
    A_FpLong (*acos)(A_FpLong);
} PF_ANSICallbacksSuite1;

/* "PF World Suite" version 2 */
#define kPFWorldSuite "PF World Suite"
#define kPFWorldSuiteVersion2 2
typedef struct PF_WorldSuite2 {
    // widthL and heightL size the world, and clear_pixB asks for cleared pixels. The result is
    // written into the caller's worldP, which PF_DisposeWorld later takes with the same
    // effect_ref.
    PF_Err (*PF_NewWorld)(PF_ProgPtr effect_ref, A_long widthL, A_long heightL, PF_Boolean clear_pixB,
                          PF_PixelFormat pixel_format, PF_EffectWorld* worldP);
    PF_Err (*PF_DisposeWorld)(PF_ProgPtr effect_ref, PF_EffectWorld* worldP);
    // Needs no effect_ref, only the world, and reports its format through pixel_formatP.
    PF_Err (*PF_GetPixelFormat)(const PF_EffectWorld* worldP, PF_PixelFormat* pixel_formatP);
} PF_WorldSuite2;

/* "PF Pixel Data Suite" version 1 */
#define kPFPixelDataSuite "PF Pixel Data Suite"
#define kPFPixelDataSuiteVersion1 1
typedef struct PF_PixelDataSuite1 {
    // The three entries differ only in the pixel type written to pixPP: PF_Pixel8, PF_Pixel16 or
    // PF_PixelFloat.
    PF_Err (*get_pixel_data8)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_Pixel8** pixPP);
    PF_Err (*get_pixel_data16)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_Pixel16** pixPP);
    PF_Err (*get_pixel_data_float)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_PixelFloat** pixPP);
} PF_PixelDataSuite1;

/* "PF iterateFloat Suite" version 1 */
#define kPFIterateFloatSuite "PF iterateFloat Suite"
#define kPFIterateFloatSuiteVersion1 1
typedef struct PF_iterateFloatSuite1 {
    PF_Err (*iterate)(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                      const PF_Rect* area, void* refcon, PF_IteratePixelFloatFunc pix_fn, PF_EffectWorld* dst);
    // Same arguments as iterate plus an origin point placed before refcon.
    PF_Err (*iterate_origin)(PF_InData* in_data, A_long progress_base, A_long progress_final, PF_EffectWorld* src,
                             const PF_Rect* area, const PF_Point* origin, void* refcon,
                             PF_IteratePixelFloatFunc pix_fn, PF_EffectWorld* dst);
} PF_iterateFloatSuite1;

/* "PF Param Utils Suite" version 3 */
#define kPFParamUtilsSuite "PF Param Utils Suite"
#define kPFParamUtilsSuiteVersion3 3
// Opaque state stored as four A_longs with no named fields. PF_AreStatesIdentical compares two
// states and writes the answer to samePB.
typedef A_long PF_State[4];
typedef struct PF_ParamUtilsSuite3 {
    PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* defP);
    // startPT0 and durationPT0 are const A_Time pointers that bound the time span the state is
    // taken over.
    PF_Err (*PF_GetCurrentState)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const A_Time* startPT0,
                                 const A_Time* durationPT0, PF_State* stateP);
    PF_Err (*PF_AreStatesIdentical)(PF_ProgPtr effect_ref, const PF_State* state1P, const PF_State* state2P,
                                    A_Boolean* samePB);
} PF_ParamUtilsSuite3;

/* "PF Effect Sequence Data Suite" version 1 */
#define kPFEffectSequenceDataSuite "PF Effect Sequence Data Suite"
#define kPFEffectSequenceDataSuiteVersion1 1
typedef struct PF_EffectSequenceDataSuite1 {
    // Hands back a PF_ConstHandle, so sequence data obtained here is typed read-only.
    PF_Err (*PF_GetConstSequenceData)(PF_ProgPtr effect_ref, PF_ConstHandle* sequence_data);
} PF_EffectSequenceDataSuite1;

/* "PF AE App Suite" version 6 */
#define kPFAppSuite "PF AE App Suite"
#define kPFAppSuiteVersion6 6
// A color made of three A_u_short channels, with no alpha.
typedef struct PF_App_Color {
    A_u_short red;
    A_u_short green;
    A_u_short blue;
} PF_App_Color;
typedef A_long PF_App_ColorType;
// Each field is a fixed array of 41 A_char.
typedef struct PF_AppPersonalTextInfo {
    A_char name[41];
    A_char org[41];
    A_char serial_str[41];
} PF_AppPersonalTextInfo;
typedef struct PF_AppSuite6 {
    PF_Err (*PF_AppGetBgColor)(PF_App_Color* bg_colorP);
    PF_Err (*PF_AppGetColor)(PF_App_ColorType color_type, PF_App_Color* app_colorP);
    PF_Err (*PF_GetPersonalInfo)(PF_AppPersonalTextInfo* ptiP);
    // font_nameZ is a caller buffer with no length argument. The numeric results come back through
    // the three A_short pointers.
    PF_Err (*PF_GetFontStyleSheet)(A_long style_sheet, A_char* font_nameZ, A_short* font_numPS, A_short* sizePS,
                                   A_short* stylePS);
    PF_Err (*PF_SetCursor)(A_long cursor);
    PF_Err (*PF_IsRenderEngine)(PF_Boolean* render_enginePB);
    // Starts from sample_colorP and writes the chosen color to result_colorP. Both are float
    // pixels.
    PF_Err (*PF_AppColorPickerDialog)(const A_char* dialog_title, const PF_PixelFloat* sample_colorP,
                                      PF_Boolean use_ws_to_monitor_xformB, PF_PixelFloat* result_colorP);
    PF_Err (*PF_GetMouse)(PF_Point* pointP);
    // The rectangle pointer is the P0-suffixed argument, and the context comes from a PF_ContextH.
    PF_Err (*PF_InvalidateRect)(const PF_ContextH contextH, const PF_Rect* rectP0);
    PF_Err (*PF_ConvertLocalToGlobal)(const PF_Point* localP, PF_Point* globalP);
} PF_AppSuite6;

/* "PF Effect Custom UI Suite" version 1 */
#define kPFEffectCustomUISuite "PF Effect Custom UI Suite"
#define kPFEffectCustomUISuiteVersion1 1
typedef struct PF_EffectCustomUISuite1 {
    // DRAWBOT_DrawRef is declared in DrawbotSuiteTypes.h, which this header includes.
    PF_Err (*PF_GetDrawingReference)(const PF_ContextH effect_contextH, DRAWBOT_DrawRef* referenceP0);
} PF_EffectCustomUISuite1;

#ifdef __cplusplus
}
#endif
