// Custom-UI events (PF_Cmd_EVENT).
#pragma once

#include "AE_Effect.h"

#ifdef __cplusplus
extern "C" {
#endif

// Values for PF_EventExtra::e_type. The union u has members named only for DO_CLICK, DRAW, KEYDOWN
// and ADJUST_CURSOR.
enum {
    PF_Event_NEW_CONTEXT = 0,
    PF_Event_ACTIVATE = 1,
    PF_Event_DO_CLICK = 2,
    PF_Event_DRAG = 3,
    PF_Event_DRAW = 4,
    PF_Event_DEACTIVATE = 5,
    PF_Event_CLOSE_CONTEXT = 6,
    PF_Event_IDLE = 7,
    PF_Event_ADJUST_CURSOR = 8,
    PF_Event_KEYDOWN = 9,
    PF_Event_MOUSE_EXITED = 10
};
typedef A_long PF_EventType;

/* Where in the host's windows an event happened. */
enum { PF_EA_NONE = 0, PF_EA_PALETTE = 1, PF_EA_CONTROL = 2, PF_EA_PARAM_TITLE = 3 };
typedef A_long PF_EffectArea;

// Modifier bits start at bit 8: CMD_CTRL is 0x100, SHIFT 0x200, CAPS_LOCK 0x400, OPT_ALT 0x800 and
// MAC_CONTROL 0x1000. Combine them with | and test them with &.
enum {
    PF_Mod_NONE = 0,
    PF_Mod_CMD_CTRL_KEY = 1L << 8,
    PF_Mod_SHIFT_KEY = 1L << 9,
    PF_Mod_CAPS_LOCK_KEY = 1L << 10,
    PF_Mod_OPT_ALT_KEY = 1L << 11,
    PF_Mod_MAC_CONTROL_KEY = 1L << 12
};
typedef A_long PF_Modifiers;

enum { PF_EI_NONE = 0, PF_EI_DONT_DRAW = 1L << 0 };
typedef A_long PF_EventInFlags;

// Distinct output bits: HANDLED_EVENT 1, ALWAYS_UPDATE 2, NEVER_UPDATE 4, UPDATE_NOW 8.
enum {
    PF_EO_NONE = 0,
    PF_EO_HANDLED_EVENT = 1L << 0,
    PF_EO_ALWAYS_UPDATE = 1L << 1,
    PF_EO_NEVER_UPDATE = 1L << 2,
    PF_EO_UPDATE_NOW = 1L << 3
};
typedef A_long PF_EventOutFlags;

typedef struct PF_DoClickEventInfo {
    A_u_long when;
    PF_Point screen_point;
    A_long num_clicks;
    PF_Modifiers modifiers;
    // Four pointer-sized slots stored inside the click record itself.
    A_intptr_t continue_refcon[4];
    PF_Boolean send_drag;
    PF_Boolean last_time;
} PF_DoClickEventInfo;

typedef struct PF_DrawEventInfo {
    PF_Rect update_rect;
    A_long depth;
} PF_DrawEventInfo;

typedef struct PF_AdjustCursorEventInfo {
    PF_Point screen_point;
    PF_Modifiers modifiers;
    A_long set_cursor;
} PF_AdjustCursorEventInfo;

typedef struct PF_KeyDownEvent {
    A_u_long when;
    PF_Point screen_point;
    A_long key_code;
    PF_Modifiers modifiers;
} PF_KeyDownEvent;

// The members overlap in storage, and e_type tells which one holds the event's data.
typedef union PF_EventUnion {
    PF_DoClickEventInfo do_click;
    PF_DrawEventInfo draw;
    PF_KeyDownEvent key_down;
    PF_AdjustCursorEventInfo adjust_cursor;
} PF_EventUnion;

typedef struct PF_EffectWindowInfo {
    PF_ParamIndex index;
    PF_EffectArea area;
    PF_Rect current_frame;
    PF_Rect param_title_frame;
    A_long horiz_offset;
} PF_EffectWindowInfo;

typedef struct PF_EventCallbacks {
    void* refcon;
    void* reserved[8];
} PF_EventCallbacks;

// The event kind, its details, window location, callbacks, and input and output flags arrive
// together. evt_out_flags takes PF_EO_* bits.
typedef struct PF_EventExtra {
    PF_ContextH contextH;
    PF_EventType e_type;
    PF_EventUnion u;
    PF_EffectWindowInfo effect_win;
    PF_EventCallbacks cbs;
    PF_EventInFlags evt_in_flags;
    PF_EventOutFlags evt_out_flags;
} PF_EventExtra;

#ifdef __cplusplus
}
#endif
