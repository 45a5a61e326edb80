// AEGP: the host's project-level API (plug-in ids, effects, streams, layers, comps, items,
// memory, scripting). Plain C declarations of what the effect uses.
#pragma once

#include "AE_Effect.h"

#ifdef __cplusplus
extern "C" {
#endif

// Passed as the first argument to many calls below. AEGP_RegisterWithAEGP writes one through its
// plugin_id pointer.
typedef A_long AEGP_PluginID;
typedef void* AEGP_GlobalRefcon;
// Each handle is a pointer to an incomplete struct, so the handle types stay distinct to the
// compiler and cannot be dereferenced. AEGP_MaskOutlineValH is a pointer to a pointer.
typedef struct _AEGP_ProjectH* AEGP_ProjectH;
typedef struct _AEGP_ItemH* AEGP_ItemH;
typedef struct _AEGP_CompH* AEGP_CompH;
typedef struct _AEGP_LayerH* AEGP_LayerH;
typedef struct _AEGP_EffectRefH* AEGP_EffectRefH;
typedef struct _AEGP_StreamRefH* AEGP_StreamRefH;
typedef struct _AEGP_MemHandle* AEGP_MemHandle;
typedef struct _AEGP_MarkerVal* AEGP_MarkerValP;
typedef struct _AEGP_MaskOutlineVal** AEGP_MaskOutlineValH;
typedef struct _AEGP_TextDocument* AEGP_TextDocumentH;
typedef A_u_longlong AEGP_MemSize;
typedef A_long AEGP_MemFlag;
typedef A_long AEGP_LayerIDVal;
typedef A_long AEGP_MaskIDVal;
typedef A_long AEGP_LayerStream;
typedef A_long AEGP_StreamType;
typedef A_long AEGP_DynStreamFlags;
typedef A_long AEGP_InstalledEffectKey;
typedef A_long AEGP_EffectFlags;
typedef A_long AEGP_LayerFlags;
typedef A_long AEGP_ItemFlags;
typedef A_long AEGP_ItemID;

// CLEAR (1) and QUIET (2) are separate bits and can be combined.
enum { AEGP_MemFlag_NONE = 0, AEGP_MemFlag_CLEAR = 1, AEGP_MemFlag_QUIET = 2 };

/* The item type is a 16-bit value. */
typedef A_short AEGP_ItemType;
enum {
    AEGP_ItemType_NONE = 0,
    AEGP_ItemType_FOLDER = 1,
    AEGP_ItemType_COMP = 2,
    // Value 3 carries the _defunct name, and FOOTAGE is 4, not 3.
    AEGP_ItemType_SOLID_defunct = 3,
    AEGP_ItemType_FOOTAGE = 4
};

// Chooses whether an A_Time argument is read as layer or comp time in the stream and layer calls
// that take an AEGP_LTimeMode.
enum { AEGP_LTimeMode_LayerTime = 0, AEGP_LTimeMode_CompTime = 1 };
typedef A_long AEGP_LTimeMode;

// Bits 0 to 5 (values 1, 2, 4, 8, 16, 32). AEGP_SetDynamicStreamFlag takes them one at a time
// through one_flag.
enum {
    AEGP_DynStreamFlag_ACTIVE_EYEBALL = 1L << 0,
    AEGP_DynStreamFlag_HIDDEN = 1L << 1,
    AEGP_DynStreamFlag_DISABLED = 1L << 2,
    AEGP_DynStreamFlag_ELIDED = 1L << 3,
    AEGP_DynStreamFlag_SHOWN_WHEN_EMPTY = 1L << 4,
    AEGP_DynStreamFlag_SKIP_REVEAL_WHEN_UNHIDDEN = 1L << 5
};

typedef struct AEGP_TwoDVal {
    A_FpLong x, y;
} AEGP_TwoDVal;
typedef struct AEGP_ThreeDVal {
    A_FpLong x, y, z;
} AEGP_ThreeDVal;
// A bare array of four A_FpLong. In the union below, four_d therefore shares its first bytes with
// the x, y, z of three_d.
typedef A_FpLong AEGP_FourDVal[4];
typedef A_FpLong AEGP_OneDVal;
typedef struct AEGP_ColorVal {
    A_FpLong alphaF, redF, greenF, blueF;
} AEGP_ColorVal;
// Arbitrary-data stream values are plain PF_Handles, the same type as the handle suite's.
typedef PF_Handle AEGP_ArbBlockVal;

// One storage area for every stream value kind. AEGP_GetLayerStreamValue can report the matching
// kind through stream_typeP0.
typedef union AEGP_StreamVal2 {
    AEGP_FourDVal four_d;
    AEGP_ThreeDVal three_d;
    AEGP_TwoDVal two_d;
    AEGP_OneDVal one_d;
    AEGP_ColorVal color;
    AEGP_ArbBlockVal arbH;
    AEGP_MarkerValP markerP;
    AEGP_LayerIDVal layer_id;
    AEGP_MaskIDVal mask_id;
    AEGP_MaskOutlineValH mask;
    AEGP_TextDocumentH text_documentH;
} AEGP_StreamVal2;

// Binds a value to its stream. AEGP_GetNewStreamValue, AEGP_SetStreamValue and
// AEGP_DisposeStreamValue all take a pointer to this struct.
typedef struct AEGP_StreamValue2 {
    AEGP_StreamRefH streamH;
    AEGP_StreamVal2 val;
} AEGP_StreamValue2;

/* "AEGP Utility Suite": version 7 (UtilitySuite3) and version 11 (UtilitySuite5). */
#define kAEGPUtilitySuite "AEGP Utility Suite"
// Two numbers for one name: 7 is used for the version-3 table and 11 for version 5.
#define kAEGPUtilitySuiteVersion3 7
#define kAEGPUtilitySuiteVersion5 11
typedef struct AEGP_UtilitySuite5 {
    A_Err (*AEGP_ReportInfo)(AEGP_PluginID aegp_plugin_id, const A_char* info_stringZ);
    A_Err (*AEGP_GetDriverSpecVersion)(A_short* major_versionPS, A_short* minor_versionPS);
    // AEGP_StartQuietErrors and AEGP_EndQuietErrors share err_stateP. The End call also takes a
    // flag for whether the quieted errors are reported.
    A_Err (*AEGP_StartQuietErrors)(void* err_stateP);
    A_Err (*AEGP_EndQuietErrors)(A_Boolean report_quieted_errorsB, void* err_stateP);
    // Begins a named undo group, paired with AEGP_EndUndoGroup, which takes no arguments.
    A_Err (*AEGP_StartUndoGroup)(const A_char* undo_nameZ);
    A_Err (*AEGP_EndUndoGroup)(void);
    A_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const A_char* plugin_nameZ,
                                   AEGP_PluginID* plugin_id);
    A_Err (*AEGP_GetMainHWND)(void* main_hwnd);
    A_Err (*AEGP_ShowHideAllFloaters)(A_Boolean include_tool_palB);
    // The script result and error text come back as AEGP_MemHandles through the two PH0 pointers.
    // The Memory Suite locks, sizes and frees that same type.
    A_Err (*AEGP_ExecuteScript)(AEGP_PluginID plugin_id, const A_char* scriptZ, const A_Boolean platform_encodingB,
                                AEGP_MemHandle* resultPH0, AEGP_MemHandle* error_stringPH0);
    A_Err (*AEGP_HostIsActivated)(A_Boolean* is_activatedPB);
} AEGP_UtilitySuite5;
// AEGP_UtilitySuite3 is the same struct as AEGP_UtilitySuite5, so both names expose every member.
// Only the version number used at acquisition differs.
typedef AEGP_UtilitySuite5 AEGP_UtilitySuite3;

/* "AEGP Memory Suite" version 1 */
#define kAEGPMemorySuite "AEGP Memory Suite"
#define kAEGPMemorySuiteVersion1 1
typedef struct AEGP_MemorySuite1 {
    // whatZ labels the block and flags takes AEGP_MemFlag_* bits. The new handle is written
    // through memPH.
    A_Err (*AEGP_NewMemHandle)(AEGP_PluginID plugin_id, const A_char* whatZ, AEGP_MemSize size, AEGP_MemFlag flags,
                               AEGP_MemHandle* memPH);
    A_Err (*AEGP_FreeMemHandle)(AEGP_MemHandle memH);
    // Writes the address of the locked contents through ptr_to_ptr. AEGP_UnlockMemHandle takes the
    // same handle.
    A_Err (*AEGP_LockMemHandle)(AEGP_MemHandle memH, void** ptr_to_ptr);
    A_Err (*AEGP_UnlockMemHandle)(AEGP_MemHandle memH);
    A_Err (*AEGP_GetMemHandleSize)(AEGP_MemHandle memH, AEGP_MemSize* sizeP);
    // Takes the handle by value and the label first, unlike host_resize_handle in the PF handle
    // suite, which takes a PF_Handle pointer.
    A_Err (*AEGP_ResizeMemHandle)(const A_char* whatZ, AEGP_MemSize new_size, AEGP_MemHandle memH);
    A_Err (*AEGP_SetMemReportingOn)(A_Boolean turn_OnB);
    // Reports a count and a size for one plugin id through two A_long pointers.
    A_Err (*AEGP_GetMemStats)(AEGP_PluginID plugin_id, A_long* countPL, A_long* sizePL);
} AEGP_MemorySuite1;

/* "AEGP PF Interface Suite" version 1 */
#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion1 1
typedef struct AEGP_PFInterfaceSuite1 {
    // Bridges the effect world to AEGP: it maps the effect_ref given to an effect call onto the
    // layer that holds it.
    A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layerPH);
    // The resulting AEGP_EffectRefH is the handle type that AEGP_DisposeEffect takes.
    A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref,
                                        AEGP_EffectRefH* effectPH);
    // The time arrives as an A_long value with an A_u_long scale, the same pair checkout_layer
    // takes, and is written out as an A_Time in comp time.
    A_Err (*AEGP_ConvertEffectToCompTime)(PF_ProgPtr effect_ref, A_long what_timeL, A_u_long time_scaleLu,
                                          A_Time* comp_timePT);
    A_Err (*AEGP_GetEffectCamera)(PF_ProgPtr effect_ref, const A_Time* comp_timePT, AEGP_LayerH* camera_layerPH);
    // Writes the camera matrix, a distance and the plane's width and height. The last two are
    // A_short pointers.
    A_Err (*AEGP_GetEffectCameraMatrix)(PF_ProgPtr effect_ref, const A_Time* comp_timePT, A_Matrix4* camera_matrixP,
                                        A_FpLong* dst_to_planePF, A_short* plane_widthPL, A_short* plane_heightPL);
} AEGP_PFInterfaceSuite1;

/* "AEGP Effect Suite" version 2 */
#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion2 2
typedef struct AEGP_EffectSuite2 {
    A_Err (*AEGP_GetLayerNumEffects)(AEGP_LayerH layerH, A_long* num_effectsPL);
    // Effects are reached by index on a layer. AEGP_GetLayerNumEffects gives the count to iterate
    // over.
    A_Err (*AEGP_GetLayerEffectByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH, A_long layer_effect_index,
                                        AEGP_EffectRefH* effectPH);
    A_Err (*AEGP_GetInstalledKeyFromLayerEffect)(AEGP_EffectRefH effectH, AEGP_InstalledEffectKey* installed_keyP);
    A_Err (*AEGP_GetEffectParamUnionByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effectH,
                                             PF_ParamIndex param_index, PF_ParamType* param_typeP,
                                             PF_ParamDefUnion* uP0);
    A_Err (*AEGP_GetEffectFlags)(AEGP_EffectRefH effectH, AEGP_EffectFlags* effect_flagsP);
    // mask selects which flag bits change, and effect_flags supplies their new values.
    A_Err (*AEGP_SetEffectFlags)(AEGP_EffectRefH effectH, AEGP_EffectFlags mask, AEGP_EffectFlags effect_flags);
    A_Err (*AEGP_ReorderEffect)(AEGP_EffectRefH effectH, A_long effect_indexL);
    // Sends any effect command to the referenced effect. effect_extraPV points at that command's
    // extra record, such as the structs in AE_EffectCB.h.
    A_Err (*AEGP_EffectCallGeneric)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effectH, const A_Time* timePT,
                                    PF_Cmd effect_cmd, void* effect_extraPV);
    A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effectH);
} AEGP_EffectSuite2;

/* "AEGP Stream Suite": version 7 (StreamSuite2), 9 (StreamSuite4) and 10 (StreamSuite5). */
#define kAEGPStreamSuite "AEGP Stream Suite"
#define kAEGPStreamSuiteVersion2 7
#define kAEGPStreamSuiteVersion4 9
// Three version numbers share one struct: 7, 9 and 10.
#define kAEGPStreamSuiteVersion5 10
typedef struct AEGP_StreamSuite5 {
    // Stream refs returned by the GetNew* calls are AEGP_StreamRefH, the type AEGP_DisposeStream
    // takes.
    A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH, AEGP_LayerStream which_stream,
                                    AEGP_StreamRefH* streamPH);
    A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect_refH, A_long* num_paramsPL);
    A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                            PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
    A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
    A_Err (*AEGP_GetStreamType)(AEGP_StreamRefH streamH, AEGP_StreamType* stream_typeP);
    // time_mode says how timePT is read. The value is written into the caller's AEGP_StreamValue2.
    A_Err (*AEGP_GetNewStreamValue)(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH, AEGP_LTimeMode time_mode,
                                    const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamValue2* valueP);
    A_Err (*AEGP_DisposeStreamValue)(AEGP_StreamValue2* valueP);
    A_Err (*AEGP_SetStreamValue)(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH, AEGP_StreamValue2* valueP);
    // Needs no stream ref. It writes the bare AEGP_StreamVal2, and the type goes to the optional
    // stream_typeP0.
    A_Err (*AEGP_GetLayerStreamValue)(AEGP_LayerH layerH, AEGP_LayerStream which_stream, AEGP_LTimeMode time_mode,
                                      const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamVal2* stream_valP,
                                      AEGP_StreamType* stream_typeP0);
} AEGP_StreamSuite5;
// The version-4 and version-2 names alias the version-5 struct, so they share one member list.
typedef AEGP_StreamSuite5 AEGP_StreamSuite4;
typedef AEGP_StreamSuite5 AEGP_StreamSuite2;

/* "AEGP Dynamic Stream Suite" version 2 */
#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
#define kAEGPDynamicStreamSuiteVersion2 2
typedef struct AEGP_DynamicStreamSuite2 {
    A_Err (*AEGP_GetNewStreamRefForLayer)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                          AEGP_StreamRefH* streamPH);
    A_Err (*AEGP_GetStreamDepth)(AEGP_StreamRefH streamH, A_long* depthPL);
    A_Err (*AEGP_GetNumStreamsInGroup)(AEGP_StreamRefH streamH, A_long* num_streamsPL);
    A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* flagsP);
    // setB turns one_flag on or off. undoableB is passed as its own argument.
    A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag, A_Boolean undoableB,
                                       A_Boolean setB);
} AEGP_DynamicStreamSuite2;

/* "AEGP Proj Suite" version 8 (ProjSuite5) */
#define kAEGPProjSuite "AEGP Proj Suite"
#define kAEGPProjSuiteVersion5 8
typedef struct AEGP_ProjSuite5 {
    A_Err (*AEGP_GetNumProjects)(A_long* num_projPL);
    // Projects are addressed by index, with AEGP_GetNumProjects giving the count.
    // AEGP_GetProjectName writes into nameZ with no length argument.
    A_Err (*AEGP_GetProjectByIndex)(A_long proj_indexL, AEGP_ProjectH* projPH);
    A_Err (*AEGP_GetProjectName)(AEGP_ProjectH projH, A_char* nameZ);
    A_Err (*AEGP_GetProjectRootFolder)(AEGP_ProjectH projH, AEGP_ItemH* root_folderPH);
} AEGP_ProjSuite5;

/* "AEGP Item Suite": version 10 (ItemSuite6) and 13 (ItemSuite8). */
#define kAEGPItemSuite "AEGP Item Suite"
#define kAEGPItemSuiteVersion6 10
#define kAEGPItemSuiteVersion8 13
typedef struct AEGP_ItemSuite8 {
    // Walks the project's items by starting with AEGP_GetFirstProjItem and passing each item to
    // AEGP_GetNextProjItem for the one after it.
    A_Err (*AEGP_GetFirstProjItem)(AEGP_ProjectH projectH, AEGP_ItemH* itemPH);
    A_Err (*AEGP_GetNextProjItem)(AEGP_ProjectH projectH, AEGP_ItemH itemH, AEGP_ItemH* next_itemPH);
    A_Err (*AEGP_GetActiveItem)(AEGP_ItemH* itemPH);
    A_Err (*AEGP_GetItemType)(AEGP_ItemH itemH, AEGP_ItemType* item_typeP);
    A_Err (*AEGP_GetItemID)(AEGP_ItemH itemH, AEGP_ItemID* item_idPL);
    A_Err (*AEGP_GetItemDuration)(AEGP_ItemH itemH, A_Time* durationPT);
    A_Err (*AEGP_GetItemDimensions)(AEGP_ItemH itemH, A_long* widthPL, A_long* heightPL);
} AEGP_ItemSuite8;
// AEGP_ItemSuite6 is the same struct as AEGP_ItemSuite8. The version numbers 10 and 13 tell the
// two apart at acquisition.
typedef AEGP_ItemSuite8 AEGP_ItemSuite6;

/* "AEGP Comp Suite" version 9 (CompSuite4) */
#define kAEGPCompSuite "AEGP Comp Suite"
#define kAEGPCompSuiteVersion4 9
typedef struct AEGP_CompSuite4 {
    // Converts in both directions between an item and its comp. AEGP_GetCompFramerate then reads
    // the comp's frame rate as A_FpLong.
    A_Err (*AEGP_GetCompFromItem)(AEGP_ItemH itemH, AEGP_CompH* compPH);
    A_Err (*AEGP_GetItemFromComp)(AEGP_CompH compH, AEGP_ItemH* itemPH);
    A_Err (*AEGP_GetCompFramerate)(AEGP_CompH compH, A_FpLong* fpsPF);
} AEGP_CompSuite4;

/* "AEGP Layer Suite": version 11 (LayerSuite5) and 14 (LayerSuite8). */
#define kAEGPLayerSuite "AEGP Layer Suite"
#define kAEGPLayerSuiteVersion5 11
#define kAEGPLayerSuiteVersion8 14
typedef struct AEGP_LayerSuite8 {
    A_Err (*AEGP_GetCompNumLayers)(AEGP_CompH compH, A_long* num_layersPL);
    // Layers in a comp are addressed by index, with AEGP_GetCompNumLayers giving the count.
    A_Err (*AEGP_GetCompLayerByIndex)(AEGP_CompH compH, A_long layer_indexL, AEGP_LayerH* layerPH);
    A_Err (*AEGP_GetLayerID)(AEGP_LayerH layerH, AEGP_LayerIDVal* id_valP);
    // A layer id is looked up only within the given parent comp.
    A_Err (*AEGP_GetLayerFromLayerID)(AEGP_CompH parent_compH, AEGP_LayerIDVal id, AEGP_LayerH* layerPH);
    A_Err (*AEGP_GetLayerParentComp)(AEGP_LayerH layerH, AEGP_CompH* compPH);
    A_Err (*AEGP_GetLayerDuration)(AEGP_LayerH layerH, AEGP_LTimeMode time_mode, A_Time* durationPT);
    A_Err (*AEGP_GetLayerOffset)(AEGP_LayerH layerH, A_Time* offsetPT);
    // Writes the layer-to-world transform at a comp time into an A_Matrix4.
    A_Err (*AEGP_GetLayerToWorldXform)(AEGP_LayerH aegp_layerH, const A_Time* comp_timeP,
                                       A_Matrix4* transform);
} AEGP_LayerSuite8;
// AEGP_LayerSuite5 aliases AEGP_LayerSuite8, so the only difference is the version number, 11 or
// 14.
typedef AEGP_LayerSuite8 AEGP_LayerSuite5;

#ifdef __cplusplus
}
#endif
