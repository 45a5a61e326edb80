// One effect instance on a layer, as the host keeps it: its records for every command, its
// sequence data (with the host's side of each sequence command), its parameters and its input
// layer, and the host's answers to the callbacks that name it through effect_ref. To the AEGP
// suites it is an effect of the host's project (ProjectModel) for as long as it lives, named by
// the same effect_ref, with as many parameter streams as it has parameters.
//
// Commands run in the host's order only when the test says so: the instance checks nothing about
// order, so a test can send any command at any point.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "AE_EffectCB.h"
#include "AE_EffectUI.h"
#include "lumispan_host/Drawbot.h"
#include "lumispan_host/Frame.h"
#include "lumispan_host/InputLayer.h"
#include "lumispan_host/Module.h"
#include "lumispan_host/Params.h"

namespace lumispan::host {

// What the effect asked of checkout_layer.
struct LayerCheckout {
    PF_ParamIndex index = 0;
    A_long checkoutId = 0;
    PF_RenderRequest request{};
    A_long whatTime = 0;
    A_long timeStep = 0;
    A_u_long timeScale = 0;
};

class Instance {
public:
    explicit Instance(Module& module, A_long width = 640, A_long height = 360);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    Module& GetModule() const { return mModule; }
    PF_ProgPtr EffectRef() const;
    // The instance an effect_ref names; null for one the host never gave out (or no longer has).
    static Instance* FromEffectRef(PF_ProgPtr effect_ref);

    InputLayer& Layer() { return mLayer; }
    // The time of the frame the commands are about, in the host's time scale.
    void SetCurrentTime(A_long time) { mCurrentTime = time; }

    // The input record of a command to this instance: the module's, with this instance's
    // effect_ref, sequence data, parameter count, layer size and parameter callbacks.
    PF_InData MakeInData() const;

    // Sends a command with this instance's records and does what the host does with the result
    // (for the sequence commands: keeps, replaces, forgets or disposes the sequence data). The
    // parameters go in as copies holding the current values; a value the effect marks with
    // PF_ChangeFlag_CHANGED_VALUE becomes the instance's. The output record is kept as LastOut().
    PF_Err Command(PF_Cmd cmd, void* extra = nullptr);
    const PF_OutData& LastOut() const { return mLastOut; }

    // ---- sequence data ----------------------------------------------------------------------
    PF_Err SequenceSetup() { return Command(PF_Cmd_SEQUENCE_SETUP); }
    // The host hands the current record in; when the effect gives a new one, the host disposes
    // the one it handed in (a flat record is the host's).
    PF_Err SequenceResetup() { return Command(PF_Cmd_SEQUENCE_RESETUP); }
    PF_Err SequenceFlatten() { return Command(PF_Cmd_SEQUENCE_FLATTEN); }
    PF_Err SequenceSetdown() { return Command(PF_Cmd_SEQUENCE_SETDOWN); }
    // The flat copy the effect hands back is read into LastFlattened() and disposed by the host.
    PF_Err GetFlattenedSequenceData() { return Command(PF_Cmd_GET_FLATTENED_SEQUENCE_DATA); }

    PF_Handle SequenceData() const { return mSequenceData; }
    // The bytes of the sequence data (what a saved project stores after a flatten).
    std::vector<unsigned char> SequenceBytes() const;
    // The bytes of the last flat copy handed back by GetFlattenedSequenceData.
    const std::vector<unsigned char>& LastFlattened() const { return mLastFlattened; }
    // As a project is opened: the sequence data becomes a new host handle holding `bytes`
    // (replacing, and disposing, any the instance held). SequenceResetup follows.
    void OpenSequenceData(const std::vector<unsigned char>& bytes);
    // The host lets go of the sequence data (to hand it to global set-down) and returns it.
    PF_Handle ReleaseSequenceData();

    // ---- smart pre-render -------------------------------------------------------------------
    // PF_Cmd_SMART_PRE_RENDER for `request`; `output` is the pre-render output record as the
    // host hands it in, and holds the effect's answer afterwards.
    PF_Err PreRender(const PF_RenderRequest& request, PF_PreRenderOutput* output);
    // Every checkout_layer call since the instance was made.
    const std::vector<LayerCheckout>& LayerCheckouts() const { return mLayerCheckouts; }
    // Layer checkouts fail with `err` until set back to PF_Err_NONE.
    void FailLayerCheckouts(PF_Err err) { mLayerCheckoutError = err; }
    // The host's side of checkout_layer.
    PF_Err CheckoutLayer(const LayerCheckout& checkout, PF_CheckoutResult* result);

    // ---- smart render (InstanceRender.cpp) ------------------------------------------------------
    // PF_Cmd_SMART_RENDER of one frame on the calling thread, with the instance's parameters;
    // several threads may render at once, each its own frame. The smart-render callbacks hand out
    // the frame's input (checkout_layer_pixels) and output (checkout_output); in_data carries the
    // frame's downsampling and the full layer size. Input pixels still checked out when the render
    // returns, or checked in without a checkout, are among the host's problems.
    PF_Err SmartRender(const RenderFrame& frame, RenderReport* report = nullptr);
    // checkout_layer_pixels / checkout_output fail with `err` until set back to PF_Err_NONE.
    void FailLayerPixels(PF_Err err) { mLayerPixelsFailure = err; }
    void FailOutputCheckout(PF_Err err) { mOutputFailure = err; }
    // The render's input record carries no basic suite (pica_basicP null) until set back to false.
    void WithholdBasicSuite(bool withhold = true) { mWithholdBasicSuite = withhold; }
    // What the abort callback answers (PF_Err_NONE: go on), and how often it was asked.
    void SetAbortCode(PF_Err err) { mAbortCode = err; }
    PF_Err AbortCode() const { return mAbortCode; }
    int AbortCalls() const { return mAbortCalls; }

    // ---- parameters (InstanceParams.cpp) ------------------------------------------------------
    // PF_Cmd_PARAMS_SETUP: the definitions the effect adds are appended to the input layer. Then,
    // as the host does for a new instance, point defaults (percentages of the layer) become layer
    // pixels, and each arbitrary parameter's value is made from its registered default by the
    // effect's COPY callback (NEW when it registered none). The effect's error, or 512 when the
    // count it declared in num_params differs from the parameters it added.
    PF_Err ParamsSetup();
    // The next add_param calls: the `nth` (1 = the next one) fails with `err` and adds nothing.
    void FailAddParam(int nth, PF_Err err);
    int AddParamCalls() const { return mAddParamCalls; }
    // num_params as the effect declared it at parameter set-up (0 before).
    A_long DeclaredParamCount() const { return mDeclaredParamCount; }
    // register_ui: how often, and the request of the last call.
    int RegisterUICalls() const { return mRegisterUICalls; }
    // register_ui answers `err` (the request still counted) until set back to PF_Err_NONE.
    void FailRegisterUI(PF_Err err) { mRegisterUIError = err; }
    const PF_CustomUIInfo& RegisteredUI() const { return mRegisteredUI; }

    // Parameters including the input layer at 0.
    PF_ParamIndex ParamCount() const { return static_cast<PF_ParamIndex>(mParams.size()); }
    // The definition with the current value. The index must be below ParamCount().
    const PF_ParamDef& Param(PF_ParamIndex index) const { return mParams.at(static_cast<std::size_t>(index)).def; }
    // The stored definition itself, for a test that puts in a value no user could give.
    PF_ParamDef& EditParam(PF_ParamIndex index) { return mParams.at(static_cast<std::size_t>(index)).def; }
    // The popup items or the checkbox label as registered.
    const std::string& ParamItems(PF_ParamIndex index) const {
        return mParams.at(static_cast<std::size_t>(index)).items;
    }
    // The index of the parameter with this name, -1 for none.
    PF_ParamIndex FindParam(const std::string& name) const;

    // One arbitrary-data callback of parameter `index`, through EffectMain, with the refcon the
    // parameter registered.
    PF_Err ArbitraryCallback(PF_ParamIndex index, PF_ArbParamsExtra* extra) const;
    // The value of an arbitrary parameter in its text form (PRINT_SIZE and PRINT callbacks).
    PF_Err ArbitraryText(PF_ParamIndex index, std::string* text) const;

    // ---- changing values (InstanceEdit.cpp) ---------------------------------------------------
    // Sets a parameter by its name, from the text a user gives: popups the 1-based item number or
    // the item text; float and integer sliders the number as shown (clamped to the valid range,
    // as the host does with typed values); checkboxes 0 or 1; the angle in degrees; points "x,y"
    // in layer pixels; "Gradient" and "Opacity Ramp" their text form, read by the effect's SCAN
    // callback. Then, for a supervised parameter, PF_Cmd_USER_CHANGED_PARAM, and when the effect
    // asked for it (PF_OutFlag_SEND_UPDATE_PARAMS_UI) PF_Cmd_UPDATE_PARAMS_UI. False, with a
    // one-line reason in *error, for an unknown name, text that does not fit, or an effect error.
    bool SetParam(const std::string& name, const std::string& value, std::string* error);
    // PF_Cmd_UPDATE_PARAMS_UI, as the host sends it when the effect's controls are shown.
    PF_Err UpdateParamsUI() { return Command(PF_Cmd_UPDATE_PARAMS_UI); }
    // PF_Cmd_USER_CHANGED_PARAM for parameter `index`.
    PF_Err UserChangedParam(PF_ParamIndex index);

    // ---- checkout_param / checkin_param (InstanceCheckout.cpp) -------------------------------
    // The host's side: a copy of the definition holding the value at that time (values do not
    // vary over time here); an arbitrary value comes as a copy made by the effect's COPY callback
    // and is disposed (DISPOSE) at check-in. A check-in of a definition that is not checked out
    // fails with PF_Err_BAD_CALLBACK_PARAM and is reported among the host's problems, as is every
    // checkout still open when the instance goes.
    PF_Err CheckoutParam(PF_ParamIndex index, A_long what_time, A_long time_step, A_u_long time_scale,
                         PF_ParamDef* param);
    PF_Err CheckinParam(PF_ParamDef* param);
    // Checkouts of parameter `index` fail with `err` until set back to PF_Err_NONE.
    void FailParamCheckout(PF_ParamIndex index, PF_Err err);
    // Check-ins of parameter `index` fail with `err` until set back to PF_Err_NONE; the host does
    // not take the definition back, so it stays checked out.
    void FailParamCheckin(PF_ParamIndex index, PF_Err err);
    std::vector<ParamCheckoutCall> ParamCheckouts() const;
    // Check-ins the host took back.
    int ParamCheckins() const;
    std::size_t OpenParamCheckouts() const;
    // The host takes back the checkouts still open without reporting them (disposing arbitrary
    // copies), for a test whose effect leaves them out on purpose. Their indexes, in checkout order.
    std::vector<PF_ParamIndex> TakeBackOpenParamCheckouts();

    // ---- PF_UpdateParamUI ("PF Param Utils Suite") --------------------------------------------
    // Takes the new UI flags of the parameter and records the call.
    PF_Err UpdateParamUI(PF_ParamIndex index, const PF_ParamDef& def);
    const std::vector<ParamUIUpdate>& ParamUIUpdates() const { return mParamUIUpdates; }

    // ---- stream flags ("AEGP Dynamic Stream Suite", DynamicStreamSuite.cpp) -----------------
    // The flags of parameter `index`'s stream (AEGP_DynStreamFlag_HIDDEN...), none at first.
    AEGP_DynStreamFlags StreamFlags(PF_ParamIndex index) const;
    bool IsHidden(PF_ParamIndex index) const { return (StreamFlags(index) & AEGP_DynStreamFlag_HIDDEN) != 0; }
    void SetStreamFlag(const StreamFlagCall& call);
    // Every AEGP_SetDynamicStreamFlag call on this instance's streams, in order.
    std::vector<StreamFlagCall> StreamFlagCalls() const;
    void ClearStreamFlagCalls();

    // ---- save and load (InstanceSave.cpp) -------------------------------------------------------
    // What a project stores: every value parameter by id (arbitrary values through FLAT_SIZE and
    // FLATTEN) and the flat sequence record (GET_FLATTENED_SEQUENCE_DATA when the effect supports
    // it, else SEQUENCE_FLATTEN followed by SEQUENCE_RESETUP). No sequence data: no record.
    PF_Err Save(SavedInstance* saved);
    // Opens a saved instance into this one, after ParamsSetup: each parameter whose id is saved
    // takes the saved value (arbitrary values through UNFLATTEN), the others keep their defaults,
    // ids the effect lacks are skipped; a saved sequence record is handed in and
    // SEQUENCE_RESETUP sent. 512 for a saved value whose kind or size does not match.
    PF_Err Load(const SavedInstance& saved);

    // ---- custom-UI events (InstanceEvents.cpp) ------------------------------------------------
    // Where the panel shows the control of parameter `index`: by default from (0, 0) to the size
    // the parameter registered (ui_width by ui_height).
    void SetControlFrame(PF_ParamIndex index, const PF_Rect& frame);
    PF_Rect ControlFrame(PF_ParamIndex index) const;
    // PF_Cmd_EVENT, as the host sends it. The event's parameter goes in holding a copy of its
    // value (the effect's COPY callback); when the effect marks the parameter
    // PF_ChangeFlag_CHANGED_VALUE the copy becomes the parameter's value, otherwise the host
    // disposes it. The event record is kept as LastEvent().
    PF_Err SendEvent(PF_EventExtra* event);
    const PF_EventExtra& LastEvent() const { return mLastEvent; }
    // A draw event: the control draws into `canvas`, the panel, through the Drawbot suites. Every
    // Drawbot object still alive when the event returns is one of the host's problems.
    PF_Err Draw(PF_ParamIndex index, DrawbotCanvas& canvas, PF_EffectArea area = PF_EA_CONTROL);
    // A mouse-down at `point` (panel coordinates). When the effect handles it and sets send_drag,
    // the host follows the mouse: Drag() sends PF_Event_DRAG with the continue_refcon words the effect left, until
    // the drag with lastTime set (the mouse-up).
    PF_Err Click(PF_ParamIndex index, PF_Point point, A_long clicks = 1, PF_Modifiers modifiers = PF_Mod_NONE,
                 PF_EffectArea area = PF_EA_CONTROL);
    PF_Err Drag(PF_Point point, bool lastTime = false);
    bool Dragging() const { return mDrag.active; }

private:
    // The drag the host follows after a click whose event set send_drag.
    struct DragState {
        bool active = false;
        PF_ParamIndex index = 0;
        PF_EffectArea area = PF_EA_NONE;
        A_intptr_t continueRefcon[4] = {};
    };

    struct OpenCheckout {
        PF_ParamIndex index = 0;
        A_long id = 0;
        PF_Handle arbitrary = nullptr;  // the copy handed out, disposed at check-in
    };

    void KeepSequenceResult(PF_Cmd cmd, PF_Handle handedIn, PF_Handle handedBack);
    // The parameters of a command: copies of the current definitions with their change flags clear.
    std::vector<PF_ParamDef> CommandParams() const;
    void TakeChangedValues(const std::vector<PF_ParamDef>& params);
    PF_Err AddParam(PF_ParamIndex index, const PF_ParamDef& def);
    PF_Err RegisterUI(const PF_CustomUIInfo& info);
    PF_Err MakeInstanceValues();
    // Arbitrary-data callbacks that make a handle: on an error a handle already handed back is
    // disposed again, so *hP is null.
    PF_Err ArbitraryCopy(PF_ParamIndex index, PF_Handle src, PF_Handle* hP) const;
    PF_Err ArbitraryNew(PF_ParamIndex index, PF_Handle* hP) const;
    PF_Err ArbitraryScan(PF_ParamIndex index, const std::string& text, PF_Handle* hP) const;
    PF_Err ArbitraryUnflatten(PF_ParamIndex index, const std::vector<unsigned char>& bytes, PF_Handle* hP) const;
    PF_Err ArbitraryFlatten(PF_ParamIndex index, std::vector<unsigned char>* bytes) const;
    PF_Err ArbitraryDispose(PF_ParamIndex index, PF_Handle h) const;
    // Replaces an arbitrary parameter's value by `h`, disposing the old one.
    PF_Err ReplaceArbitraryValue(PF_ParamIndex index, PF_Handle h);
    void DisposeParams();
    PF_Err AfterUserChange(PF_ParamIndex index);
    PF_EventExtra NewEvent(PF_ParamIndex index, PF_EventType type, PF_EffectArea area) const;

    friend struct InstanceCallbacks;

    Module& mModule;
    InputLayer mLayer;
    std::deque<ParamRecord> mParams;  // [0] is the input layer; elements never move
    PF_LayerDef mOutput{};
    PF_OutData mLastOut{};
    A_long mCurrentTime = 0;

    PF_Handle mSequenceData = nullptr;
    std::vector<unsigned char> mLastFlattened;

    std::vector<LayerCheckout> mLayerCheckouts;
    PF_Err mLayerCheckoutError = PF_Err_NONE;

    int mAddParamCalls = 0;
    A_long mDeclaredParamCount = 0;
    int mAddParamFailAt = 0;
    PF_Err mAddParamError = PF_Err_NONE;
    int mRegisterUICalls = 0;
    PF_Err mRegisterUIError = PF_Err_NONE;
    PF_CustomUIInfo mRegisteredUI{};
    std::vector<ParamUIUpdate> mParamUIUpdates;

    // Checkouts come from render threads.
    mutable std::mutex mCheckoutMutex;
    std::vector<ParamCheckoutCall> mParamCheckouts;
    std::vector<OpenCheckout> mOpenCheckouts;
    int mParamCheckins = 0;
    PF_ParamIndex mFailCheckoutIndex = -1;
    PF_Err mFailCheckoutError = PF_Err_NONE;
    PF_ParamIndex mFailCheckinIndex = -1;
    PF_Err mFailCheckinError = PF_Err_NONE;

    std::atomic<PF_Err> mLayerPixelsFailure{PF_Err_NONE};
    std::atomic<PF_Err> mOutputFailure{PF_Err_NONE};
    std::atomic<bool> mWithholdBasicSuite{false};
    std::atomic<PF_Err> mAbortCode{PF_Err_NONE};
    std::atomic<int> mAbortCalls{0};

    std::map<PF_ParamIndex, PF_Rect> mControlFrames;
    PF_EventExtra mLastEvent{};
    DragState mDrag;

    mutable std::mutex mStreamFlagsMutex;
    std::map<PF_ParamIndex, AEGP_DynStreamFlags> mStreamFlags;
    std::vector<StreamFlagCall> mStreamFlagCalls;
};

}  // namespace lumispan::host
