// The opacity ramp: opacity over position, given as ordered keys (position to opacity), one
// interpolation for every segment, and a ramp type that decides which interpolations the control
// offers.
//
// A Ramp lives inside the host handle of an arbitrary-data parameter: the handle's bytes are the
// object, so it has no constructor or destructor of its own. Create() (or CreateKeys() and the two
// members set by hand) must run on every fresh handle and Destroy() before the handle is disposed.
// The keys live on the plug-in's heap; the value is persisted only through its flat form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

class Ramp {
public:
    // Stored as int32; other values come only from flat data and are kept as they are.
    enum RampType : std::int32_t {
        kAll = 0,        // "all": every interpolation is offered
        kWithoutSin = 1  // "withoutSin": "line" and "step" only
    };

    // Stored as int32; other values are kept and evaluate to 1.0 between keys.
    enum InterpolationType : std::int32_t {
        kSin = 0,    // "sin": cosine ease
        kLine = 1,   // "line"
        kStep = 2,   // "step": the left key's opacity up to the next key
        kBezier = 3  // "bezier": cubic Bezier shaped by the neighbouring keys
    };

    // Position to opacity, ordered by < on the positions.
    using KeyMap = std::map<float, float>;

    // Allocates a new, empty key map (an earlier one is not freed); type and interpolation stay.
    void CreateKeys();
    // CreateKeys, the type, the interpolation that goes with it ("sin" for kAll, "line" for
    // kWithoutSin, unchanged for any other type) and the keys 0 and 1 at the two opacities.
    void Create(RampType rampType, float opacityAt0, float opacityAt1);
    // Frees the key map; the object must not be used afterwards.
    void Destroy();

    KeyMap& Keys() { return *keys; }
    const KeyMap& Keys() const { return *keys; }

    // The opacity at position x, in [0, 1]. Allocates nothing.
    float GetValueAt(float x) const;

    // Size of the flat form (12 + 8 per key); writes it to dst when dst is not null (the caller
    // provides that many bytes).
    std::size_t PackTo(void* dst) const;
    // Replaces type, interpolation and keys by those of a flat form of `size` bytes. False on a
    // truncated record, keeping every field stored before the one that failed.
    bool UnpackFrom(const void* src, std::int32_t size);

    // Sample positions in [0, 1] whose density follows the ramp (the ramp's opacity read as a
    // density over position): `count` evenly spaced fractions of the whole area.
    std::vector<float> Distribute(std::int32_t count) const;
    // One position per fraction of the whole area, taken in their order.
    std::vector<float> RandomDistribute(std::vector<float> fractions) const;
    // The shared core: `count` samples (the number of fractions when 0) at the given fractions, or
    // evenly spaced ones when there are none.
    std::vector<float> DistributeBase(std::int32_t count, std::vector<float> fractions) const;

    RampType type;
    InterpolationType interpolation;
    KeyMap* keys;
};

static_assert(sizeof(Ramp) == 16, "a ramp handle holds the two integers and the pointer");
static_assert(std::is_trivially_copyable<Ramp>::value && std::is_standard_layout<Ramp>::value,
              "a Ramp is the raw bytes of its handle");
