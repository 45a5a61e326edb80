// The host's project, as far as the AEGP suites show it: items (folders, comps, footage) in
// project order, comps with layers, layers with ids, offsets, durations, a layer-to-world matrix
// and stream values, a camera per comp, and effects on layers with their parameter streams.
//
// A test builds the model, then lets the effect walk it through the suites. Items, comps and
// layers are the host's: their handles are the addresses of the model's records and are never
// disposed. Effect handles, stream handles and stream values are handed to the caller, who must
// dispose each once; what is left at the end is reported by Problems().
//
// Each effect instance of the host (Instance) is an effect of the model from its construction on,
// named by its effect_ref, on no layer until a test places it (FindEffect(ref)->layer = &layer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "AE_GeneralPlug.h"

namespace lumispan::host {

class World;

class ProjectModel {
public:
    struct Comp;
    struct Layer;

    struct Item {
        AEGP_ItemID id = 0;
        AEGP_ItemType type = AEGP_ItemType_NONE;
        A_long width = 0;
        A_long height = 0;
        A_Time duration{0, 1};
        std::unique_ptr<Comp> comp;  // comps only
    };

    struct Comp {
        Item* item = nullptr;
        std::vector<std::unique_ptr<Layer>> layers;  // index 0 is the top layer
        Layer* camera = nullptr;                     // the camera the comp looks through, if any
    };

    struct Layer {
        AEGP_LayerIDVal id = 0;
        Comp* comp = nullptr;
        A_Time offset{0, 1};
        A_Time durationLayerTime{0, 1};  // AEGP_LTimeMode_LayerTime
        A_Time durationCompTime{0, 1};   // AEGP_LTimeMode_CompTime
        A_Matrix4 toWorld{};             // rows act on row vectors; the identity when added
        std::map<AEGP_LayerStream, AEGP_StreamVal2> streams;  // the same value at every time
        // What the layer shows, frame k from k x frameDuration of its own time on (its own time
        // is comp time less its offset); nothing before frame 0 or after the last. A layer
        // parameter naming the layer is checked out as these images. The worlds are the test's.
        std::vector<const World*> frames;
        A_Time frameDuration{1, 30};
    };

    // The effect's parameter count comes from the host's Instance behind the effect_ref.
    static constexpr int kParamCountOfInstance = -1;

    struct Effect {
        PF_ProgPtr effectRef = nullptr;
        Layer* layer = nullptr;
        int paramCount = 0;
        std::map<PF_ParamIndex, AEGP_StreamVal2> params;  // zero for a parameter not set here
    };

    // What a stream handle from AEGP_GetNewEffectStreamByIndex stands for.
    struct StreamRecord {
        PF_ProgPtr effectRef = nullptr;
        PF_ParamIndex index = 0;
        int serial = 0;  // "stream#serial" in the call log
    };

    ProjectModel() = default;
    ProjectModel(const ProjectModel&) = delete;
    ProjectModel& operator=(const ProjectModel&) = delete;

    // ---- building the model (ids count up from 1: items in one series, layers in another) ----
    Item& AddFolder();
    Item& AddFootage(A_long width, A_long height, A_Time duration);
    Comp& AddComp(A_long width, A_long height, A_Time duration);
    // A layer at the bottom of the comp, lasting the comp's duration in both time modes.
    Layer& AddLayer(Comp& comp);
    // A layer that becomes the comp's camera.
    Layer& AddCamera(Comp& comp);
    Effect& AddEffect(PF_ProgPtr effectRef, Layer* layer, int paramCount);
    Effect* FindEffect(PF_ProgPtr effectRef);
    void RemoveEffect(PF_ProgPtr effectRef);

    // The host's answer to a call it can't serve: a null or unknown handle, an index out of
    // range, a stream the layer lacks, an effect on no layer.
    A_Err badArgumentError = PF_Err_BAD_CALLBACK_PARAM;

    // ---- what the suites look up ------------------------------------------------------------
    AEGP_ProjectH ProjectHandle() { return reinterpret_cast<AEGP_ProjectH>(this); }
    const std::vector<std::unique_ptr<Item>>& Items() const { return mItems; }
    // Null for a handle the model never gave out (a non-null one is also noted as a problem).
    Item* FindItem(AEGP_ItemH itemH);
    Comp* FindComp(AEGP_CompH compH);
    Layer* FindLayer(AEGP_LayerH layerH);
    bool IsProject(AEGP_ProjectH projectH);
    // The effect behind an effect_ref, and its parameter count.
    int ParamCount(const Effect& effect) const;
    // The image layer parameter `index` of the effect shows at `time` (in time_scale units of the
    // effect's layer time): the frame then of the layer, in the comp of the effect's layer, that
    // the parameter's stream names. Null when it names no such layer or that layer shows nothing.
    const World* LayerParamFrame(PF_ProgPtr effectRef, PF_ParamIndex index, A_long time, A_u_long time_scale);

    // ---- handles handed out ------------------------------------------------------------------
    AEGP_EffectRefH NewEffectHandle(PF_ProgPtr effectRef);
    // The effect_ref behind a live effect handle; null (and a problem noted) for any other.
    PF_ProgPtr EffectRefOf(AEGP_EffectRefH effectH);
    bool DisposeEffectHandle(AEGP_EffectRefH effectH);

    AEGP_StreamRefH NewStreamHandle(PF_ProgPtr effectRef, PF_ParamIndex index);
    // The record behind a live stream handle; null (and a problem noted) for any other.
    const StreamRecord* FindStream(AEGP_StreamRefH streamH);
    bool DisposeStreamHandle(AEGP_StreamRefH streamH);

    // Stream values are counted per stream handle (the value names its stream).
    void NoteStreamValue(AEGP_StreamRefH streamH);
    bool DisposeStreamValue(AEGP_StreamRefH streamH);

    std::size_t LiveEffectHandles() const;
    std::size_t LiveStreamHandles() const;
    std::size_t LiveStreamValues() const;

    // How the call log names a handle: "project", "item 3", "comp 2" (its item's id), "layer 5",
    // "effect#1", "stream#2", "null", "unknown".
    std::string Describe(AEGP_ProjectH h);
    std::string Describe(AEGP_ItemH h);
    std::string Describe(AEGP_CompH h);
    std::string Describe(AEGP_LayerH h);
    std::string Describe(AEGP_EffectRefH h);
    std::string Describe(AEGP_StreamRefH h);

    // Leaked effect handles, stream handles and stream values, and every use or disposal of a
    // handle the model never gave out or had already taken back.
    std::vector<std::string> Problems() const;
    // Takes back every live handle and stream value without reporting it (for a test that left
    // one with the host on purpose, as after a dispose call the host refused).
    void ClearHandles();

private:
    Item& AddItem(AEGP_ItemType type, A_long width, A_long height, A_Time duration);
    void NoteMisuse(const std::string& what);
    std::uintptr_t NextToken();

    mutable std::recursive_mutex mMutex;
    std::vector<std::unique_ptr<Item>> mItems;
    std::vector<std::unique_ptr<Effect>> mEffects;
    AEGP_ItemID mNextItemId = 1;
    AEGP_LayerIDVal mNextLayerId = 1;

    struct EffectHandleRecord {
        PF_ProgPtr effectRef = nullptr;
        int serial = 0;
    };
    // Handles are tokens from one counter, never reused, so a stale handle is always caught.
    std::uintptr_t mNextToken = 0x1000;
    int mEffectSerial = 0;
    int mStreamSerial = 0;
    std::map<AEGP_EffectRefH, EffectHandleRecord> mEffectHandles;
    std::map<AEGP_StreamRefH, StreamRecord> mStreamHandles;
    std::map<AEGP_StreamRefH, int> mStreamValues;
    std::map<AEGP_StreamRefH, int> mStreamSerials;  // every stream handle ever made
    std::vector<std::string> mMisuse;
};

}  // namespace lumispan::host
