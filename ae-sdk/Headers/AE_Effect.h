// Effect API records, commands, error codes and flags.
//
// Numbers the effect's behaviour depends on (commands, errors, flag bits, pixel formats) are
// the ones the effect documents; the records carry the members the effect and the stand-in
// host use.
#pragma once

#include "A.h"
#include "SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define PF_AE_PLUG_IN_VERSION 13
#define PF_AE_PLUG_IN_SUBVERS 27

/* Version word: (major << 19) | (minor << 15) | (bug << 11) | (stage << 9) | build. */
#define PF_Vers_BUILD_BITS 0x1ffL
// The build number takes the low 9 bits, so builds run from 0 to 511.
#define PF_Vers_BUILD_SHIFT 0
// The stage takes 2 bits starting at bit 9, which is just room for the four PF_Stage_ values 0 to
// 3.
#define PF_Vers_STAGE_BITS 0x3L
#define PF_Vers_STAGE_SHIFT 9
// The bug-fix number takes 4 bits starting at bit 11, so it runs from 0 to 15.
#define PF_Vers_BUGFIX_BITS 0xfL
#define PF_Vers_BUGFIX_SHIFT 11
// The minor version takes 4 bits starting at bit 15, so it runs from 0 to 15.
#define PF_Vers_SUBVERS_BITS 0xfL
#define PF_Vers_SUBVERS_SHIFT 15
// The major version takes 3 bits starting at bit 19, so it runs from 0 to 7, and the whole word
// fits in the low 22 bits.
#define PF_Vers_VERS_BITS 0x7L
#define PF_Vers_VERS_SHIFT 19
// Each part is masked to its field before shifting, so an out-of-range part loses its high bits
// rather than spilling into the next field; vers 9 packs as 1. For example, PF_VERSION(1, 2, 3,
// PF_Stage_RELEASE, 4) = (1 << 19) | (2 << 15) | (3 << 11) | (3 << 9) | 4 = 524288 + 65536 + 6144
// + 1536 + 4 = 597508.
#define PF_VERSION(vers, subvers, bugvers, stage, build)                      \
    (A_u_long)((((A_u_long)(vers) & PF_Vers_VERS_BITS) << PF_Vers_VERS_SHIFT) | \
               (((A_u_long)(subvers) & PF_Vers_SUBVERS_BITS) << PF_Vers_SUBVERS_SHIFT) | \
               (((A_u_long)(bugvers) & PF_Vers_BUGFIX_BITS) << PF_Vers_BUGFIX_SHIFT) | \
               (((A_u_long)(stage) & PF_Vers_STAGE_BITS) << PF_Vers_STAGE_SHIFT) | \
               (((A_u_long)(build) & PF_Vers_BUILD_BITS) << PF_Vers_BUILD_SHIFT))
// These are the values for the stage argument of PF_VERSION, and they fill its 2-bit field
// exactly.
#define PF_Stage_DEVELOP 0
#define PF_Stage_ALPHA 1
#define PF_Stage_BETA 2
#define PF_Stage_RELEASE 3

/* ---- scalar types ---------------------------------------------------------------------- */

typedef A_long PF_Err;
typedef A_long PF_Cmd;
typedef A_long PF_Fixed; /* 16.16 */
typedef A_char PF_Boolean;
typedef A_long PF_ParamIndex;
typedef A_long PF_ParamValue;
typedef A_FpLong PF_FpLong;
typedef A_FpShort PF_FpShort;
typedef A_u_long PF_UFixed;
typedef A_long PF_ParamType;
typedef A_long PF_ParamFlags;
typedef A_long PF_ParamUIFlags;
typedef A_long PF_ChangeFlags;
typedef A_long PF_OutFlags;
typedef A_long PF_OutFlags2;
typedef A_long PF_InFlags;
typedef A_long PF_WorldFlags;
typedef A_long PF_PixelFormat;
typedef A_long PF_Quality;
typedef A_long PF_Field;
typedef A_long PF_ValueDisplayFlags;
typedef A_long PF_ArbCompareResult;

// Shifts the integer into the high 16 bits, so INT2FIX(3) = 196608; only integers from -32768 to
// 32767 fit in the 32-bit result.
#define INT2FIX(i) ((PF_Fixed)(((A_long)(i)) << 16))
// Drops the 16 fraction bits, so FIX2INT(98304), which is 1.5, gives 1.
#define FIX2INT(f) ((A_long)((f) >> 16))
// Adds 0.5 toward the value's own sign before the cast truncates, so the value rounds to the
// nearest step, halves away from zero. For example, 0.00001 gives 0.655 + 0.5 = 1.155, which
// becomes 1, and -0.00001 becomes -1.
#define FLOAT2FIX(F) ((PF_Fixed)((F) * 65536 + (((F) < 0) ? -0.5 : 0.5)))
// Divides in double, so 98304 gives exactly 1.5 and no fraction bit is lost.
#define FIX_2_FLOAT(X) ((PF_FpLong)(X) / 65536.0)

/* Opaque host references. */
typedef struct _PF_ProgPtr* PF_ProgPtr;
// A handle points to a pointer; the memory is reached through utils->host_lock_handle and released
// with host_unlock_handle, as the callbacks in PF_UtilCallbacks pair them.
typedef void** PF_Handle;
typedef const void** PF_ConstHandle;
typedef PF_Handle PF_ArbitraryH;
typedef struct _PF_ContextRec* PF_ContextH;
typedef void* PF_PluginDataPtr;

/* ---- commands -------------------------------------------------------------------------- */

enum {
    // The commands count up by one from 0, so each value can index a table of 34 entries.
    PF_Cmd_ABOUT = 0,
    PF_Cmd_GLOBAL_SETUP = 1,
    PF_Cmd_UNUSED_0 = 2,
    PF_Cmd_GLOBAL_SETDOWN = 3,
    PF_Cmd_PARAMS_SETUP = 4,
    PF_Cmd_SEQUENCE_SETUP = 5,
    PF_Cmd_SEQUENCE_RESETUP = 6,
    PF_Cmd_SEQUENCE_FLATTEN = 7,
    PF_Cmd_SEQUENCE_SETDOWN = 8,
    PF_Cmd_DO_DIALOG = 9,
    PF_Cmd_FRAME_SETUP = 10,
    PF_Cmd_RENDER = 11,
    PF_Cmd_FRAME_SETDOWN = 12,
    PF_Cmd_USER_CHANGED_PARAM = 13,
    PF_Cmd_UPDATE_PARAMS_UI = 14,
    PF_Cmd_EVENT = 15,
    PF_Cmd_GET_EXTERNAL_DEPENDENCIES = 16,
    PF_Cmd_COMPLETELY_GENERAL = 17,
    PF_Cmd_QUERY_DYNAMIC_FLAGS = 18,
    PF_Cmd_AUDIO_RENDER = 19,
    PF_Cmd_AUDIO_SETUP = 20,
    PF_Cmd_AUDIO_SETDOWN = 21,
    PF_Cmd_ARBITRARY_CALLBACK = 22,
    PF_Cmd_SMART_PRE_RENDER = 23,
    PF_Cmd_SMART_RENDER = 24,
    PF_Cmd_RESERVED1 = 25,
    PF_Cmd_RESERVED2 = 26,
    PF_Cmd_RESERVED3 = 27,
    PF_Cmd_GET_FLATTENED_SEQUENCE_DATA = 28,
    PF_Cmd_TRANSLATE_PARAMS_TO_PREFS = 29,
    PF_Cmd_RESERVED4 = 30,
    PF_Cmd_SMART_RENDER_GPU = 31,
    PF_Cmd_GPU_DEVICE_SETUP = 32,
    PF_Cmd_GPU_DEVICE_SETDOWN = 33,
    // As the next value after 33, this equals 34, one past the last command, and can serve as the
    // bound of a range check or a table size.
    PF_Cmd_NUM_CMDS
};

/* ---- error codes ----------------------------------------------------------------------- */

enum {
    PF_Err_NONE = 0,
    PF_Err_OUT_OF_MEMORY = 4,
    // This is the value 512 that TextureAtlas's refusals carry as their Exception code.
    PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
    PF_Err_INVALID_INDEX = 513,
    PF_Err_UNRECOGNIZED_PARAM_TYPE = 514,
    PF_Err_INVALID_CALLBACK = 515,
    PF_Err_BAD_CALLBACK_PARAM = 516,
    // A cancel is reported through the same code path as the errors, so callers that pass errors
    // up also pass up a user's interrupt.
    PF_Interrupt_CANCEL = 517,
    PF_Err_CANNOT_PARSE_KEYFRAME_TEXT = 518
};
/* The error enumeration as a type: the handle locks throw values of it. */
typedef enum PF_ErrEnum {
    // Only five of the error codes have enumerators in this type; 513, 515, 517 and 518 do not.
    PF_ErrEnum_NONE = PF_Err_NONE,
    PF_ErrEnum_OUT_OF_MEMORY = PF_Err_OUT_OF_MEMORY,
    PF_ErrEnum_INTERNAL_STRUCT_DAMAGED = PF_Err_INTERNAL_STRUCT_DAMAGED,
    PF_ErrEnum_UNRECOGNIZED_PARAM_TYPE = PF_Err_UNRECOGNIZED_PARAM_TYPE,
    PF_ErrEnum_BAD_CALLBACK_PARAM = PF_Err_BAD_CALLBACK_PARAM
} PF_ErrEnum;

/* ---- out flags ------------------------------------------------------------------------- */

enum {
    // Each out flag is a single distinct bit, so flags combine with | and are tested with &.
    PF_OutFlag_NONE = 0,
    PF_OutFlag_KEEP_RESOURCE_OPEN = 1L << 0,
    PF_OutFlag_WIDE_TIME_INPUT = 1L << 1,
    PF_OutFlag_NON_PARAM_VARY = 1L << 2,
    PF_OutFlag_RESERVED6 = 1L << 3,
    PF_OutFlag_SEQUENCE_DATA_NEEDS_FLATTENING = 1L << 4,
    PF_OutFlag_I_DO_DIALOG = 1L << 5,
    PF_OutFlag_USE_OUTPUT_EXTENT = 1L << 6,
    PF_OutFlag_SEND_DO_DIALOG = 1L << 7,
    PF_OutFlag_DISPLAY_ERROR_MESSAGE = 1L << 8,
    PF_OutFlag_I_EXPAND_BUFFER = 1L << 9,
    PF_OutFlag_PIX_INDEPENDENT = 1L << 10,
    PF_OutFlag_I_WRITE_INPUT_BUFFER = 1L << 11,
    PF_OutFlag_I_SHRINK_BUFFER = 1L << 12,
    PF_OutFlag_WORKS_IN_PLACE = 1L << 13,
    PF_OutFlag_SQUARE_PIX_ONLY = 1L << 14,
    PF_OutFlag_CUSTOM_UI = 1L << 15,
    PF_OutFlag_RESERVED5 = 1L << 16,
    PF_OutFlag_REFRESH_UI = 1L << 17,
    PF_OutFlag_NOP_RENDER = 1L << 18,
    PF_OutFlag_I_USE_SHUTTER_ANGLE = 1L << 19,
    PF_OutFlag_I_USE_AUDIO = 1L << 20,
    PF_OutFlag_I_AM_OBSOLETE = 1L << 21,
    PF_OutFlag_FORCE_RERENDER = 1L << 22,
    PF_OutFlag_PiPL_OVERRIDES_OUTDATA_OUTFLAGS = 1L << 23,
    PF_OutFlag_I_HAVE_EXTERNAL_DEPENDENCIES = 1L << 24,
    PF_OutFlag_DEEP_COLOR_AWARE = 1L << 25,
    PF_OutFlag_SEND_UPDATE_PARAMS_UI = 1L << 26,
    PF_OutFlag_AUDIO_FLOAT_ONLY = 1L << 27,
    PF_OutFlag_AUDIO_IIR = 1L << 28,
    PF_OutFlag_I_SYNTHESIZE_AUDIO = 1L << 29,
    // Bit 30 is the highest flag, so a word with every flag set stays positive in the signed
    // 32-bit A_long.
    PF_OutFlag_AUDIO_EFFECT_TOO = 1L << 30
};

enum {
    // Bits 9, 11, 16 and 26 have no enumerator here, so a word built from these values never sets
    // them.
    PF_OutFlag2_NONE = 0,
    PF_OutFlag2_SUPPORTS_QUERY_DYNAMIC_FLAGS = 1L << 0,
    PF_OutFlag2_I_USE_3D_CAMERA = 1L << 1,
    PF_OutFlag2_I_USE_3D_LIGHTS = 1L << 2,
    PF_OutFlag2_PARAM_GROUP_START_COLLAPSED_FLAG = 1L << 3,
    PF_OutFlag2_I_AM_THREADSAFE = 1L << 4,
    PF_OutFlag2_CAN_COMBINE_WITH_DESTINATION = 1L << 5,
    PF_OutFlag2_DOESNT_NEED_EMPTY_PIXELS = 1L << 6,
    PF_OutFlag2_REVEALS_ZERO_ALPHA = 1L << 7,
    PF_OutFlag2_PRESERVES_FULLY_OPAQUE_PIXELS = 1L << 8,
    PF_OutFlag2_SUPPORTS_SMART_RENDER = 1L << 10,
    PF_OutFlag2_FLOAT_COLOR_AWARE = 1L << 12,
    PF_OutFlag2_I_USE_COLORSPACE_ENUMERATION = 1L << 13,
    PF_OutFlag2_I_AM_DEPRECATED = 1L << 14,
    PF_OutFlag2_PPRO_DO_NOT_CLONE_SEQUENCE_DATA_FOR_RENDER = 1L << 15,
    PF_OutFlag2_AUTOMATIC_WIDE_TIME_INPUT = 1L << 17,
    PF_OutFlag2_I_USE_TIMECODE = 1L << 18,
    PF_OutFlag2_DEPENDS_ON_UNREFERENCED_MASKS = 1L << 19,
    PF_OutFlag2_OUTPUT_IS_WATERMARKED = 1L << 20,
    PF_OutFlag2_I_MIX_GUID_DEPENDENCIES = 1L << 21,
    PF_OutFlag2_AE13_5_THREADSAFE = 1L << 22,
    PF_OutFlag2_SUPPORTS_GET_FLATTENED_SEQUENCE_DATA = 1L << 23,
    PF_OutFlag2_CUSTOM_UI_ASYNC_MANAGER = 1L << 24,
    PF_OutFlag2_SUPPORTS_GPU_RENDER_F32 = 1L << 25,
    PF_OutFlag2_SUPPORTS_THREADED_RENDERING = 1L << 27,
    PF_OutFlag2_MUTABLE_RENDER_SEQUENCE_DATA_SLOWER = 1L << 28
};

/* ---- parameter kinds and flags --------------------------------------------------------- */

enum {
    // param_type of PF_ParamDef holds one of these, and it names which member of the union u the
    // definition fills.
    PF_Param_RESERVED = -1,
    PF_Param_LAYER = 0,
    PF_Param_SLIDER = 1,
    PF_Param_FIX_SLIDER = 2,
    PF_Param_ANGLE = 3,
    PF_Param_CHECKBOX = 4,
    PF_Param_COLOR = 5,
    PF_Param_POINT = 6,
    PF_Param_POPUP = 7,
    PF_Param_CUSTOM = 8,
    PF_Param_NO_DATA = 9,
    PF_Param_FLOAT_SLIDER = 10,
    PF_Param_ARBITRARY_DATA = 11,
    PF_Param_PATH = 12,
    PF_Param_GROUP_START = 13,
    PF_Param_GROUP_END = 14,
    PF_Param_BUTTON = 15
};

enum {
    PF_ParamFlag_RESERVED1 = 1L << 0,
    PF_ParamFlag_CANNOT_TIME_VARY = 1L << 1,
    PF_ParamFlag_CANNOT_INTERP = 1L << 2,
    PF_ParamFlag_RESERVED2 = 1L << 3,
    PF_ParamFlag_RESERVED3 = 1L << 4,
    PF_ParamFlag_COLLAPSE_TWIRLY = 1L << 5,
    PF_ParamFlag_SUPERVISE = 1L << 6,
    // This shares bit 5 with COLLAPSE_TWIRLY, so setting either one sets both.
    PF_ParamFlag_START_COLLAPSED = PF_ParamFlag_COLLAPSE_TWIRLY,
    // This and LAYER_PARAM_IS_TRACKMATTE are both bit 7, so a flags word alone cannot tell which
    // of the two was set.
    PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 1L << 7,
    PF_ParamFlag_LAYER_PARAM_IS_TRACKMATTE = 1L << 7,
    PF_ParamFlag_EXCLUDE_FROM_HAVE_INPUTS_CHANGED = 1L << 8,
    PF_ParamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1L << 9
};

enum {
    // Each UI flag is one bit from 0 to 9, and the flags combine with |.
    PF_PUI_NONE = 0,
    PF_PUI_TOPIC = 1L << 0,
    PF_PUI_CONTROL = 1L << 1,
    PF_PUI_STD_CONTROL_ONLY = 1L << 2,
    PF_PUI_NO_ECW_UI = 1L << 3,
    PF_PUI_ECW_SEPARATOR = 1L << 4,
    PF_PUI_DISABLED = 1L << 5,
    PF_PUI_DONT_ERASE_TOPIC = 1L << 6,
    PF_PUI_DONT_ERASE_CONTROL = 1L << 7,
    PF_PUI_RADIO_BUTTON = 1L << 8,
    PF_PUI_INVISIBLE = 1L << 9
};

enum { PF_ChangeFlag_NONE = 0, PF_ChangeFlag_CHANGED_VALUE = 1L << 0, PF_ChangeFlag_RESERVED = 1L << 1, PF_ChangeFlag_SET_TO_VARY = 1L << 2, PF_ChangeFlag_SET_TO_CONSTANT = 1L << 3 };

enum { PF_ValueDisplayFlag_NONE = 0, PF_ValueDisplayFlag_PERCENT = 1 << 0, PF_ValueDisplayFlag_PIXEL = 1 << 1, PF_ValueDisplayFlag_RESERVED1 = 1 << 2 };

// DEEP is bit 0 and RESERVED0 is bit 24, so the bits between them carry no named meaning here.
enum { PF_WorldFlag_DEEP = 1L << 0, PF_WorldFlag_WRITEABLE = 1L << 1, PF_WorldFlag_RESERVED0 = 1L << 24 };

// These are plain values 0 to 3 rather than bits, so a compare result is tested with == rather
// than &.
enum { PF_ArbCompare_EQUAL = 0, PF_ArbCompare_LESS = 1, PF_ArbCompare_MORE = 2, PF_ArbCompare_NOT_EQUAL = 3 };

/* ---- pixels and worlds ----------------------------------------------------------------- */

typedef struct PF_Pixel {
    // Alpha comes first, so the four bytes of a pixel lie in memory as A, R, G, B, the ARGB order
    // of PF_LayerDef.
    A_u_char alpha;
    A_u_char red;
    A_u_char green;
    A_u_char blue;
} PF_Pixel;
typedef PF_Pixel PF_Pixel8;
typedef PF_Pixel PF_UnionablePixel;

typedef struct PF_Pixel16 {
    A_u_short alpha;
    A_u_short red;
    A_u_short green;
    A_u_short blue;
} PF_Pixel16;

typedef struct PF_PixelFloat {
    PF_FpShort alpha;
    PF_FpShort red;
    PF_FpShort green;
    PF_FpShort blue;
} PF_PixelFloat, PF_Pixel32;

typedef PF_Pixel* PF_PixelPtr;

#define PF_MAX_CHAN8 255
#define PF_HALF_CHAN8 128
// Sixteen-bit channels top out at 32768, not at the 65535 an A_u_short could hold. Scaling an
// 8-bit value v by the two maxima gives v * 32768 / 255, so 255 becomes 32768 and PF_HALF_CHAN8
// becomes about 16448.
#define PF_MAX_CHAN16 32768
#define PF_HALF_CHAN16 16384

/* Four-character pixel-format codes, first character in the lowest byte. */
#define PF_FOURCC_LOW_FIRST(a, b, c, d) \
    ((A_long)((A_u_long)(A_u_char)(a) | ((A_u_long)(A_u_char)(b) << 8) | ((A_u_long)(A_u_char)(c) << 16) | ((A_u_long)(A_u_char)(d) << 24)))
// Each character is cast to an unsigned byte before shifting, so none sign-extends. ARGB packs 'A'
// 0x41, 'R' 0x52, 'G' 0x47 and 'B' 0x42 into 0x42475241, the first character in the lowest byte.
enum {
    PF_PixelFormat_ARGB32 = PF_FOURCC_LOW_FIRST('A', 'R', 'G', 'B'),
    PF_PixelFormat_ARGB64 = PF_FOURCC_LOW_FIRST('A', 'R', '6', '4'),
    PF_PixelFormat_ARGB128 = PF_FOURCC_LOW_FIRST('A', 'R', '1', '2'),
    PF_PixelFormat_GPU_BGRA128 = PF_FOURCC_LOW_FIRST('G', 'P', 'U', 'B'),
    PF_PixelFormat_INVALID = PF_FOURCC_LOW_FIRST('b', 'a', 'd', 'f')
};

typedef struct PF_LRect {
    A_long left, top, right, bottom;
} PF_LRect;
typedef PF_LRect PF_Rect;

typedef struct PF_Point {
    A_long h, v;
} PF_Point;

// A scale is num / den, so a downsample of {1, 2} means half resolution and {1, 1} means none.
typedef struct PF_RationalScale {
    A_long num;
    A_u_long den;
} PF_RationalScale;

/* A layer's pixels: `rowbytes` apart, ARGB in memory, possibly padded. */
typedef struct PF_LayerDef {
    void* reserved0;
    void* reserved1;
    PF_WorldFlags world_flags;
    // The pointer is typed as 8-bit pixels whatever the depth, so for 16-bit or float worlds a row
    // is reached through rowbytes and then read as the wider pixel type.
    PF_PixelPtr data;
    // Rows are rowbytes apart, which may be more than width times the pixel size. An 8-bit world
    // 100 wide holds 400 bytes of pixels per row, but with rowbytes 416 its row 2 starts 832 bytes
    // after data.
    A_long rowbytes;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    void* platform_ref;
    A_long reserved_long1;
    void* reserved_long4;
    PF_RationalScale pix_aspect_ratio;
    void* reserved_long2;
    A_long origin_x;
    A_long origin_y;
    A_long reserved_long3;
    A_long dephault;
} PF_LayerDef, PF_EffectWorld, PF_World;

/* ---- parameter definitions ------------------------------------------------------------- */

#define PF_MAX_EFFECT_PARAM_NAME_LEN 31
#define PF_MAX_EFFECT_MSG_LEN 255
#define PF_MAX_EFFECT_NAME_LEN 31

typedef struct PF_SliderDef {
    PF_ParamValue value;
    A_char value_str[32];
    A_char value_desc[32];
    PF_ParamValue valid_min, valid_max;
    PF_ParamValue slider_min, slider_max;
    PF_ParamValue dephault;
} PF_SliderDef;

// Every value of this slider is 16.16 fixed point, so a range of 0 to 100 is stored as INT2FIX(0)
// to INT2FIX(100), which is 0 to 6553600.
typedef struct PF_FixedSliderDef {
    PF_Fixed value;
    A_char value_str[32];
    A_char value_desc[32];
    PF_Fixed valid_min, valid_max;
    PF_Fixed slider_min, slider_max;
    PF_Fixed dephault;
    A_short precision;
    A_short display_flags;
} PF_FixedSliderDef;

// The value and phase are doubles, while the limits and the default are floats.
typedef struct PF_FloatSliderDef {
    PF_FpLong value;
    PF_FpLong phase;
    A_char value_desc[32];
    PF_FpShort valid_min, valid_max;
    PF_FpShort slider_min, slider_max;
    PF_FpShort dephault;
    A_short precision;
    A_short display_flags;
    A_long fs_flags;
    PF_FpShort curve_tolerance;
    PF_Boolean useExponent;
    PF_FpShort exponent;
} PF_FloatSliderDef;

// The value is fixed point, so 90 is stored as INT2FIX(90) = 5898240.
typedef struct PF_AngleDef {
    PF_Fixed value;
    PF_Fixed dephault;
    PF_Fixed valid_min, valid_max;
} PF_AngleDef;

// The value is a full PF_ParamValue, while the default is a one-byte PF_Boolean.
typedef struct PF_CheckBoxDef {
    PF_ParamValue value;
    PF_Boolean dephault;
    A_char reserved;
    A_short reserved1;
    union {
        const A_char* nameptr;
    } u;
} PF_CheckBoxDef;

typedef struct PF_ColorDef {
    PF_UnionablePixel value;
    PF_UnionablePixel dephault;
} PF_ColorDef;

// Both coordinates and both defaults are 16.16 fixed point, so a point at (10, 20.5) is stored as
// 655360 and 1343488.
typedef struct PF_PointDef {
    PF_Fixed x_value;
    PF_Fixed y_value;
    A_char reserved[3];
    PF_Boolean restrict_bounds;
    PF_Fixed x_dephault;
    PF_Fixed y_dephault;
} PF_PointDef;

typedef struct PF_PopupDef {
    PF_ParamValue value;
    A_short num_choices;
    A_short dephault;
    union {
        const A_char* namesptr;
    } u;
} PF_PopupDef;

typedef struct PF_ArbitraryDef {
    A_short id;
    A_short pad;
    PF_ArbitraryH dephault;
    PF_ArbitraryH value;
    void* refconPV;
} PF_ArbitraryDef;

typedef struct PF_ButtonDef {
    PF_ParamValue value;
    union {
        const A_char* namesptr;
    } u;
} PF_ButtonDef;

typedef union PF_ParamDefUnion {
    PF_LayerDef ld;
    PF_SliderDef sd;
    PF_FixedSliderDef fd;
    PF_AngleDef ad;
    PF_CheckBoxDef bd;
    PF_ColorDef cd;
    PF_PointDef td;
    PF_PopupDef pd;
    PF_FloatSliderDef fs_d;
    PF_ArbitraryDef arb_d;
    PF_ButtonDef button_d;
} PF_ParamDefUnion;

// id and change_flags share one word through the union uu, so writing one overwrites the other.
typedef struct PF_ParamDef {
    union {
        A_long id;
        PF_ChangeFlags change_flags;
    } uu;
    PF_ParamUIFlags ui_flags;
    A_short ui_width;
    A_short ui_height;
    PF_ParamType param_type;
    // 32 bytes hold PF_MAX_EFFECT_PARAM_NAME_LEN, which is 31 characters, plus the terminating
    // zero.
    A_char name[32];
    PF_ParamFlags flags;
    A_long unused;
    PF_ParamDefUnion u;
} PF_ParamDef, *PF_ParamDefPtr, **PF_ParamList, ***PF_ParamListH;

/* ---- custom UI request ----------------------------------------------------------------- */

enum {
    PF_CustomEFlag_NONE = 0,
    PF_CustomEFlag_COMP = 1L << 0,
    PF_CustomEFlag_LAYER = 1L << 1,
    PF_CustomEFlag_EFFECT = 1L << 2,
    PF_CustomEFlag_PREVIEW = 1L << 3
};
typedef A_long PF_CustomEventFlags;

enum { PF_UIAlignment_NONE = 0, PF_UIAlignment_TOP = 1L << 0, PF_UIAlignment_LEFT = 1L << 1, PF_UIAlignment_BOTTOM = 1L << 2, PF_UIAlignment_RIGHT = 1L << 3 };
typedef A_long PF_UIAlignment;

typedef struct PF_CustomUIInfo {
    A_long reserved;
    PF_CustomEventFlags events;
    A_long comp_ui_width;
    A_long comp_ui_height;
    PF_UIAlignment comp_ui_alignment;
    A_long layer_ui_width;
    A_long layer_ui_height;
    PF_UIAlignment layer_ui_alignment;
    A_long preview_ui_width;
    A_long preview_ui_height;
    PF_UIAlignment preview_ui_alignment;
} PF_CustomUIInfo;

/* ---- callbacks the host hands in PF_InData --------------------------------------------- */

typedef struct PF_ANSICallbacks {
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
    A_long ansi_procs[1];
} PF_ANSICallbacks;

typedef PF_Err (*PF_IteratePixel8Func)(void* refconP, A_long x, A_long y, PF_Pixel* in, PF_Pixel* out);
typedef PF_Err (*PF_IteratePixel16Func)(void* refconP, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out);
typedef PF_Err (*PF_IteratePixelFloatFunc)(void* refconP, A_long x, A_long y, PF_PixelFloat* in, PF_PixelFloat* out);

typedef struct PF_UtilCallbacks {
    PF_Err (*begin_sampling)(PF_ProgPtr effect_ref, PF_Quality qual, A_long mf, void* params);
    PF_Err (*end_sampling)(PF_ProgPtr effect_ref, PF_Quality qual, A_long mf, void* params);
    PF_Handle (*host_new_handle)(A_u_longlong size);
    void* (*host_lock_handle)(PF_Handle pf_handle);
    void (*host_unlock_handle)(PF_Handle pf_handle);
    void (*host_dispose_handle)(PF_Handle pf_handle);
    A_u_longlong (*host_get_handle_size)(PF_Handle pf_handle);
    PF_Err (*host_resize_handle)(A_u_longlong new_sizeL, PF_Handle* handlePH);
    PF_Err (*get_pixel_data8)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_Pixel8** pixPP);
    PF_Err (*get_pixel_data16)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_Pixel16** pixPP);
    PF_ANSICallbacks ansi;
    void* reserved[8];
} PF_UtilCallbacks;

typedef struct PF_InteractCallbacks {
    // The parameter is read at the time what_time / time_scale. Stepping what_time by time_step
    // visits one frame after another, as InitFromLayerAnimation does at the effect's frame rate.
    // Each successful checkout is matched by checkin_param on the same PF_ParamDef.
    PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                             A_u_long time_scale, PF_ParamDef* param);
    PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
    PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
    PF_Err (*abort)(PF_ProgPtr effect_ref);
    PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
    PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info);
    void* reserved[8];
} PF_InteractCallbacks;

typedef struct PF_SpecVersion {
    A_short major;
    A_short minor;
} PF_SpecVersion;

typedef struct PF_InData {
    PF_InteractCallbacks inter;
    PF_UtilCallbacks* utils;
    PF_ProgPtr effect_ref;
    PF_Quality quality;
    PF_SpecVersion version;
    A_long serial_num;
    A_long appl_id;
    A_long num_params;
    A_long reserved;
    A_long what_cpu;
    A_long what_fpu;
    // Times are counts of 1 / time_scale seconds: with time_scale 30 and time_step 1, a
    // current_time of 60 is 2 seconds, which is frame 60.
    A_long current_time;
    A_long time_step;
    A_long total_time;
    A_long local_time_step;
    A_u_long time_scale;
    PF_Field field;
    PF_Fixed shutter_angle;
    A_long width;
    A_long height;
    PF_Rect extent_hint;
    A_long output_origin_x;
    A_long output_origin_y;
    // These are separate rational scales for x and y, so a downsample can be uneven, such as {1,
    // 2} across and {1, 1} down.
    PF_RationalScale downsample_x;
    PF_RationalScale downsample_y;
    PF_RationalScale pixel_aspect_ratio;
    PF_InFlags in_flags;
    PF_Handle global_data;
    PF_Handle sequence_data;
    PF_Handle frame_data;
    A_long start_sampL;
    A_long dur_sampL;
    A_long total_sampL;
    void* src_snd;
    SPBasicSuite* pica_basicP;
    A_long pre_effect_source_origin_x;
    A_long pre_effect_source_origin_y;
    PF_Fixed shutter_phase;
} PF_InData;

typedef struct PF_OutData {
    // This is the effect's version word, packed by PF_VERSION into the bit fields above.
    A_u_long my_version;
    // 32 bytes hold PF_MAX_EFFECT_NAME_LEN, which is 31 characters, plus the terminating zero.
    A_char name[32];
    PF_Handle global_data;
    A_long num_params;
    PF_Handle sequence_data;
    A_long flat_sdata_size;
    PF_Handle frame_data;
    A_long width;
    A_long height;
    PF_Point origin;
    PF_OutFlags out_flags;
    // The extra byte over PF_MAX_EFFECT_MSG_LEN leaves room for the terminating zero after a
    // message of 255 characters.
    A_char return_msg[PF_MAX_EFFECT_MSG_LEN + 1];
    A_long start_sampL;
    A_long dur_sampL;
    void* dest_snd;
    PF_OutFlags2 out_flags2;
} PF_OutData;

/* Host application ids. */
#define PF_APPL_ID_AFTER_EFFECTS 0x46584354 /* 'FXTC' */
#define PF_APPL_ID_PREMIERE 0x50724D72      /* 'PrMr' */

/* ---- registration ---------------------------------------------------------------------- */

#define PF_PLUG_IN_KIND_EFFECT 0x65464B54 /* 'eFKT' */

// The registration entry of PF_PluginDataEntryFunctionPtr calls this back once for each effect it
// describes, passing the names as zero-terminated byte strings and the kind as inPluginType.
typedef PF_Err (*PF_PluginDataCB)(PF_PluginDataPtr inPtr, const A_u_char* inNameZ, const A_u_char* inMatchNameZ,
                                  const A_u_char* inCategoryZ, const A_u_char* inEntryPointNameZ, A_long inPluginType,
                                  A_long inPluginAPIVersionMajor, A_long inPluginAPIVersionMinor,
                                  A_long inReservedInfo);

typedef PF_Err (*PF_PluginDataEntryFunctionPtr)(PF_PluginDataPtr inPtr, PF_PluginDataCB inPluginDataCallBackPtr,
                                                SPBasicSuite* inSPBasicSuitePtr, const char* inHostName,
                                                const char* inHostVersion);

// This is the shape of the effect's entry point: cmd picks one of the PF_Cmd_ values, and params
// holds one pointer for each parameter.
typedef PF_Err (*PF_EffectMainPtr)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                   PF_LayerDef* output, void* extra);

#ifdef __cplusplus
}
#endif
