// Pixel worlds as the host makes them for a render: 8-bit, 16-bit (values 0..32768) or 32-bit
// float ARGB, rows `rowbytes` apart with optional padding at the end of each row, an origin.
//
// The Host knows every world it made (WorldRegistry): its pixel callbacks, "PF World Suite" and
// "PF Pixel Data Suite" answer for those worlds by depth, and refuse any other.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <vector>

#include "AE_Effect.h"

namespace lumispan::host {

class World {
public:
    // depth 8, 16 or 32; padPixels whole pixels of padding after each row.
    World(int depth, A_long width, A_long height, A_long padPixels = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    PF_LayerDef* Def() { return &mDef; }
    const PF_LayerDef* Def() const { return &mDef; }
    int Depth() const { return mDepth; }
    A_long Width() const { return mDef.width; }
    A_long Height() const { return mDef.height; }
    std::size_t BytesPerPixel() const;
    PF_PixelFormat PixelFormat() const;
    void SetOrigin(A_long x, A_long y);

    // One pixel's channels as stored, alpha first: 0..255, 0..32768 or float.
    std::array<double, 4> Get(A_long x, A_long y) const;
    // Stores the channels, rounded and clamped to the depth's range for 8 and 16 bits.
    void Set(A_long x, A_long y, const std::array<double, 4>& argb);
    // Every pixel (not the padding) to one value.
    void Fill(const std::array<double, 4>& argb);
    // The padding bytes still hold the pattern they were made with.
    bool PaddingIntact() const;

private:
    unsigned char* PixelAddress(A_long x, A_long y);
    const unsigned char* PixelAddress(A_long x, A_long y) const;

    int mDepth;
    std::vector<unsigned char> mBytes;
    PF_LayerDef mDef{};
};

// The worlds a Host made, by their records; the callbacks look worlds up here.
class WorldRegistry {
public:
    void Add(const World* world);
    void Remove(const World* world);
    // The world behind a record the host handed out, or a copy of one; null for any other.
    const World* Find(const PF_LayerDef* def) const;

private:
    mutable std::mutex mMutex;
    std::map<const PF_LayerDef*, const World*> mWorlds;
};

}  // namespace lumispan::host
