#include "Gradient.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "LittleEndian.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr std::int64_t kStopBytes = 24;

using LittleEndian::GetF32;
using LittleEndian::GetI32;
using LittleEndian::PutF32;
using LittleEndian::PutI32;

Gradient::Color TakeStop(const Gradient::Key& key, Gradient::KeyType* typeP) {
    if (typeP != nullptr) {
        *typeP = key.type;
    }
    return key.color;
}

Gradient::Color TakeNothing(Gradient::KeyType* typeP) {
    if (typeP != nullptr) {
        *typeP = Gradient::kSin;
    }
    return Gradient::Color{};
}

}  // namespace

void Gradient::Create() {
    auto keys = std::make_unique<KeyMap>();
    const Key white{kSin, Color{1.0f, 1.0f, 1.0f, 1.0f}};
    (*keys)[0.0f] = white;
    (*keys)[1.0f] = white;
    mKeys = keys.release();
}

void Gradient::Destroy() {
    if (mKeys != nullptr) {
        delete mKeys;
    }
}

Gradient::Color Gradient::GetValueAt(float x, KeyType* typeP) const {
    const KeyMap& keys = *mKeys;
    if (keys.empty()) {
        return TakeNothing(typeP);
    }
    const auto next = keys.upper_bound(x);
    if (next == keys.begin()) {
        return TakeStop(next->second, typeP);
    }
    const auto prev = std::prev(next);
    if (next == keys.end()) {
        return TakeStop(prev->second, typeP);
    }
    if (prev->first > x || x > next->first) {
        return TakeNothing(typeP);
    }

    float f = (x - prev->first) / (next->first - prev->first);
    switch (prev->second.type) {
    case kSin:
        f = 0.7f * (0.5f - 0.5f * std::cos(kPi * f)) + 0.3f * f;
        break;
    case kEdge:
        return TakeStop(prev->second, typeP);
    default:
        break;
    }

    const Color& p = prev->second.color;
    const Color& n = next->second.color;
    Color c;
    c.r = p.r * (1.0f - f) + n.r * f;
    c.g = p.g * (1.0f - f) + n.g * f;
    c.b = p.b * (1.0f - f) + n.b * f;
    c.a = p.a * (1.0f - f) + n.a * f;
    return c;
}

std::size_t Gradient::PackTo(void* dst) const {
    const KeyMap& keys = *mKeys;
    const std::size_t size = 4 + static_cast<std::size_t>(kStopBytes) * keys.size();
    if (dst == nullptr) {
        return size;
    }
    auto* p = static_cast<unsigned char*>(dst);
    PutI32(p, static_cast<std::int32_t>(keys.size()));
    p += 4;
    for (const auto& [position, key] : keys) {
        PutF32(p + 0, position);
        PutI32(p + 4, key.type);
        PutF32(p + 8, key.color.r);
        PutF32(p + 12, key.color.g);
        PutF32(p + 16, key.color.b);
        PutF32(p + 20, key.color.a);
        p += kStopBytes;
    }
    return size;
}

// Every field is checked against the size before it is read; the stop count is only a bound on
// the loop, so a count far beyond the bytes costs nothing. Stops whose position is not a number
// are skipped, so a record of nothing else reads as a gradient without stops, like a count of 0.
bool Gradient::UnpackFrom(const void* src, std::int32_t size) {
    const auto* bytes = static_cast<const unsigned char*>(src);
    std::int64_t consumed = 0;
    const auto available = [&](std::int64_t k) { return consumed + k <= static_cast<std::int64_t>(size); };

    if (!available(4)) {
        return false;
    }
    const std::int32_t n = GetI32(bytes);
    consumed += 4;
    mKeys->clear();

    for (std::int32_t i = 0; i < n; ++i) {
        if (!available(4)) {
            return false;
        }
        const float position = GetF32(bytes + consumed);
        consumed += 4;
        if (!available(20)) {
            return false;
        }
        const unsigned char* p = bytes + consumed;
        Key key;
        key.type = static_cast<KeyType>(GetI32(p));
        key.color = Color{GetF32(p + 4), GetF32(p + 8), GetF32(p + 12), GetF32(p + 16)};
        consumed += 20;
        // A position that is not a number has no place in the stop order (it would take the place
        // of every later stop): such a stop is read past and left out.
        if (!std::isnan(position)) {
            (*mKeys)[position] = key;
        }
    }
    return true;
}
