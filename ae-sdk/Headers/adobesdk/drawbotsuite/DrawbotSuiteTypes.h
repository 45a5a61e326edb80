// Drawbot: the host's 2-D drawing API used by custom controls. Plain C declarations.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Zero is success. The holders in DrawbotSuite.h throw any nonzero result as DRAWBOT_Exception,
// and AEFX_ControlStep stops at the first nonzero one.
typedef int32_t DRAWBOT_Err; /* same numbers as the effect API's errors */
typedef uint8_t DRAWBOT_Boolean;

// Each reference points to a struct that is declared but never defined. Callers only pass these
// pointers around, and the distinct struct types keep a pen from being passed where a path is
// expected unless it is cast.
typedef struct _DRAWBOT_DrawRef* DRAWBOT_DrawRef;
typedef struct _DRAWBOT_SupplierRef* DRAWBOT_SupplierRef;
typedef struct _DRAWBOT_SurfaceRef* DRAWBOT_SurfaceRef;
typedef struct _DRAWBOT_ObjectRef* DRAWBOT_ObjectRef;
typedef struct _DRAWBOT_BrushRef* DRAWBOT_BrushRef;
typedef struct _DRAWBOT_PenRef* DRAWBOT_PenRef;
typedef struct _DRAWBOT_PathRef* DRAWBOT_PathRef;
typedef struct _DRAWBOT_ImageRef* DRAWBOT_ImageRef;
typedef struct _DRAWBOT_FontRef* DRAWBOT_FontRef;

typedef struct DRAWBOT_ColorRGBA {
    float red;
    float green;
    float blue;
    float alpha;
} DRAWBOT_ColorRGBA;

typedef struct DRAWBOT_PointF32 {
    float x;
    float y;
} DRAWBOT_PointF32;

// Given as width and height, not right and bottom. AEFX_ControlFillFrame turns a frame with left
// 10 and right 110 into left 10.5 and width 100.
typedef struct DRAWBOT_RectF32 {
    float left;
    float top;
    float width;
    float height;
} DRAWBOT_RectF32;

// The integer rectangle, used only by Clip and the clip-bounds queries.
typedef struct DRAWBOT_Rect32 {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
} DRAWBOT_Rect32;

typedef struct DRAWBOT_MatrixF32 {
    float mat[3][3];
} DRAWBOT_MatrixF32;

// Two pairs of names share a value: 32RGB and 32ARGB_Straight are both 2, and 32BGR and
// 32BGRA_Straight are both 3. AEFX_ControlChoosePixelLayout yields 2 when ARGB is both preferred
// and supported, and 3 when BGRA is.
enum {
    kDRAWBOT_PixelLayout_24RGB = 0,
    kDRAWBOT_PixelLayout_24BGR = 1,
    kDRAWBOT_PixelLayout_32RGB = 2, /* bytes in memory: 255, R, G, B */
    kDRAWBOT_PixelLayout_32ARGB_Straight = 2,
    kDRAWBOT_PixelLayout_32BGR = 3, /* bytes in memory: B, G, R, 255 */
    kDRAWBOT_PixelLayout_32BGRA_Straight = 3,
    kDRAWBOT_PixelLayout_32ARGB_Premul = 4,
    kDRAWBOT_PixelLayout_32BGRA_Premul = 5
};
// Layouts and the other options travel as int32_t rather than as the enum type, so their size in
// the function-pointer signatures does not depend on how the compiler sizes an enum.
typedef int32_t DRAWBOT_PixelLayout;

// Default is the same value as Winding (1), which is the rule AEFX_ControlFillFrame passes to
// FillPath.
enum { kDRAWBOT_FillType_EvenOdd = 0, kDRAWBOT_FillType_Winding = 1, kDRAWBOT_FillType_Default = 1 };
typedef int32_t DRAWBOT_FillType;

enum { kDRAWBOT_TextAlignment_Left = 0, kDRAWBOT_TextAlignment_Center = 1, kDRAWBOT_TextAlignment_Right = 2 };
typedef int32_t DRAWBOT_TextAlignment;
enum { kDRAWBOT_TextTruncation_None = 0, kDRAWBOT_TextTruncation_End = 1, kDRAWBOT_TextTruncation_EndEllipsis = 2 };
typedef int32_t DRAWBOT_TextTruncation;
enum { kDRAWBOT_InterpolationPolicy_None = 0, kDRAWBOT_InterpolationPolicy_Med = 1, kDRAWBOT_InterpolationPolicy_High = 2 };
typedef int32_t DRAWBOT_InterpolationPolicy;
enum { kDRAWBOT_AntiAliasPolicy_None = 0, kDRAWBOT_AntiAliasPolicy_Med = 1, kDRAWBOT_AntiAliasPolicy_High = 2 };
typedef int32_t DRAWBOT_AntiAliasPolicy;

// Text is passed as 16-bit units, not as char.
typedef const uint16_t* DRAWBOT_UTF16Char_ptr;

#define kDRAWBOT_DrawSuite "DRAWBOT Draw Suite"
#define kDRAWBOT_DrawSuite_Version1 1
// Turns a draw event's reference into the supplier, which makes objects, and the surface, which is
// drawn on. AEFX_ControlGetDrawingTargets asks for both, in that order.
typedef struct DRAWBOT_DrawbotSuite1 {
    DRAWBOT_Err (*GetSupplier)(DRAWBOT_DrawRef in_drawbot_ref, DRAWBOT_SupplierRef* out_supplierP);
    DRAWBOT_Err (*GetSurface)(DRAWBOT_DrawRef in_drawbot_ref, DRAWBOT_SurfaceRef* out_surfaceP);
} DRAWBOT_DrawbotSuite1, DRAWBOT_DrawbotSuiteCurrent;

#define kDRAWBOT_SupplierSuite "DRAWBOT Supplier Suite"
#define kDRAWBOT_SupplierSuite_Version1 1
// Every New call hands back a reference that the caller owns and gives back through ReleaseObject.
// The holders in DrawbotSuite.h and AEFX_DrawbotObjectScope do that release.
typedef struct DRAWBOT_SupplierSuite1 {
    DRAWBOT_Err (*NewPen)(DRAWBOT_SupplierRef in_supplier_ref, const DRAWBOT_ColorRGBA* in_colorP, float in_size,
                          DRAWBOT_PenRef* out_penP);
    DRAWBOT_Err (*NewBrush)(DRAWBOT_SupplierRef in_supplier_ref, const DRAWBOT_ColorRGBA* in_colorP,
                            DRAWBOT_BrushRef* out_brushP);
    DRAWBOT_Err (*SupportsText)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_Boolean* out_supports_textB);
    DRAWBOT_Err (*GetDefaultFontSize)(DRAWBOT_SupplierRef in_supplier_ref, float* out_font_sizeF);
    DRAWBOT_Err (*NewDefaultFont)(DRAWBOT_SupplierRef in_supplier_ref, float in_font_sizeF, DRAWBOT_FontRef* out_fontP);
    // in_row_bytes is the stride between rows. AEFX_ControlDrawPixelImage passes width * 4, so a
    // 20 x 10 image is read as 10 rows of 80 bytes from an 800-byte buffer.
    DRAWBOT_Err (*NewImageFromBuffer)(DRAWBOT_SupplierRef in_supplier_ref, int in_width, int in_height,
                                      int in_row_bytes, DRAWBOT_PixelLayout in_pl, const void* in_dataP,
                                      DRAWBOT_ImageRef* out_imageP);
    DRAWBOT_Err (*NewPath)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_PathRef* out_pathP);
    DRAWBOT_Err (*SupportsPixelLayoutBGRA)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_Boolean* out_supports_bgraPB);
    DRAWBOT_Err (*PrefersPixelLayoutBGRA)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_Boolean* out_prefers_bgraPB);
    DRAWBOT_Err (*SupportsPixelLayoutARGB)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_Boolean* out_supports_argbPB);
    DRAWBOT_Err (*PrefersPixelLayoutARGB)(DRAWBOT_SupplierRef in_supplier_ref, DRAWBOT_Boolean* out_prefers_argbPB);
    // Every typed reference is cast to DRAWBOT_ObjectRef to be retained or released. SharedRefImpl
    // calls RetainObject only when it is built or reset with retain set.
    DRAWBOT_Err (*RetainObject)(DRAWBOT_ObjectRef in_obj_ref);
    DRAWBOT_Err (*ReleaseObject)(DRAWBOT_ObjectRef in_obj_ref);
} DRAWBOT_SupplierSuite1, DRAWBOT_SupplierSuiteCurrent;

#define kDRAWBOT_SurfaceSuite "DRAWBOT Surface Suite"
#define kDRAWBOT_SurfaceSuite_Version1 1
#define kDRAWBOT_SurfaceSuite_Version2 2
// Only the version-2 layout is declared, and AEFX_DrawbotSuitesScope gives the surface suite back
// under Version2, so acquiring it must also use that version.
typedef struct DRAWBOT_SurfaceSuite2 {
    DRAWBOT_Err (*PushStateStack)(DRAWBOT_SurfaceRef in_surface_ref);
    DRAWBOT_Err (*PopStateStack)(DRAWBOT_SurfaceRef in_surface_ref);
    DRAWBOT_Err (*PaintRect)(DRAWBOT_SurfaceRef in_surface_ref, const DRAWBOT_ColorRGBA* in_colorP,
                             const DRAWBOT_RectF32* in_rectPR);
    DRAWBOT_Err (*FillPath)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_BrushRef in_brush_ref,
                            DRAWBOT_PathRef in_path_ref, DRAWBOT_FillType in_fill_type);
    DRAWBOT_Err (*StrokePath)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_PenRef in_pen_ref,
                              DRAWBOT_PathRef in_path_ref);
    // Clipping is the one surface call that also needs the supplier.
    DRAWBOT_Err (*Clip)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_SupplierRef in_supplier_ref,
                        const DRAWBOT_Rect32* in_rectPR);
    DRAWBOT_Err (*GetClipBounds)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_Rect32* out_rectPR);
    DRAWBOT_Err (*IsWithinClipBounds)(DRAWBOT_SurfaceRef in_surface_ref, const DRAWBOT_Rect32* in_rectPR,
                                      DRAWBOT_Boolean* out_withinPB);
    DRAWBOT_Err (*Transform)(DRAWBOT_SurfaceRef in_surface_ref, const DRAWBOT_MatrixF32* in_matrixP);
    DRAWBOT_Err (*DrawString)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_BrushRef in_brush_ref,
                              DRAWBOT_FontRef in_font_ref, const DRAWBOT_UTF16Char_ptr in_stringP,
                              const DRAWBOT_PointF32* in_originP, DRAWBOT_TextAlignment in_alignment_style,
                              DRAWBOT_TextTruncation in_truncation_style, float in_truncation_width);
    // AEFX_ControlDrawPixelImage always passes an alpha of 1.0f.
    DRAWBOT_Err (*DrawImage)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_ImageRef in_image_ref,
                             const DRAWBOT_PointF32* in_originP, float in_alpha);
    DRAWBOT_Err (*SetInterpolationPolicy)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_InterpolationPolicy in_policy);
    DRAWBOT_Err (*GetInterpolationPolicy)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_InterpolationPolicy* out_policyP);
    DRAWBOT_Err (*SetAntiAliasPolicy)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_AntiAliasPolicy in_policy);
    DRAWBOT_Err (*GetAntiAliasPolicy)(DRAWBOT_SurfaceRef in_surface_ref, DRAWBOT_AntiAliasPolicy* out_policyP);
    DRAWBOT_Err (*Flush)(DRAWBOT_SurfaceRef in_surface_ref);
} DRAWBOT_SurfaceSuite2, DRAWBOT_SurfaceSuiteCurrent;

#define kDRAWBOT_PathSuite "DRAWBOT Path Suite"
#define kDRAWBOT_PathSuite_Version1 1
// Edits a path made by the supplier's NewPath. AEFX_ControlFillFrame adds a single rectangle to it
// before filling.
typedef struct DRAWBOT_PathSuite1 {
    DRAWBOT_Err (*MoveTo)(DRAWBOT_PathRef in_path_ref, float in_x, float in_y);
    DRAWBOT_Err (*LineTo)(DRAWBOT_PathRef in_path_ref, float in_x, float in_y);
    DRAWBOT_Err (*BezierTo)(DRAWBOT_PathRef in_path_ref, const DRAWBOT_PointF32* in_pt1P,
                            const DRAWBOT_PointF32* in_pt2P, const DRAWBOT_PointF32* in_pt3P);
    DRAWBOT_Err (*AddRect)(DRAWBOT_PathRef in_path_ref, const DRAWBOT_RectF32* in_rectPR);
    DRAWBOT_Err (*AddArc)(DRAWBOT_PathRef in_path_ref, const DRAWBOT_PointF32* in_centerP, float in_radius,
                          float in_start_angle, float in_sweep);
    DRAWBOT_Err (*Close)(DRAWBOT_PathRef in_path_ref);
} DRAWBOT_PathSuite1, DRAWBOT_PathSuiteCurrent;

/* The four suites a control acquires together, in this order. */
typedef struct DRAWBOT_Suites {
    // AEFX_DrawbotSuitesScope zero-initialises this record. After a partial acquisition, a member
    // that is still null means the host gave no suite, and only the non-null members are released,
    // each under its own name and version.
    DRAWBOT_DrawbotSuite1* drawbot_suiteP;
    DRAWBOT_SupplierSuite1* supplier_suiteP;
    DRAWBOT_SurfaceSuite2* surface_suiteP;
    DRAWBOT_PathSuite1* path_suiteP;
} DRAWBOT_Suites;

#ifdef __cplusplus
}
#endif
