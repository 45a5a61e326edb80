/*
 * Builds test image buffers of 8, 16 or 32 bits per channel as PF_LayerDef records over host-owned
 * bytes. It reads and writes pixels as four doubles in alpha, red, green, blue order, and checks
 * that the padding past each row's pixels was left untouched. Each World enters the current Host's
 * WorldRegistry on construction and leaves it on destruction. The registry maps a record's address
 * back to its World, and it also recognises copies of a record by their reserved0 mark and data
 * pointer.
 */
#include "lumispan_host/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumispan_host/Host.h"

namespace lumispan::host {

namespace {

// Fresh pixels and padding hold a pattern, so a test sees what the effect wrote and what it did not.
constexpr unsigned char kPattern = 0xA5;

template <typename T>
T Clamped(double v, double max) {
    // Rounds to the nearest value after clamping; for example, 300.4 at 8 bits gives 255, and
    // 127.5 gives 128.
    return static_cast<T>(std::lround(std::clamp(v, 0.0, max)));
}

}  // namespace

World::World(int depth, A_long width, A_long height, A_long padPixels) : mDepth(depth) {
    // Any other depth stops the process, since no pixel layout exists for it.
    if (depth != 8 && depth != 16 && depth != 32) {
        std::fprintf(stderr, "lumispan-host: no world of depth %d\n", depth);
        std::abort();
    }
    const std::size_t bpp = BytesPerPixel();
    mDef.width = std::max<A_long>(width, 0);
    mDef.height = std::max<A_long>(height, 0);
    // Rows are width plus padPixels pixels long; for example, width 3 and pad 2 at 16 bits (8
    // bytes per pixel) give rowbytes 40.
    mDef.rowbytes = static_cast<A_long>(static_cast<std::size_t>(mDef.width + std::max<A_long>(padPixels, 0)) * bpp);
    // At least one byte is allocated, so data is never null, even for a zero-sized world.
    mBytes.assign(std::max<std::size_t>(static_cast<std::size_t>(mDef.rowbytes) * mDef.height, 1), kPattern);
    mDef.data = reinterpret_cast<PF_PixelPtr>(mBytes.data());
    mDef.world_flags = PF_WorldFlag_WRITEABLE | (depth == 16 ? PF_WorldFlag_DEEP : 0);
    mDef.extent_hint = PF_LRect{0, 0, mDef.width, mDef.height};
    mDef.pix_aspect_ratio = PF_RationalScale{1, 1};
    mDef.reserved0 = this;  // the host's own mark: copies of the record still name the world
    Host::Current().Worlds().Add(this);
}

World::~World() { Host::Current().Worlds().Remove(this); }

std::size_t World::BytesPerPixel() const {
    return mDepth == 8 ? sizeof(PF_Pixel8) : mDepth == 16 ? sizeof(PF_Pixel16) : sizeof(PF_PixelFloat);
}

PF_PixelFormat World::PixelFormat() const {
    return mDepth == 8 ? PF_PixelFormat_ARGB32 : mDepth == 16 ? PF_PixelFormat_ARGB64 : PF_PixelFormat_ARGB128;
}

void World::SetOrigin(A_long x, A_long y) {
    mDef.origin_x = x;
    mDef.origin_y = y;
}

unsigned char* World::PixelAddress(A_long x, A_long y) {
    // There is no bounds check: x and y count pixels from the buffer's start and ignore origin_x
    // and origin_y.
    return mBytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mDef.rowbytes) +
           static_cast<std::size_t>(x) * BytesPerPixel();
}

const unsigned char* World::PixelAddress(A_long x, A_long y) const {
    return const_cast<World*>(this)->PixelAddress(x, y);
}

std::array<double, 4> World::Get(A_long x, A_long y) const {
    const unsigned char* p = PixelAddress(x, y);
    if (mDepth == 8) {
        PF_Pixel8 px;
        std::memcpy(&px, p, sizeof(px));
        return {double(px.alpha), double(px.red), double(px.green), double(px.blue)};
    }
    if (mDepth == 16) {
        PF_Pixel16 px;
        std::memcpy(&px, p, sizeof(px));
        return {double(px.alpha), double(px.red), double(px.green), double(px.blue)};
    }
    PF_PixelFloat px;
    std::memcpy(&px, p, sizeof(px));
    return {double(px.alpha), double(px.red), double(px.green), double(px.blue)};
}

void World::Set(A_long x, A_long y, const std::array<double, 4>& v) {
    unsigned char* p = PixelAddress(x, y);
    if (mDepth == 8) {
        const PF_Pixel8 px{Clamped<A_u_char>(v[0], 255), Clamped<A_u_char>(v[1], 255), Clamped<A_u_char>(v[2], 255),
                           Clamped<A_u_char>(v[3], 255)};
        std::memcpy(p, &px, sizeof(px));
    } else if (mDepth == 16) {
        // 16-bit channels span 0 to 32768, not 65535.
        const PF_Pixel16 px{Clamped<A_u_short>(v[0], 32768), Clamped<A_u_short>(v[1], 32768),
                            Clamped<A_u_short>(v[2], 32768), Clamped<A_u_short>(v[3], 32768)};
        std::memcpy(p, &px, sizeof(px));
    } else {
        // Float channels are stored unclamped.
        const PF_PixelFloat px{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
        std::memcpy(p, &px, sizeof(px));
    }
}

void World::Fill(const std::array<double, 4>& argb) {
    for (A_long y = 0; y < mDef.height; ++y) {
        for (A_long x = 0; x < mDef.width; ++x) {
            Set(x, y, argb);
        }
    }
}

bool World::PaddingIntact() const {
    // Only the bytes past the last pixel of each row are checked, so with no padding every row
    // passes.
    const std::size_t used = static_cast<std::size_t>(mDef.width) * BytesPerPixel();
    for (A_long y = 0; y < mDef.height; ++y) {
        const unsigned char* row = mBytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mDef.rowbytes);
        for (std::size_t i = used; i < static_cast<std::size_t>(mDef.rowbytes); ++i) {
            if (row[i] != kPattern) {
                return false;
            }
        }
    }
    return true;
}

void WorldRegistry::Add(const World* world) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Keyed by the address Def returns for this World's record.
    mWorlds[world->Def()] = world;
}

void WorldRegistry::Remove(const World* world) {
    std::lock_guard<std::mutex> lock(mMutex);
    mWorlds.erase(world->Def());
}

const World* WorldRegistry::Find(const PF_LayerDef* def) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mWorlds.find(def);
    if (it != mWorlds.end()) {
        return it->second;
    }
    // A copy of a world's record (as a checked-out layer parameter holds) is that world.
    for (const auto& [record, world] : mWorlds) {
        if (def->reserved0 == world && def->data == record->data) {
            return world;
        }
    }
    return nullptr;
}

}  // namespace lumispan::host
