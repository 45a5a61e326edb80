// One effect instance on a layer, as the host keeps it: its records for every command, its
// sequence data (with the host's side of each sequence command), its parameters and its input
// layer, and the host's answers to the callbacks that name it through effect_ref. To the AEGP
// suites it is an effect of the host's project (ProjectModel) for as long as it lives, named by
// the same effect_ref, with as many parameter streams as it has parameters.
//
// Commands run in the host's order only when the test says so: the instance checks nothing about
// order, so a test can send any command at any point.
#pragma once

#include <vector>

#include "AE_Effect.h"
#include "AE_EffectCB.h"
#include "lumispan_host/InputLayer.h"
#include "lumispan_host/Module.h"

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
    // effect_ref, sequence data, parameter count and layer size.
    PF_InData MakeInData() const;

    // Sends a command with this instance's records and does what the host does with the result
    // (for the sequence commands: keeps, replaces, forgets or disposes the sequence data). The
    // output record is kept as LastOut().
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

private:
    void KeepSequenceResult(PF_Cmd cmd, PF_Handle handedIn, PF_Handle handedBack);

    Module& mModule;
    InputLayer mLayer;
    std::vector<PF_ParamDef> mParams;  // [0] is the input layer
    std::vector<PF_ParamDef*> mParamPointers;
    PF_LayerDef mOutput{};
    PF_OutData mLastOut{};
    A_long mCurrentTime = 0;

    PF_Handle mSequenceData = nullptr;
    std::vector<unsigned char> mLastFlattened;

    std::vector<LayerCheckout> mLayerCheckouts;
    PF_Err mLayerCheckoutError = PF_Err_NONE;
};

}  // namespace lumispan::host
