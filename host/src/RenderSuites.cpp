// What a render reaches besides the smart-render callbacks: the pixel callbacks of the utility
// callbacks, "PF World Suite" 2 (the pixel format), "PF Pixel Data Suite" 1 and
// "PF iterateFloat Suite" 1. Each answers for the worlds this host made (by depth) and refuses
// any other with PF_Err_BAD_CALLBACK_PARAM and a null pointer. Making and disposing worlds is not
// served by this host.
#include <cstddef>

#include "HostSuites.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/World.h"

namespace lumispan::host {

namespace {

const World* WorldOfDepth(const PF_LayerDef* def, int depth) {
    const World* world = def == nullptr ? nullptr : Host::Current().Worlds().Find(def);
    return world != nullptr && world->Depth() == depth ? world : nullptr;
}

template <typename Pixel>
PF_Err PixelsOf(PF_EffectWorld* def, int depth, Pixel** pixPP) {
    if (pixPP == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *pixPP = nullptr;
    if (const PF_Err err = Host::Current().PixelDataFailure()) {
        return err;
    }
    if (WorldOfDepth(def, depth) == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *pixPP = reinterpret_cast<Pixel*>(def->data);
    return PF_Err_NONE;
}

PF_Err GetPixelDataFloat(PF_EffectWorld* world, PF_PixelPtr, PF_PixelFloat** pixPP) {
    return PixelsOf(world, 32, pixPP);
}

PF_Err NewWorld(PF_ProgPtr, A_long, A_long, PF_Boolean, PF_PixelFormat, PF_EffectWorld*) {
    return PF_Err_INVALID_CALLBACK;
}
PF_Err DisposeWorld(PF_ProgPtr, PF_EffectWorld*) { return PF_Err_INVALID_CALLBACK; }

PF_Err GetPixelFormat(const PF_EffectWorld* def, PF_PixelFormat* formatP) {
    if (formatP == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *formatP = PF_PixelFormat_INVALID;
    Host& host = Host::Current();
    if (const PF_Err err = host.PixelFormatFailure()) {
        return err;
    }
    const World* world = def == nullptr ? nullptr : host.Worlds().Find(def);
    if (world == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *formatP = world->PixelFormat();
    return PF_Err_NONE;
}

PF_PixelFloat* FloatPixel(PF_EffectWorld* def, A_long x, A_long y) {
    auto* row = reinterpret_cast<unsigned char*>(def->data) + static_cast<std::ptrdiff_t>(y) * def->rowbytes;
    return reinterpret_cast<PF_PixelFloat*>(row) + x;
}

// Calls the pixel function for every pixel of the area of dst (all of dst without one), row by
// row; the input pixel is src's at the same place, zero where src has none. The first error of
// the pixel function ends the iteration and is returned.
PF_Err IterateFloat(PF_InData*, A_long, A_long, PF_EffectWorld* src, const PF_Rect* area, void* refcon,
                    PF_IteratePixelFloatFunc pix_fn, PF_EffectWorld* dst) {
    if (const PF_Err err = Host::Current().IterateFailure()) {
        return err;
    }
    if (pix_fn == nullptr || WorldOfDepth(dst, 32) == nullptr || (src != nullptr && WorldOfDepth(src, 32) == nullptr)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    PF_Rect r = area != nullptr ? *area : PF_Rect{0, 0, dst->width, dst->height};
    r.left = std::max<A_long>(r.left, 0);
    r.top = std::max<A_long>(r.top, 0);
    r.right = std::min(r.right, dst->width);
    r.bottom = std::min(r.bottom, dst->height);
    for (A_long y = r.top; y < r.bottom; ++y) {
        for (A_long x = r.left; x < r.right; ++x) {
            PF_PixelFloat none{0.0f, 0.0f, 0.0f, 0.0f};
            PF_PixelFloat* in = src != nullptr && x < src->width && y < src->height ? FloatPixel(src, x, y) : &none;
            if (const PF_Err err = pix_fn(refcon, x, y, in, FloatPixel(dst, x, y))) {
                return err;
            }
        }
    }
    return PF_Err_NONE;
}

PF_Err IterateFloatOrigin(PF_InData*, A_long, A_long, PF_EffectWorld*, const PF_Rect*, const PF_Point*, void*,
                          PF_IteratePixelFloatFunc, PF_EffectWorld*) {
    return PF_Err_INVALID_CALLBACK;
}

const PF_WorldSuite2 S_worldSuite = {NewWorld, DisposeWorld, GetPixelFormat};
const PF_PixelDataSuite1 S_pixelDataSuite = {GetPixelData8, GetPixelData16, GetPixelDataFloat};
const PF_iterateFloatSuite1 S_iterateFloatSuite = {IterateFloat, IterateFloatOrigin};

}  // namespace

PF_Err GetPixelData8(PF_EffectWorld* world, PF_PixelPtr, PF_Pixel8** pixPP) { return PixelsOf(world, 8, pixPP); }

PF_Err GetPixelData16(PF_EffectWorld* world, PF_PixelPtr, PF_Pixel16** pixPP) { return PixelsOf(world, 16, pixPP); }

void RegisterRenderSuites(SuiteRegistry& suites) {
    suites.Add(kPFWorldSuite, kPFWorldSuiteVersion2, &S_worldSuite);
    suites.Add(kPFPixelDataSuite, kPFPixelDataSuiteVersion1, &S_pixelDataSuite);
    suites.Add(kPFIterateFloatSuite, kPFIterateFloatSuiteVersion1, &S_iterateFloatSuite);
}

}  // namespace lumispan::host
