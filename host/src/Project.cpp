/*
 * Models a project for the host: items, comps with their layers and camera, effects tied to
 * layers, and the AEGP handles given out for them. Items, comps and layers are held by unique_ptr,
 * and their addresses serve as handles that stay fixed as more are added. Each lookup checks a
 * handle against all objects and notes a misuse when a non-null handle matches none. Effect and
 * stream handles are counter tokens tracked in maps with serials. Problems can then name
 * undisposed and misused handles even after disposal. A recursive mutex guards everything, so
 * methods that call each other while locked do not deadlock.
 */
#include "lumispan_host/Project.h"

#include <algorithm>

#include "lumispan_host/Instance.h"

namespace lumispan::host {

namespace {

// Ones on the diagonal and zeros elsewhere; each new layer's toWorld starts as this.
A_Matrix4 Identity() {
    A_Matrix4 m{};
    for (int i = 0; i < 4; ++i) {
        m.mat[i][i] = 1.0;
    }
    return m;
}

template <typename Map>
std::size_t SumOfCounts(const Map& counts) {
    std::size_t sum = 0;
    for (const auto& entry : counts) {
        sum += static_cast<std::size_t>(std::max(entry.second, 0));
    }
    return sum;
}

}  // namespace

// ---- building ------------------------------------------------------------------------------

ProjectModel::Item& ProjectModel::AddItem(AEGP_ItemType type, A_long width, A_long height, A_Time duration) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto item = std::make_unique<Item>();
    // Ids come from a rising counter. Each item is held by unique_ptr, so the returned reference
    // survives later additions.
    item->id = mNextItemId++;
    item->type = type;
    item->width = width;
    item->height = height;
    item->duration = duration;
    mItems.push_back(std::move(item));
    return *mItems.back();
}

// A folder has zero size and zero duration with scale 1.
ProjectModel::Item& ProjectModel::AddFolder() { return AddItem(AEGP_ItemType_FOLDER, 0, 0, A_Time{0, 1}); }

ProjectModel::Item& ProjectModel::AddFootage(A_long width, A_long height, A_Time duration) {
    return AddItem(AEGP_ItemType_FOOTAGE, width, height, duration);
}

ProjectModel::Comp& ProjectModel::AddComp(A_long width, A_long height, A_Time duration) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Item& item = AddItem(AEGP_ItemType_COMP, width, height, duration);
    // The comp belongs to its item and points back to it; layers reach the comp's duration through
    // that pointer.
    item.comp = std::make_unique<Comp>();
    item.comp->item = &item;
    return *item.comp;
}

ProjectModel::Layer& ProjectModel::AddLayer(Comp& comp) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto layer = std::make_unique<Layer>();
    layer->id = mNextLayerId++;
    layer->comp = &comp;
    // A new layer lasts as long as its comp, in both layer and comp time.
    layer->durationLayerTime = comp.item->duration;
    layer->durationCompTime = comp.item->duration;
    layer->toWorld = Identity();
    comp.layers.push_back(std::move(layer));
    return *comp.layers.back();
}

ProjectModel::Layer& ProjectModel::AddCamera(Comp& comp) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Layer& camera = AddLayer(comp);
    // The camera is an ordinary layer of the comp that is also remembered as comp.camera. Another
    // call replaces which layer that is.
    comp.camera = &camera;
    return camera;
}

// Duplicate effectRefs are not checked. FindEffect returns the earliest added.
ProjectModel::Effect& ProjectModel::AddEffect(PF_ProgPtr effectRef, Layer* layer, int paramCount) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto effect = std::make_unique<Effect>();
    effect->effectRef = effectRef;
    effect->layer = layer;
    effect->paramCount = paramCount;
    mEffects.push_back(std::move(effect));
    return *mEffects.back();
}

ProjectModel::Effect* ProjectModel::FindEffect(PF_ProgPtr effectRef) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& e : mEffects) {
        if (e->effectRef == effectRef) {
            return e.get();
        }
    }
    return nullptr;
}

void ProjectModel::RemoveEffect(PF_ProgPtr effectRef) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Every effect with this ref is removed, and pointers to them from FindEffect or AddEffect are
    // no longer valid.
    mEffects.erase(std::remove_if(mEffects.begin(), mEffects.end(),
                                  [effectRef](const auto& e) { return e->effectRef == effectRef; }),
                   mEffects.end());
}

// ---- lookups -------------------------------------------------------------------------------

bool ProjectModel::IsProject(AEGP_ProjectH projectH) {
    // A null handle is simply not the project; any other unknown handle is also noted as misuse.
    if (projectH == ProjectHandle()) {
        return true;
    }
    if (projectH != nullptr) {
        NoteMisuse("a project handle the host never gave out");
    }
    return false;
}

ProjectModel::Item* ProjectModel::FindItem(AEGP_ItemH itemH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& item : mItems) {
        // An item's handle is its own address.
        if (reinterpret_cast<AEGP_ItemH>(item.get()) == itemH) {
            return item.get();
        }
    }
    if (itemH != nullptr) {
        NoteMisuse("an item handle the host never gave out");
    }
    return nullptr;
}

ProjectModel::Comp* ProjectModel::FindComp(AEGP_CompH compH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& item : mItems) {
        if (item->comp != nullptr && reinterpret_cast<AEGP_CompH>(item->comp.get()) == compH) {
            return item->comp.get();
        }
    }
    if (compH != nullptr) {
        NoteMisuse("a comp handle the host never gave out");
    }
    return nullptr;
}

ProjectModel::Layer* ProjectModel::FindLayer(AEGP_LayerH layerH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& item : mItems) {
        // Layers are searched in every comp, and items without a comp are skipped.
        if (item->comp == nullptr) {
            continue;
        }
        for (auto& layer : item->comp->layers) {
            if (reinterpret_cast<AEGP_LayerH>(layer.get()) == layerH) {
                return layer.get();
            }
        }
    }
    if (layerH != nullptr) {
        NoteMisuse("a layer handle the host never gave out");
    }
    return nullptr;
}

// The sentinel kParamCountOfInstance means the count comes from the live instance's num_params;
// with no instance it is 0.
int ProjectModel::ParamCount(const Effect& effect) const {
    if (effect.paramCount != kParamCountOfInstance) {
        return effect.paramCount;
    }
    const Instance* instance = Instance::FromEffectRef(effect.effectRef);
    return instance == nullptr ? 0 : static_cast<int>(instance->MakeInData().num_params);
}

// Finds the frame of the layer chosen by parameter index of the effect, at the given time. The
// source is looked up only among layers of the effect's own comp. A missing effect, layer, value
// or source, a zero time_scale, or a non-positive frame duration gives null.
const World* ProjectModel::LayerParamFrame(PF_ProgPtr effectRef, PF_ParamIndex index, A_long time,
                                           A_u_long time_scale) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const Effect* effect = FindEffect(effectRef);
    if (effect == nullptr || effect->layer == nullptr || time_scale == 0) {
        return nullptr;
    }
    auto value = effect->params.find(index);
    if (value == effect->params.end()) {
        return nullptr;
    }
    const Layer* source = nullptr;
    // The whole list is searched, so with duplicate ids the last match is used.
    for (const auto& layer : effect->layer->comp->layers) {
        if (layer->id == value->second.layer_id) {
            source = layer.get();
        }
    }
    if (source == nullptr || source->frameDuration.value <= 0 || source->frameDuration.scale == 0) {
        return nullptr;
    }
    // The source's own time, time / time_scale + effect offset - source offset, over one frame's
    // duration, floored; worked out exactly, so a time on a frame's edge falls in that frame.
    const A_Time& e = effect->layer->offset;
    // The terms are scaled to a common denominator and computed in 128 bits, so the products of
    // times and scales cannot overflow.
    const A_Time& s = source->offset;
    const __int128 es = static_cast<__int128>(e.scale) * s.scale;
    // For example, time 30 at time_scale 30, effect offset 0/1, source offset 1/2 and frame
    // duration 1/24 give es 2, num (60 + 0 - 30) * 24 = 720 and den 2 * 30 * 1 = 60. That is frame
    // 12, which is half a second into the source.
    const __int128 num = (static_cast<__int128>(time) * es + static_cast<__int128>(e.value) * time_scale * s.scale -
                          static_cast<__int128>(s.value) * time_scale * e.scale) *
                         source->frameDuration.scale;
    const __int128 den = es * time_scale * source->frameDuration.value;
    // A time before the source's start gives null. With num not negative, the division below
    // floors.
    if (num < 0) {
        return nullptr;
    }
    const __int128 frame = num / den;
    // A frame past the end of the source's frames gives null.
    return frame < static_cast<__int128>(source->frames.size()) ? source->frames[static_cast<std::size_t>(frame)]
                                                                : nullptr;
}

// ---- handles handed out --------------------------------------------------------------------

std::uintptr_t ProjectModel::NextToken() {
    // Callers hold mMutex. Effect and stream handles share this counter, so no token stands for
    // both.
    mNextToken += 0x10;
    return mNextToken;
}

AEGP_EffectRefH ProjectModel::NewEffectHandle(PF_ProgPtr effectRef) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto h = reinterpret_cast<AEGP_EffectRefH>(NextToken());
    // The serial names the handle in messages from here on.
    mEffectHandles[h] = EffectHandleRecord{effectRef, ++mEffectSerial};
    return h;
}

PF_ProgPtr ProjectModel::EffectRefOf(AEGP_EffectRefH effectH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mEffectHandles.find(effectH);
    // A handle never made, or already disposed, is noted as misuse and gives null.
    if (it == mEffectHandles.end() || it->second.effectRef == nullptr) {
        NoteMisuse("use of an effect handle that is not live (" + Describe(effectH) + ")");
        return nullptr;
    }
    return it->second.effectRef;
}

bool ProjectModel::DisposeEffectHandle(AEGP_EffectRefH effectH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mEffectHandles.find(effectH);
    if (it == mEffectHandles.end() || it->second.effectRef == nullptr) {
        NoteMisuse("AEGP_DisposeEffect of an effect handle that is not live (" + Describe(effectH) + ")");
        return false;
    }
    it->second.effectRef = nullptr;  // kept, so the handle is still named and never reused
    return true;
}

AEGP_StreamRefH ProjectModel::NewStreamHandle(PF_ProgPtr effectRef, PF_ParamIndex index) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto h = reinterpret_cast<AEGP_StreamRefH>(NextToken());
    mStreamHandles[h] = StreamRecord{effectRef, index, ++mStreamSerial};
    // The serial is kept apart from the record and survives disposal, so Describe and Problems can
    // still name the stream.
    mStreamSerials[h] = mStreamSerial;
    return h;
}

const ProjectModel::StreamRecord* ProjectModel::FindStream(AEGP_StreamRefH streamH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mStreamHandles.find(streamH);
    if (it == mStreamHandles.end()) {
        NoteMisuse("use of a stream handle that is not live (" + Describe(streamH) + ")");
        return nullptr;
    }
    return &it->second;
}

bool ProjectModel::DisposeStreamHandle(AEGP_StreamRefH streamH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Disposal removes the record entirely, so a second dispose finds nothing and is noted as
    // misuse.
    if (mStreamHandles.erase(streamH) == 0) {
        NoteMisuse("AEGP_DisposeStream of a stream handle that is not live (" + Describe(streamH) + ")");
        return false;
    }
    return true;
}

void ProjectModel::NoteStreamValue(AEGP_StreamRefH streamH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // One count per value handed out for the stream, with no check that the stream is live.
    ++mStreamValues[streamH];
}

bool ProjectModel::DisposeStreamValue(AEGP_StreamRefH streamH) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mStreamValues.find(streamH);
    // Disposing more values than were noted is misuse and leaves the count at zero.
    if (it == mStreamValues.end() || it->second == 0) {
        NoteMisuse("AEGP_DisposeStreamValue of a value that is not live (of " + Describe(streamH) + ")");
        return false;
    }
    --it->second;
    return true;
}

std::size_t ProjectModel::LiveEffectHandles() const {
    // Disposed effect handles stay in the map, so only those with a ref still set are counted.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return static_cast<std::size_t>(std::count_if(mEffectHandles.begin(), mEffectHandles.end(),
                                                  [](const auto& e) { return e.second.effectRef != nullptr; }));
}

std::size_t ProjectModel::LiveStreamHandles() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mStreamHandles.size();
}

std::size_t ProjectModel::LiveStreamValues() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return SumOfCounts(mStreamValues);
}

// ---- names ---------------------------------------------------------------------------------

std::string ProjectModel::Describe(AEGP_ProjectH h) {
    // Only the single project handle is known by name.
    return h == nullptr ? "null" : h == ProjectHandle() ? "project" : "unknown";
}

std::string ProjectModel::Describe(AEGP_ItemH h) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (h == nullptr) {
        return "null";
    }
    for (auto& item : mItems) {
        if (reinterpret_cast<AEGP_ItemH>(item.get()) == h) {
            return "item " + std::to_string(item->id);
        }
    }
    return "unknown";
}

std::string ProjectModel::Describe(AEGP_CompH h) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (h == nullptr) {
        return "null";
    }
    for (auto& item : mItems) {
        if (item->comp != nullptr && reinterpret_cast<AEGP_CompH>(item->comp.get()) == h) {
            return "comp " + std::to_string(item->id);
        }
    }
    return "unknown";
}

std::string ProjectModel::Describe(AEGP_LayerH h) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (h == nullptr) {
        return "null";
    }
    for (auto& item : mItems) {
        if (item->comp == nullptr) {
            continue;
        }
        for (auto& layer : item->comp->layers) {
            if (reinterpret_cast<AEGP_LayerH>(layer.get()) == h) {
                return "layer " + std::to_string(layer->id);
            }
        }
    }
    return "unknown";
}

std::string ProjectModel::Describe(AEGP_EffectRefH h) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (h == nullptr) {
        return "null";
    }
    auto it = mEffectHandles.find(h);
    return it == mEffectHandles.end() ? "unknown" : "effect#" + std::to_string(it->second.serial);
}

std::string ProjectModel::Describe(AEGP_StreamRefH h) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (h == nullptr) {
        return "null";
    }
    // Uses the serial map, so disposed streams still get their serial, not "unknown".
    auto it = mStreamSerials.find(h);
    return it == mStreamSerials.end() ? "unknown" : "stream#" + std::to_string(it->second);
}

// ---- balance -------------------------------------------------------------------------------

void ProjectModel::NoteMisuse(const std::string& what) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mMisuse.push_back(what);
}

// Lists, in this order, live effect handles, live stream handles, streams with undisposed values,
// and then misuse notes as recorded.
std::vector<std::string> ProjectModel::Problems() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<std::string> problems;
    for (const auto& [h, record] : mEffectHandles) {
        if (record.effectRef != nullptr) {
            problems.push_back("effect handle effect#" + std::to_string(record.serial) + " never disposed");
        }
    }
    for (const auto& [h, record] : mStreamHandles) {
        problems.push_back("stream handle stream#" + std::to_string(record.serial) + " (parameter " +
                           std::to_string(record.index) + ") never disposed");
    }
    for (const auto& [h, count] : mStreamValues) {
        if (count > 0) {
            problems.push_back(std::to_string(count) + " stream value(s) of stream#" +
                               std::to_string(mStreamSerials.at(h)) + " never disposed");
        }
    }
    for (const auto& m : mMisuse) {
        problems.push_back(m);
    }
    return problems;
}

// Effect handles are marked disposed but kept so they can still be named. Stream records and value
// counts are dropped, while stream serials and misuse notes stay.
void ProjectModel::ClearHandles() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& entry : mEffectHandles) {
        entry.second.effectRef = nullptr;
    }
    mStreamHandles.clear();
    mStreamValues.clear();
}

}  // namespace lumispan::host
