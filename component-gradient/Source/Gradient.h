// The colour gradient: an ordered set of colour stops, each with an RGBA colour and the
// interpolation of the segment to its right.
//
// A Gradient lives inside the host handle of an arbitrary-data parameter: the handle's bytes are
// the object, so it has no constructor or destructor of its own. Create() must run on every fresh
// handle and Destroy() before the handle is disposed. The stops live on the plug-in's heap; the
// value is persisted only through its flat form (PackTo/UnpackFrom).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>

class Gradient {
public:
    struct Color {
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 1.0f;
    };

    // Stored as int32. Values outside the three come only from flat data; they are kept,
    // evaluated like kLinear and printed without a keyword.
    enum KeyType : std::int32_t {
        kLinear = 0,  // "linear"
        kSin = 1,     // "sin": 0.7 of a cosine ease plus 0.3 of linear
        kEdge = 2     // "edge": the stop's own colour up to the next stop
    };

    // One stop without its position.
    struct Key {
        KeyType type = kSin;
        Color color;
    };

    // Position to stop, ordered by < on the positions.
    using KeyMap = std::map<float, Key>;

    // Allocates a new stop map (an earlier one is not freed) holding opaque white "sin" stops at
    // 0 and 1.
    void Create();
    // Frees the stop map; the object must not be used afterwards.
    void Destroy();

    KeyMap& Keys() { return *mKeys; }
    const KeyMap& Keys() const { return *mKeys; }

    // The colour at position x. May write a type through typeP (when not null): the type of the
    // stop taken outside the stops and on "edge" segments, 1 for an empty gradient; nothing inside
    // linear and "sin" segments. Allocates nothing.
    Color GetValueAt(float x, KeyType* typeP) const;

    // Size of the flat form (4 + 24 per stop); writes it to dst when dst is not null (the caller
    // provides that many bytes).
    std::size_t PackTo(void* dst) const;
    // Replaces the stops by those of a flat form of `size` bytes. False on a truncated record: the
    // stops read completely before the failure stay (the map is untouched when not even the count
    // can be read).
    bool UnpackFrom(const void* src, std::int32_t size);

private:
    KeyMap* mKeys;
};

static_assert(sizeof(Gradient) == 8, "a gradient handle holds exactly one pointer");
static_assert(std::is_trivially_copyable<Gradient>::value && std::is_standard_layout<Gradient>::value,
              "a Gradient is the raw bytes of its handle");
