// The program-wide error type, and the AEGP object wrappers.
#pragma once

#include <stdexcept>
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "AE_GeneralPlug.h"
#include "vmath.hpp"

// A standard runtime error that carries a host error code. Thrown by value, caught by reference;
// EffectMain turns it into the command's return code (writing the message when there is one).
class Exception : public std::runtime_error {
public:
    explicit Exception(int err) : std::runtime_error(""), mErr(err) {}
    Exception(int err, const std::string& message) : std::runtime_error(message), mErr(err) {}

    PF_Err GetErr() const { return mErr; }

private:
    PF_Err mErr;
};

// ---- AEGP object wrappers ------------------------------------------------------------------
//
// The host's AEGP handles that belong to one effect instance, in small classes. Every wrapper
// reaches the host through the suite cache of the AEGP::Effect it was made from, throws every
// non-zero host result as an Exception with that code, and, when it owns its handle, disposes it
// in its destructor, dropping any failure. Every wrapper is destroyed before its effect.

namespace AEGP {

enum DisposeMode : A_long {
    DisposeMode_Borrow = 0,   // the handle is the host's; nothing is disposed
    DisposeMode_Dispose = 1,  // the destructor disposes the handle
    // any other value: nothing is disposed
};

enum NotFoundAction : A_long {
    NotFoundAction_ReturnNull = 0,  // GetEffectCamera without a camera: a wrapper over a null layer
    NotFoundAction_Throw = 1,       // GetEffectCamera without a camera throws
    // any other value: as NotFoundAction_ReturnNull
};

class Layer;
class CameraLayer;
class Comp;
class Item;
class Stream;
class StreamValue;

// The effect instance of one command call, with the suite cache every wrapper made from it uses.
class Effect {
public:
    // Throws Exception 512 without global data, and the host's code when it gives no effect.
    explicit Effect(PF_InData* in_data);
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    AEGP_SuiteHandler& GetSuites() { return mSuites; }
    PF_ProgPtr GetEffectRef() const { return mEffectRef; }
    AEGP_PluginID GetPluginId() const { return mPluginId; }

    Layer GetEffectLayer();
    CameraLayer GetEffectCamera(const A_Time& time, NotFoundAction action);
    Stream GetNewEffectStreamByIndex(int index);
    A_Time ConvertEffectToCompTime(int value, unsigned int scale);

private:
    AEGP_PluginID mPluginId = 0;
    PF_ProgPtr mEffectRef;
    AEGP_SuiteHandler mSuites;
    AEGP_EffectRefH mEffectH = nullptr;
};

// The base of every wrapper: the effect it was made from and what its destructor does.
class Object {
public:
    Object(Effect& effect, DisposeMode mode) : mEffect(effect), mDisposeMode(mode) {}

    AEGP_SuiteHandler& GetSuites() const { return mEffect.GetSuites(); }
    AEGP_PluginID GetPluginId() const { return mEffect.GetPluginId(); }

protected:
    bool Owns() const { return mDisposeMode == DisposeMode_Dispose; }

    Effect& mEffect;
    DisposeMode mDisposeMode;
};

class Layer : public Object {
public:
    Layer(Effect& effect, AEGP_LayerH layer) : Object(effect, DisposeMode_Borrow), mLayer(layer) {}

    Comp GetLayerParentComp();
    A_Time GetLayerDuration(short time_mode);
    A_Time GetLayerOffset();
    // The host's row-vector transform as the column-vector matrix of the vector math.
    Vectormath::Aos::Matrix4 GetLayerToWorldXform(const A_Time& comp_time);
    AEGP_StreamVal2 GetLayerStreamValue(int which_stream, short time_mode, const A_Time& time,
                                        unsigned char pre_expression);

private:
    AEGP_LayerH mLayer;
};

class CameraLayer : public Layer {
public:
    CameraLayer(Effect& effect, AEGP_LayerH layer) : Layer(effect, layer) {}

private:
    Vectormath::Aos::Matrix4 mMatrix;  // kept as constructed; nothing reads or writes it
    float mZoom = 0.0f;                // likewise
};

class Comp : public Object {
public:
    Comp(Effect& effect, AEGP_CompH comp) : Object(effect, DisposeMode_Borrow), mComp(comp) {}

    Layer GetLayerFromLayerID(int id);
    Item GetItemFromComp();

private:
    AEGP_CompH mComp;
};

class Item : public Object {
public:
    struct Diamensions {
        A_long width = 0;
        A_long height = 0;
    };

    Item(Effect& effect, AEGP_ItemH item) : Object(effect, DisposeMode_Borrow), mItem(item) {}

    Diamensions GetItemDimensions();

private:
    AEGP_ItemH mItem;
};

// A property stream; owned (and then never copied, only moved) when made with DisposeMode_Dispose.
class Stream : public Object {
public:
    Stream(Effect& effect, AEGP_StreamRefH stream, DisposeMode mode) : Object(effect, mode), mStream(stream) {}
    ~Stream();
    Stream(Stream&& other) noexcept;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    Stream& operator=(Stream&&) = delete;

    StreamValue GetNewStreamValue(short time_mode, const A_Time& time, unsigned char pre_expression);

private:
    AEGP_StreamRefH mStream;
};

// A stream's value; owned (and then never copied, only moved) when made with DisposeMode_Dispose.
class StreamValue : public Object {
public:
    StreamValue(Effect& effect, const AEGP_StreamValue2& value, DisposeMode mode)
        : Object(effect, mode), mValue(value) {}
    ~StreamValue();
    StreamValue(StreamValue&& other) noexcept;
    StreamValue(const StreamValue&) = delete;
    StreamValue& operator=(const StreamValue&) = delete;
    StreamValue& operator=(StreamValue&&) = delete;

    // The value union inside the held value.
    const AEGP_StreamVal2* GetVal() const { return &mValue.val; }

private:
    AEGP_StreamValue2 mValue;
};

}  // namespace AEGP
