// The project suites over the host's ProjectModel. Functions of these suites that the effect
// never calls are left null.
#include <initializer_list>

#include "AegpSuites.h"
#include "lumispan_host/Host.h"

namespace lumispan::host {

// Formats a time as "value/scale" for the call log, so a time with value 15 and scale 30 reads
// "15/30"; a null pointer reads "null". This lets a missing time still be logged before the null
// check rejects it.
std::string DescribeTime(const A_Time* time) {
    return time == nullptr ? "null" : std::to_string(time->value) + "/" + std::to_string(time->scale);
}

namespace {

// Every suite function looks the model up again through the current host rather than caching it,
// so it always works on whichever host is current when the call arrives.
ProjectModel& Model() { return Host::Current().Project(); }

// Builds the argument text for the call log by joining the parts with ", ", so {"a", "b"} gives
// "a, b".
std::string Join(std::initializer_list<std::string> parts) {
    std::string joined;
    for (const std::string& p : parts) {
        // The separator is chosen by whether anything has been joined yet. An empty first part
        // therefore leaves the next part without a leading separator: {"", "b"} gives "b".
        joined += joined.empty() ? p : ", " + p;
    }
    return joined;
}

// Reports the call by function name, suite version and joined argument text. Every caller returns
// a nonzero result at once, before checking its own arguments or writing any output, so the report
// can make any call fail with nothing written.
A_Err Enter(const char* function, int version, std::initializer_list<std::string> arguments) {
    return Host::Current().AegpCalls().Enter(function, version, Join(arguments));
}

// Only tells whether the model knows the effect; the pointer value itself never reaches the log.
std::string DescribeRef(PF_ProgPtr effect_ref) {
    return Model().FindEffect(effect_ref) != nullptr ? "effect_ref" : "unknown effect_ref";
}

std::string Plugin(AEGP_PluginID id) { return "plugin " + std::to_string(id); }

// ---- "AEGP Proj Suite" ---------------------------------------------------------------------

template <int V>
A_Err GetProjectByIndex(A_long proj_indexL, AEGP_ProjectH* projPH) {
    // The model is fetched before the call is reported; the bad-argument error returned below
    // comes from this model, not from a fixed code.
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetProjectByIndex", V, {std::to_string(proj_indexL)})) {
        return err;
    }
    // The model holds a single project, so index 0 is the only one accepted. Any other index, or a
    // null output, fails and leaves the output unwritten.
    if (proj_indexL != 0 || projPH == nullptr) {
        return m.badArgumentError;
    }
    *projPH = m.ProjectHandle();
    return A_Err_NONE;
}

// ---- "AEGP Item Suite" ---------------------------------------------------------------------

AEGP_ItemH ItemHandle(const ProjectModel::Item* item) {
    // An item handle is the item's own address; FindItem maps a handle back and rejects ones it
    // does not know. The const_cast is needed only because the handle type is non-const.
    return reinterpret_cast<AEGP_ItemH>(const_cast<ProjectModel::Item*>(item));
}

// V is the suite version and is used only for the call report. Each registered version runs the
// same code.
template <int V>
A_Err GetFirstProjItem(AEGP_ProjectH projectH, AEGP_ItemH* itemPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetFirstProjItem", V, {m.Describe(projectH)})) {
        return err;
    }
    if (!m.IsProject(projectH) || itemPH == nullptr) {
        return m.badArgumentError;
    }
    *itemPH = m.Items().empty() ? nullptr : ItemHandle(m.Items().front().get());
    return A_Err_NONE;
}

template <int V>
A_Err GetNextProjItem(AEGP_ProjectH projectH, AEGP_ItemH itemH, AEGP_ItemH* next_itemPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetNextProjItem", V, {m.Describe(projectH), m.Describe(itemH)})) {
        return err;
    }
    const ProjectModel::Item* item = m.FindItem(itemH);
    if (!m.IsProject(projectH) || item == nullptr || next_itemPH == nullptr) {
        return m.badArgumentError;
    }
    const auto& items = m.Items();
    *next_itemPH = nullptr;  // after the last item
    // A linear scan for the given item, which stops one short of the end so that the last item
    // keeps the null result. With items [A, B, C], B yields C; for C the loop only visits A and B,
    // so the result stays null. The scan does not break, so a later match would overwrite an
    // earlier one.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].get() == item) {
            *next_itemPH = ItemHandle(items[i + 1].get());
        }
    }
    return A_Err_NONE;
}

template <int V>
A_Err GetItemType(AEGP_ItemH itemH, AEGP_ItemType* item_typeP) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetItemType", V, {m.Describe(itemH)})) {
        return err;
    }
    const ProjectModel::Item* item = m.FindItem(itemH);
    if (item == nullptr || item_typeP == nullptr) {
        return m.badArgumentError;
    }
    *item_typeP = item->type;
    return A_Err_NONE;
}

template <int V>
A_Err GetItemDimensions(AEGP_ItemH itemH, A_long* widthPL, A_long* heightPL) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetItemDimensions", V, {m.Describe(itemH)})) {
        return err;
    }
    const ProjectModel::Item* item = m.FindItem(itemH);
    if (item == nullptr || widthPL == nullptr || heightPL == nullptr) {
        return m.badArgumentError;
    }
    *widthPL = item->width;
    *heightPL = item->height;
    return A_Err_NONE;
}

// Value-initialising the table leaves every entry not assigned below as null.
template <int V>
AEGP_ItemSuite8 ItemSuite() {
    AEGP_ItemSuite8 s{};
    s.AEGP_GetFirstProjItem = GetFirstProjItem<V>;
    s.AEGP_GetNextProjItem = GetNextProjItem<V>;
    s.AEGP_GetItemType = GetItemType<V>;
    s.AEGP_GetItemDimensions = GetItemDimensions<V>;
    return s;
}

// ---- "AEGP Comp Suite" ---------------------------------------------------------------------

AEGP_CompH CompHandle(ProjectModel::Comp* comp) { return reinterpret_cast<AEGP_CompH>(comp); }

template <int V>
A_Err GetCompFromItem(AEGP_ItemH itemH, AEGP_CompH* compPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetCompFromItem", V, {m.Describe(itemH)})) {
        return err;
    }
    ProjectModel::Item* item = m.FindItem(itemH);
    // An item with no comp, such as a non-comp item, is refused the same way as an unknown handle.
    if (item == nullptr || item->comp == nullptr || compPH == nullptr) {
        return m.badArgumentError;
    }
    *compPH = CompHandle(item->comp.get());
    return A_Err_NONE;
}

template <int V>
A_Err GetItemFromComp(AEGP_CompH compH, AEGP_ItemH* itemPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetItemFromComp", V, {m.Describe(compH)})) {
        return err;
    }
    const ProjectModel::Comp* comp = m.FindComp(compH);
    if (comp == nullptr || itemPH == nullptr) {
        return m.badArgumentError;
    }
    *itemPH = ItemHandle(comp->item);
    return A_Err_NONE;
}

// ---- "AEGP Layer Suite" --------------------------------------------------------------------

AEGP_LayerH LayerHandle(ProjectModel::Layer* layer) { return reinterpret_cast<AEGP_LayerH>(layer); }

template <int V>
A_Err GetCompNumLayers(AEGP_CompH compH, A_long* num_layersPL) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetCompNumLayers", V, {m.Describe(compH)})) {
        return err;
    }
    const ProjectModel::Comp* comp = m.FindComp(compH);
    if (comp == nullptr || num_layersPL == nullptr) {
        return m.badArgumentError;
    }
    *num_layersPL = static_cast<A_long>(comp->layers.size());
    return A_Err_NONE;
}

template <int V>
A_Err GetCompLayerByIndex(AEGP_CompH compH, A_long layer_indexL, AEGP_LayerH* layerPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetCompLayerByIndex", V, {m.Describe(compH), std::to_string(layer_indexL)})) {
        return err;
    }
    const ProjectModel::Comp* comp = m.FindComp(compH);
    // Indices are zero-based. The negative test must come before the cast, because -1 cast to
    // size_t becomes a huge value. With three layers, indices 0 to 2 pass, while 3 and -1 fail.
    if (comp == nullptr || layerPH == nullptr || layer_indexL < 0 ||
        static_cast<std::size_t>(layer_indexL) >= comp->layers.size()) {
        return m.badArgumentError;
    }
    *layerPH = LayerHandle(comp->layers[static_cast<std::size_t>(layer_indexL)].get());
    return A_Err_NONE;
}

template <int V>
A_Err GetLayerFromLayerID(AEGP_CompH parent_compH, AEGP_LayerIDVal id, AEGP_LayerH* layerPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetLayerFromLayerID", V, {m.Describe(parent_compH), std::to_string(id)})) {
        return err;
    }
    const ProjectModel::Comp* comp = m.FindComp(parent_compH);
    if (comp == nullptr || layerPH == nullptr) {
        return m.badArgumentError;
    }
    // Searches the comp's own layers by id and returns the first match. An unknown id fails
    // without writing the output.
    for (const auto& layer : comp->layers) {
        if (layer->id == id) {
            *layerPH = LayerHandle(layer.get());
            return A_Err_NONE;
        }
    }
    return m.badArgumentError;
}

template <int V>
A_Err GetLayerParentComp(AEGP_LayerH layerH, AEGP_CompH* compPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetLayerParentComp", V, {m.Describe(layerH)})) {
        return err;
    }
    const ProjectModel::Layer* layer = m.FindLayer(layerH);
    if (layer == nullptr || compPH == nullptr) {
        return m.badArgumentError;
    }
    *compPH = CompHandle(layer->comp);
    return A_Err_NONE;
}

template <int V>
A_Err GetLayerDuration(AEGP_LayerH layerH, AEGP_LTimeMode time_mode, A_Time* durationPT) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetLayerDuration", V, {m.Describe(layerH), "mode " + std::to_string(time_mode)})) {
        return err;
    }
    const ProjectModel::Layer* layer = m.FindLayer(layerH);
    if (layer == nullptr || durationPT == nullptr) {
        return m.badArgumentError;
    }
    // Each mode reads its own stored duration; nothing is converted here. Any other mode value
    // fails with the output untouched.
    switch (time_mode) {
        case AEGP_LTimeMode_LayerTime:
            *durationPT = layer->durationLayerTime;
            return A_Err_NONE;
        case AEGP_LTimeMode_CompTime:
            *durationPT = layer->durationCompTime;
            return A_Err_NONE;
        default:
            return m.badArgumentError;
    }
}

template <int V>
A_Err GetLayerOffset(AEGP_LayerH layerH, A_Time* offsetPT) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetLayerOffset", V, {m.Describe(layerH)})) {
        return err;
    }
    const ProjectModel::Layer* layer = m.FindLayer(layerH);
    if (layer == nullptr || offsetPT == nullptr) {
        return m.badArgumentError;
    }
    *offsetPT = layer->offset;
    return A_Err_NONE;
}

template <int V>
A_Err GetLayerToWorldXform(AEGP_LayerH layerH, const A_Time* comp_timeP, A_Matrix4* transform) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetLayerToWorldXform", V, {m.Describe(layerH), "time " + DescribeTime(comp_timeP)})) {
        return err;
    }
    const ProjectModel::Layer* layer = m.FindLayer(layerH);
    // The time must be non-null, but its value is not used: the stored matrix is returned for
    // every time.
    if (layer == nullptr || comp_timeP == nullptr || transform == nullptr) {
        return m.badArgumentError;
    }
    *transform = layer->toWorld;
    return A_Err_NONE;
}

template <int V>
AEGP_LayerSuite8 LayerSuite() {
    AEGP_LayerSuite8 s{};
    s.AEGP_GetCompNumLayers = GetCompNumLayers<V>;
    s.AEGP_GetCompLayerByIndex = GetCompLayerByIndex<V>;
    s.AEGP_GetLayerFromLayerID = GetLayerFromLayerID<V>;
    s.AEGP_GetLayerParentComp = GetLayerParentComp<V>;
    s.AEGP_GetLayerDuration = GetLayerDuration<V>;
    s.AEGP_GetLayerOffset = GetLayerOffset<V>;
    s.AEGP_GetLayerToWorldXform = GetLayerToWorldXform<V>;
    return s;
}

// ---- "AEGP PF Interface Suite" -------------------------------------------------------------

// The layer of a known effect that sits on one; null otherwise.
ProjectModel::Layer* EffectLayer(PF_ProgPtr effect_ref) {
    // Resolves an effect reference to the layer it sits on, for the PF interface functions below.
    const ProjectModel::Effect* effect = Model().FindEffect(effect_ref);
    return effect == nullptr ? nullptr : effect->layer;
}

A_Err GetEffectLayer(PF_ProgPtr effect_ref, AEGP_LayerH* layerPH) {
    ProjectModel& m = Model();
    // The version is fixed at 1 because these functions are registered for a single suite version.
    if (A_Err err = Enter("AEGP_GetEffectLayer", 1, {DescribeRef(effect_ref)})) {
        return err;
    }
    ProjectModel::Layer* layer = EffectLayer(effect_ref);
    if (layer == nullptr || layerPH == nullptr) {
        return m.badArgumentError;
    }
    *layerPH = LayerHandle(layer);
    return A_Err_NONE;
}

A_Err GetNewEffectForEffect(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref, AEGP_EffectRefH* effectPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetNewEffectForEffect", 1, {Plugin(aegp_plugin_id), DescribeRef(effect_ref)})) {
        return err;
    }
    if (m.FindEffect(effect_ref) == nullptr || effectPH == nullptr) {
        return m.badArgumentError;
    }
    *effectPH = m.NewEffectHandle(effect_ref);
    return A_Err_NONE;
}

// Layer time to comp time: the layer's offset added, in the caller's time scale.
A_Err ConvertEffectToCompTime(PF_ProgPtr effect_ref, A_long what_timeL, A_u_long time_scaleLu, A_Time* comp_timePT) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_ConvertEffectToCompTime", 1,
                          {DescribeRef(effect_ref), std::to_string(what_timeL), std::to_string(time_scaleLu)})) {
        return err;
    }
    const ProjectModel::Layer* layer = EffectLayer(effect_ref);
    // A zero scale on either side is rejected, since the offset is divided by the layer's scale
    // and the result is expressed in the caller's scale.
    if (layer == nullptr || comp_timePT == nullptr || time_scaleLu == 0 || layer->offset.scale == 0) {
        return m.badArgumentError;
    }
    // The offset is rescaled with integer division, which truncates. An offset of 1/2 asked for in
    // scale 30 gives 1*30/2 = 15, so a what_timeL of 10 becomes 25/30. An offset of 1/3 in scale
    // 10 gives 3, not 3.33. The value is widened to long long before the multiply.
    const long long offset = static_cast<long long>(layer->offset.value) * time_scaleLu / layer->offset.scale;
    // The sum is narrowed back to A_long for the result.
    comp_timePT->value = static_cast<A_long>(what_timeL + offset);
    comp_timePT->scale = time_scaleLu;
    return A_Err_NONE;
}

A_Err GetEffectCamera(PF_ProgPtr effect_ref, const A_Time* comp_timePT, AEGP_LayerH* camera_layerPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetEffectCamera", 1, {DescribeRef(effect_ref), "time " + DescribeTime(comp_timePT)})) {
        return err;
    }
    // As in GetLayerToWorldXform, the time must be given but does not change the answer.
    const ProjectModel::Layer* layer = EffectLayer(effect_ref);
    if (layer == nullptr || comp_timePT == nullptr || camera_layerPH == nullptr) {
        return m.badArgumentError;
    }
    *camera_layerPH = LayerHandle(layer->comp->camera);  // null when the comp has no camera
    return A_Err_NONE;
}

// ---- "AEGP Effect Suite" -------------------------------------------------------------------

A_Err DisposeEffect(AEGP_EffectRefH effectH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_DisposeEffect", 2, {m.Describe(effectH)})) {
        return err;
    }
    // A handle the model does not accept for disposal makes the call fail with the bad-argument
    // error.
    return m.DisposeEffectHandle(effectH) ? A_Err_NONE : m.badArgumentError;
}

// ---- "AEGP Stream Suite" -------------------------------------------------------------------

template <int V>
A_Err GetNewEffectStreamByIndex(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH, PF_ParamIndex param_index,
                                AEGP_StreamRefH* streamPH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetNewEffectStreamByIndex", V,
                          {Plugin(aegp_plugin_id), m.Describe(effect_refH), std::to_string(param_index)})) {
        return err;
    }
    // An effect handle resolves in two steps, first to its effect reference and then to the
    // effect, and both steps must succeed.
    const PF_ProgPtr effect_ref = m.EffectRefOf(effect_refH);
    const ProjectModel::Effect* effect = effect_ref == nullptr ? nullptr : m.FindEffect(effect_ref);
    // The parameter index must lie in [0, ParamCount). For an effect with 4 parameters, 0 to 3
    // pass and 4 fails.
    if (effect == nullptr || streamPH == nullptr || param_index < 0 || param_index >= m.ParamCount(*effect)) {
        return m.badArgumentError;
    }
    *streamPH = m.NewStreamHandle(effect_ref, param_index);
    return A_Err_NONE;
}

template <int V>
A_Err DisposeStream(AEGP_StreamRefH streamH) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_DisposeStream", V, {m.Describe(streamH)})) {
        return err;
    }
    return m.DisposeStreamHandle(streamH) ? A_Err_NONE : m.badArgumentError;
}

bool IsTimeMode(AEGP_LTimeMode mode) { return mode == AEGP_LTimeMode_LayerTime || mode == AEGP_LTimeMode_CompTime; }

template <int V>
A_Err GetNewStreamValue(AEGP_PluginID aegp_plugin_id, AEGP_StreamRefH streamH, AEGP_LTimeMode time_mode,
                        const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamValue2* valueP) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetNewStreamValue", V,
                          {Plugin(aegp_plugin_id), m.Describe(streamH), "mode " + std::to_string(time_mode),
                           "time " + DescribeTime(timePT), "pre " + std::to_string(pre_expressionB)})) {
        return err;
    }
    const ProjectModel::StreamRecord* stream = m.FindStream(streamH);
    const ProjectModel::Effect* effect = stream == nullptr ? nullptr : m.FindEffect(stream->effectRef);
    // The mode must be one of the two known ones, and a time must be given, but neither changes
    // the value returned.
    if (effect == nullptr || !IsTimeMode(time_mode) || timePT == nullptr || valueP == nullptr) {
        return m.badArgumentError;
    }
    // Zero-initialised, so a parameter index with no stored value still succeeds and returns a
    // zero value tagged with the stream handle.
    AEGP_StreamValue2 value{};
    value.streamH = streamH;
    auto it = effect->params.find(stream->index);
    if (it != effect->params.end()) {
        value.val = it->second;
    }
    *valueP = value;
    // The model is told of each value handed out; DisposeStreamValue below passes the same stream
    // handle back to the model.
    m.NoteStreamValue(streamH);
    return A_Err_NONE;
}

template <int V>
A_Err DisposeStreamValue(AEGP_StreamValue2* valueP) {
    ProjectModel& m = Model();
    // A null value pointer is logged as "null" before it is rejected, so the report never
    // dereferences it.
    if (A_Err err = Enter("AEGP_DisposeStreamValue", V, {valueP == nullptr ? "null" : m.Describe(valueP->streamH)})) {
        return err;
    }
    if (valueP == nullptr) {
        return m.badArgumentError;
    }
    // The stream handle is taken from the value itself, so the value must still carry the handle
    // GetNewStreamValue wrote.
    return m.DisposeStreamValue(valueP->streamH) ? A_Err_NONE : m.badArgumentError;
}

// The model keeps no stream types: a type asked for is written as 0.
template <int V>
A_Err GetLayerStreamValue(AEGP_LayerH layerH, AEGP_LayerStream which_stream, AEGP_LTimeMode time_mode,
                          const A_Time* timePT, A_Boolean pre_expressionB, AEGP_StreamVal2* stream_valP,
                          AEGP_StreamType* stream_typeP0) {
    ProjectModel& m = Model();
    if (A_Err err = Enter("AEGP_GetLayerStreamValue", V,
                          {m.Describe(layerH), "stream " + std::to_string(which_stream),
                           "mode " + std::to_string(time_mode), "time " + DescribeTime(timePT),
                           "pre " + std::to_string(pre_expressionB), stream_typeP0 == nullptr ? "no type" : "type"})) {
        return err;
    }
    const ProjectModel::Layer* layer = m.FindLayer(layerH);
    if (layer == nullptr || !IsTimeMode(time_mode) || timePT == nullptr || stream_valP == nullptr) {
        return m.badArgumentError;
    }
    // Layer stream values are looked up by stream kind. A kind the layer does not store fails
    // after the value pointer has been checked, and nothing is written.
    auto it = layer->streams.find(which_stream);
    if (it == layer->streams.end()) {
        return m.badArgumentError;
    }
    *stream_valP = it->second;
    // The type pointer may be null; it is only written when it is given.
    if (stream_typeP0 != nullptr) {
        *stream_typeP0 = 0;
    }
    return A_Err_NONE;
}

template <int V>
AEGP_StreamSuite5 StreamSuite() {
    AEGP_StreamSuite5 s{};
    // Each stream-suite version gets the same five functions, with only the reported version
    // differing.
    s.AEGP_GetNewEffectStreamByIndex = GetNewEffectStreamByIndex<V>;
    s.AEGP_DisposeStream = DisposeStream<V>;
    s.AEGP_GetNewStreamValue = GetNewStreamValue<V>;
    s.AEGP_DisposeStreamValue = DisposeStreamValue<V>;
    s.AEGP_GetLayerStreamValue = GetLayerStreamValue<V>;
    return s;
}

// ---- the tables --------------------------------------------------------------------------

const AEGP_ProjSuite5 S_projSuite8 = [] {
    // Only GetProjectByIndex is served; every other entry of this table stays null.
    AEGP_ProjSuite5 s{};
    s.AEGP_GetProjectByIndex = GetProjectByIndex<kAEGPProjSuiteVersion5>;
    return s;
}();
// Both item-suite versions share the AEGP_ItemSuite8 layout, and the template argument sets only
// the version that calls report.
const AEGP_ItemSuite8 S_itemSuite10 = ItemSuite<kAEGPItemSuiteVersion6>();
const AEGP_ItemSuite8 S_itemSuite13 = ItemSuite<kAEGPItemSuiteVersion8>();
const AEGP_CompSuite4 S_compSuite9 = [] {
    AEGP_CompSuite4 s{};
    s.AEGP_GetCompFromItem = GetCompFromItem<kAEGPCompSuiteVersion4>;
    s.AEGP_GetItemFromComp = GetItemFromComp<kAEGPCompSuiteVersion4>;
    return s;
}();
// The same layout sharing applies to the two layer-suite versions.
const AEGP_LayerSuite8 S_layerSuite11 = LayerSuite<kAEGPLayerSuiteVersion5>();
const AEGP_LayerSuite8 S_layerSuite14 = LayerSuite<kAEGPLayerSuiteVersion8>();
const AEGP_PFInterfaceSuite1 S_pfInterfaceSuite1 = [] {
    AEGP_PFInterfaceSuite1 s{};
    s.AEGP_GetEffectLayer = GetEffectLayer;
    s.AEGP_GetNewEffectForEffect = GetNewEffectForEffect;
    s.AEGP_ConvertEffectToCompTime = ConvertEffectToCompTime;
    s.AEGP_GetEffectCamera = GetEffectCamera;
    return s;
}();
// Only DisposeEffect is served, which releases the handles minted by GetNewEffectForEffect.
const AEGP_EffectSuite2 S_effectSuite2 = [] {
    AEGP_EffectSuite2 s{};
    s.AEGP_DisposeEffect = DisposeEffect;
    return s;
}();
// Three stream-suite versions share the AEGP_StreamSuite5 layout, each with its own reported
// version.
const AEGP_StreamSuite5 S_streamSuite7 = StreamSuite<kAEGPStreamSuiteVersion2>();
const AEGP_StreamSuite5 S_streamSuite9 = StreamSuite<kAEGPStreamSuiteVersion4>();
const AEGP_StreamSuite5 S_streamSuite10 = StreamSuite<kAEGPStreamSuiteVersion5>();

}  // namespace

// Registers each table's address under its suite name and version. The tables are namespace-scope
// constants, so the addresses stay valid for the whole run. Each registered version matches the
// version its table was instantiated with.
void RegisterProjectSuites(SuiteRegistry& suites) {
    suites.Add(kAEGPProjSuite, kAEGPProjSuiteVersion5, &S_projSuite8);
    suites.Add(kAEGPItemSuite, kAEGPItemSuiteVersion6, &S_itemSuite10);
    suites.Add(kAEGPItemSuite, kAEGPItemSuiteVersion8, &S_itemSuite13);
    suites.Add(kAEGPCompSuite, kAEGPCompSuiteVersion4, &S_compSuite9);
    suites.Add(kAEGPLayerSuite, kAEGPLayerSuiteVersion5, &S_layerSuite11);
    suites.Add(kAEGPLayerSuite, kAEGPLayerSuiteVersion8, &S_layerSuite14);
    suites.Add(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1, &S_pfInterfaceSuite1);
    suites.Add(kAEGPEffectSuite, kAEGPEffectSuiteVersion2, &S_effectSuite2);
    suites.Add(kAEGPStreamSuite, kAEGPStreamSuiteVersion2, &S_streamSuite7);
    suites.Add(kAEGPStreamSuite, kAEGPStreamSuiteVersion4, &S_streamSuite9);
    suites.Add(kAEGPStreamSuite, kAEGPStreamSuiteVersion5, &S_streamSuite10);
}

}  // namespace lumispan::host
