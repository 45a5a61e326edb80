/*
 * Implements the AEGP wrappers. Effect copies the plug-in id from global data and asks the host
 * for its own effect handle. Each getter calls one host suite function through the effect's suite
 * cache, turns a non-zero result into an Exception, and wraps the returned handle in a wrapper
 * bound to the same Effect. Layers, comps and items are borrowed; streams and stream values from
 * "GetNew" calls are owned and disposed in destructors that swallow any exception. A move nulls
 * the source's handle, so only the destination disposes it.
 */
#include "AEGPObjects.h"

#include "GlobalData.h"

namespace AEGP {

namespace {

// Any non-zero host result becomes an Exception carrying that code and no message.
void Check(A_Err err) {
    if (err != A_Err_NONE) {
        throw Exception(err);
    }
}

}  // namespace

// ---- Effect --------------------------------------------------------------------------------

Effect::Effect(PF_InData* in_data) : mEffectRef(in_data->effect_ref), mSuites(in_data->pica_basicP) {
    // The copied id is what every later suite call taking a plug-in id receives.
    const AEGP_PluginID* pluginId = GetGlobalData(in_data);
    if (pluginId == nullptr) {
        throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to get global data while constructing an AEGP effect");
    }
    mPluginId = *pluginId;
    // The handle obtained here is the one the destructor disposes; if this throws, construction
    // fails and no destructor runs.
    Check(mSuites.PFInterfaceSuite1()->AEGP_GetNewEffectForEffect(mPluginId, mEffectRef, &mEffectH));
}

Effect::~Effect() {
    if (mEffectH != nullptr) {
        try {
            // The suite cache can throw when the host cannot supply the suite; the catch keeps the
            // destructor from throwing.
            mSuites.EffectSuite2()->AEGP_DisposeEffect(mEffectH);
        } catch (...) {
            // A missing suite leaves the handle to the host.
        }
    }
}

Layer Effect::GetEffectLayer() {
    AEGP_LayerH layer = nullptr;
    Check(mSuites.PFInterfaceSuite1()->AEGP_GetEffectLayer(mEffectRef, &layer));
    return Layer(*this, layer);
}

CameraLayer Effect::GetEffectCamera(const A_Time& time, NotFoundAction action) {
    AEGP_LayerH camera = nullptr;
    Check(mSuites.PFInterfaceSuite1()->AEGP_GetEffectCamera(mEffectRef, &time, &camera));
    // With NotFoundAction_ReturnNull, or any value other than NotFoundAction_Throw, a missing
    // camera yields a wrapper over a null layer.
    if (camera == nullptr && action == NotFoundAction_Throw) {
        throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to find the camera layer.");
    }
    return CameraLayer(*this, camera);
}

Stream Effect::GetNewEffectStreamByIndex(int index) {
    AEGP_StreamRefH stream = nullptr;
    Check(mSuites.StreamSuite2()->AEGP_GetNewEffectStreamByIndex(mPluginId, mEffectH, index, &stream));
    // Owned: the returned Stream disposes this handle in its destructor.
    return Stream(*this, stream, DisposeMode_Dispose);
}

A_Time Effect::ConvertEffectToCompTime(int value, unsigned int scale) {
    // Starts as zero time over scale 1, so the value is well formed before the host writes it.
    A_Time compTime{0, 1};
    Check(mSuites.PFInterfaceSuite1()->AEGP_ConvertEffectToCompTime(mEffectRef, value, scale, &compTime));
    return compTime;
}

// ---- Layer ---------------------------------------------------------------------------------

Comp Layer::GetLayerParentComp() {
    AEGP_CompH comp = nullptr;
    Check(GetSuites().LayerSuite8()->AEGP_GetLayerParentComp(mLayer, &comp));
    return Comp(mEffect, comp);
}

A_Time Layer::GetLayerDuration(short time_mode) {
    A_Time duration{0, 1};
    Check(GetSuites().LayerSuite8()->AEGP_GetLayerDuration(mLayer, static_cast<AEGP_LTimeMode>(time_mode), &duration));
    return duration;
}

A_Time Layer::GetLayerOffset() {
    A_Time offset{0, 1};
    Check(GetSuites().LayerSuite8()->AEGP_GetLayerOffset(mLayer, &offset));
    return offset;
}

Vectormath::Aos::Matrix4 Layer::GetLayerToWorldXform(const A_Time& comp_time) {
    A_Matrix4 m{};
    Check(GetSuites().LayerSuite5()->AEGP_GetLayerToWorldXform(mLayer, &comp_time, &m));
    // Host row i becomes vector-math column i, a transpose. For example, a translation in
    // mat[3][0..2] ends up in column 3.
    auto column = [&m](int row) {
        return Vectormath::Aos::Vector4(static_cast<float>(m.mat[row][0]), static_cast<float>(m.mat[row][1]),
                                        static_cast<float>(m.mat[row][2]), static_cast<float>(m.mat[row][3]));
    };
    return Vectormath::Aos::Matrix4(column(0), column(1), column(2), column(3));
}

AEGP_StreamVal2 Layer::GetLayerStreamValue(int which_stream, short time_mode, const A_Time& time,
                                           unsigned char pre_expression) {
    AEGP_StreamVal2 value{};
    Check(GetSuites().StreamSuite5()->AEGP_GetLayerStreamValue(
        mLayer, which_stream, static_cast<AEGP_LTimeMode>(time_mode), &time, pre_expression, &value, nullptr));
    return value;
}

// ---- Comp and Item -------------------------------------------------------------------------

Layer Comp::GetLayerFromLayerID(int id) {
    AEGP_LayerH layer = nullptr;
    Check(GetSuites().LayerSuite8()->AEGP_GetLayerFromLayerID(mComp, id, &layer));
    return Layer(mEffect, layer);
}

Item Comp::GetItemFromComp() {
    AEGP_ItemH item = nullptr;
    Check(GetSuites().CompSuite4()->AEGP_GetItemFromComp(mComp, &item));
    return Item(mEffect, item);
}

Item::Diamensions Item::GetItemDimensions() {
    Diamensions d;
    Check(GetSuites().ItemSuite6()->AEGP_GetItemDimensions(mItem, &d.width, &d.height));
    return d;
}

// ---- Stream and StreamValue ----------------------------------------------------------------

Stream::~Stream() {
    // Borrowed streams, and moved-from ones whose handle is null, are left alone.
    if (Owns() && mStream != nullptr) {
        try {
            GetSuites().StreamSuite4()->AEGP_DisposeStream(mStream);
        } catch (...) {
            // A missing suite leaves the handle to the host.
        }
    }
}

// The source keeps its dispose mode, but its null handle makes its destructor skip disposal.
Stream::Stream(Stream&& other) noexcept : Object(other), mStream(other.mStream) { other.mStream = nullptr; }

StreamValue Stream::GetNewStreamValue(short time_mode, const A_Time& time, unsigned char pre_expression) {
    AEGP_StreamValue2 value{};
    Check(GetSuites().StreamSuite5()->AEGP_GetNewStreamValue(
        GetPluginId(), mStream, static_cast<AEGP_LTimeMode>(time_mode), &time, pre_expression, &value));
    // Owned: StreamValue's destructor gives this value back to the host.
    return StreamValue(mEffect, value, DisposeMode_Dispose);
}

StreamValue::~StreamValue() {
    // A null streamH marks a moved-from value, which has nothing to dispose.
    if (Owns() && mValue.streamH != nullptr) {
        try {
            GetSuites().StreamSuite5()->AEGP_DisposeStreamValue(&mValue);
        } catch (...) {
            // A missing suite leaves the value to the host.
        }
    }
}

StreamValue::StreamValue(StreamValue&& other) noexcept : Object(other), mValue(other.mValue) {
    other.mValue.streamH = nullptr;
}

}  // namespace AEGP
