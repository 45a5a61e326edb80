// Extra records of the effect commands: arbitrary-data callbacks, user changes, smart
// pre-render and smart render.
#pragma once

#include "AE_Effect.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- arbitrary-data callbacks (PF_Cmd_ARBITRARY_CALLBACK) ------------------------------ */

enum {
    // Selector values stored in PF_ArbParamsExtra::which_function; each value has a like-named
    // member of the union u (for example 2, COPY, and copy_func_params) that carries that call's
    // arguments.
    PF_Arbitrary_NEW_FUNC = 0,
    PF_Arbitrary_DISPOSE_FUNC = 1,
    PF_Arbitrary_COPY_FUNC = 2,
    PF_Arbitrary_FLAT_SIZE_FUNC = 3,
    PF_Arbitrary_FLATTEN_FUNC = 4,
    PF_Arbitrary_UNFLATTEN_FUNC = 5,
    PF_Arbitrary_INTERP_FUNC = 6,
    PF_Arbitrary_COMPARE_FUNC = 7,
    PF_Arbitrary_PRINT_SIZE_FUNC = 8,
    PF_Arbitrary_PRINT_FUNC = 9,
    PF_Arbitrary_SCAN_FUNC = 10
};
// A plain A_long rather than the enum type, so the field accepts any integer and a value outside
// 0..10 is not rejected by the type.
typedef A_long PF_FunctionSelector;

// Bit flags: ABBREVIATED is bit 0 (value 1) and NONE is 0, so test bits with & rather than
// comparing for equality.
enum { PF_ArbPrint_NONE = 0, PF_ArbPrint_ABBREVIATED = 1L << 0 };
typedef A_long PF_ArbPrintFlags;

// Argument block for one arbitrary-data call. which_function picks the one valid member of u. The
// members share storage, so reading any other member yields the bytes of the selected one.
typedef struct PF_ArbParamsExtra {
    PF_FunctionSelector which_function;
    A_short id;
    A_short padding;
    union {
        struct {
            void* refconPV;
            // Output slot: the new handle is written through this pointer. dispose_func_params
            // below gets its handle by value, because nothing is handed back.
            PF_ArbitraryH* arbPH;
        } new_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH arbH;
        } dispose_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH src_arbH;
            // The source comes in by value and the copy goes out through dst_arbPH, so the two
            // handles are distinct arguments.
            PF_ArbitraryH* dst_arbPH;
        } copy_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH arbH;
            // The flattened byte count is written through this pointer. It is the size that
            // flatten_func_params receives as buf_sizeLu.
            A_u_long* flat_data_sizePLu;
        } flat_size_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH arbH;
            A_u_long buf_sizeLu;
            // Writable destination of buf_sizeLu bytes. The unflatten source below is const void*,
            // so data only flows out here and in there.
            void* flat_dataPV;
        } flatten_func_params;
        struct {
            void* refconPV;
            A_u_long buf_sizeLu;
            const void* flat_dataPV;
            // The handle rebuilt from flat_dataPV is written through arbPH.
            PF_ArbitraryH* arbPH;
        } unflatten_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH left_arbH;
            PF_ArbitraryH right_arbH;
            // Blend position between left_arbH and right_arbH. The blended handle comes back
            // through interpPH.
            PF_FpLong tF;
            PF_ArbitraryH* interpPH;
        } interp_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH a_arbH;
            PF_ArbitraryH b_arbH;
            // Out-parameter for the result of comparing a_arbH with b_arbH.
            PF_ArbCompareResult* compareP;
        } compare_func_params;
        struct {
            void* refconPV;
            PF_ArbitraryH arbH;
            // Needed text size, written through the pointer. It matches print_sizeLu, the buffer
            // length given to print_func_params.
            A_u_long* print_sizePLu;
        } print_size_func_params;
        struct {
            void* refconPV;
            PF_ArbPrintFlags print_flags;
            PF_ArbitraryH arbH;
            A_u_long print_sizeLu;
            // Caller-supplied text buffer of print_sizeLu bytes. print_flags carries PF_ArbPrint_*
            // bits such as ABBREVIATED.
            A_char* print_bufferPC;
        } print_func_params;
        struct {
            void* refconPV;
            const A_char* bufPC;
            // The text length comes explicitly in bytes_to_scanLu next to bufPC, and the parsed
            // handle is written through arbPH.
            A_u_long bytes_to_scanLu;
            PF_ArbitraryH* arbPH;
        } scan_func_params;
    } u;
} PF_ArbParamsExtra;

/* ---- user change (PF_Cmd_USER_CHANGED_PARAM) ------------------------------------------- */

typedef struct PF_UserChangedParamExtra {
    // Index of the parameter the change applies to.
    PF_ParamIndex param_index;
} PF_UserChangedParamExtra;

/* ---- smart pre-render and smart render ------------------------------------------------- */

typedef struct PF_RenderRequest {
    PF_LRect rect;
    PF_Field field;
    A_long channel_mask;
    // A PF_Boolean followed by three unused chars and four reserved A_longs, which keeps space
    // after the flag in the struct.
    PF_Boolean preserve_rgb_of_zero_alpha;
    A_char unused[3];
    A_long reserved[4];
} PF_RenderRequest;

// Result of checkout_layer for one input. It holds two separate rectangles, result_rect and
// max_result_rect, plus a PF_RationalScale par and reference dimensions.
typedef struct PF_CheckoutResult {
    PF_LRect result_rect;
    PF_LRect max_result_rect;
    PF_RationalScale par;
    A_long solid;
    PF_Boolean reservedB[3];
    A_long ref_width;
    A_long ref_height;
    A_long reserved[6];
} PF_CheckoutResult;

typedef A_long PF_RenderOutputFlags;
// Receives the pre_render_data pointer to release it. PF_PreRenderOutput stores the data and this
// function together.
typedef void (*PF_DeletePreRenderDataFunc)(void* pre_render_data);

typedef struct PF_PreRenderInput {
    PF_RenderRequest output_request;
    short bitdepth;
    const void* gpu_data;
    A_long what_gpu;
    A_u_long device_index;
} PF_PreRenderInput;

typedef struct PF_PreRenderOutput {
    PF_LRect result_rect;
    PF_LRect max_result_rect;
    PF_Boolean solid;
    PF_Boolean reserved;
    PF_RenderOutputFlags flags;
    // The same void* field appears in PF_SmartRenderInput, which is how data produced during
    // pre-render is carried to smart render.
    void* pre_render_data;
    PF_DeletePreRenderDataFunc delete_pre_render_data_func;
} PF_PreRenderOutput;

typedef struct PF_PreRenderCallbacks {
    // checkout_idL is the same A_long id that checkout_layer_pixels and checkin_layer_pixels take
    // during smart render. It links a pre-render request to its later pixel access.
    PF_Err (*checkout_layer)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_idL,
                             const PF_RenderRequest* req, A_long what_time, A_long time_step, A_u_long time_scale,
                             PF_CheckoutResult* checkout_result);
    // Reads buf_sizeLu bytes at buf. The buffer is const, so the callee does not modify it.
    PF_Err (*GuidMixInPtr)(PF_ProgPtr effect_ref, A_u_long buf_sizeLu, const void* buf);
} PF_PreRenderCallbacks;

// Holds only pointers, to input, output and callbacks. The struct owns none of what they point to.
typedef struct PF_PreRenderExtra {
    PF_PreRenderInput* input;
    PF_PreRenderOutput* output;
    PF_PreRenderCallbacks* cb;
} PF_PreRenderExtra;

typedef struct PF_SmartRenderInput {
    PF_RenderRequest output_request;
    short bitdepth;
    void* pre_render_data;
    const void* gpu_data;
    A_long what_gpu;
    A_u_long device_index;
} PF_SmartRenderInput;

typedef struct PF_SmartRenderCallbacks {
    // Pixels come back through a PF_EffectWorld** out-parameter. checkin_layer_pixels takes the
    // same effect_ref and id, but no world.
    PF_Err (*checkout_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_idL, PF_EffectWorld** pixels);
    PF_Err (*checkin_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_idL);
    PF_Err (*checkout_output)(PF_ProgPtr effect_ref, PF_EffectWorld** output);
} PF_SmartRenderCallbacks;

typedef struct PF_SmartRenderExtra {
    PF_SmartRenderInput* input;
    PF_SmartRenderCallbacks* cb;
} PF_SmartRenderExtra;

#ifdef __cplusplus
}
#endif
