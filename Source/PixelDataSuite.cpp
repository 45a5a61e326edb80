/*
 * Holds the pixel data suite for the life of one object: the constructor acquires it or throws,
 * and the destructor releases it. Each getter passes its arguments to the matching suite function,
 * and Answer turns a host error into a throw or a null according to the caller's mode.
 */
#include "PixelDataSuite.h"

#include "AEGPObjects.h"

namespace {

// The host's answer to one pixel call: the pixels, or by `mode` a throw or null.
template <typename Pixel>
Pixel* Answer(PF_Err err, Pixel* pixels, PixelDataSuite::ThrowsOnError mode) {
    if (err == PF_Err_NONE) {
        return pixels;
    }
    // Only ThrowsOnError_Throw throws; every other mode value ends in the null below.
    if (mode == PixelDataSuite::ThrowsOnError_Throw) {
        throw Exception(err);
    }
    return nullptr;
}

}  // namespace

PixelDataSuite::PixelDataSuite(PF_InData* in_data) : mInData(in_data) {
    const void* suite = nullptr;
    const SPErr err = mInData->pica_basicP->AcquireSuite(kPFPixelDataSuite, kPFPixelDataSuiteVersion1, &suite);
    // Fails on an error code or on a null suite. Only the second case holds an acquisition that
    // must be given back.
    if (err != kSPNoError || suite == nullptr) {
        if (err == kSPNoError) {
            // Taken, but with nothing in it: given back, so nothing stays held.
            mInData->pica_basicP->ReleaseSuite(kPFPixelDataSuite, kPFPixelDataSuiteVersion1);
        }
        throw PF_ErrEnum_BAD_CALLBACK_PARAM;
    }
    mSuite = static_cast<const PF_PixelDataSuite1*>(suite);
}

PixelDataSuite::~PixelDataSuite() {
    try {
        mInData->pica_basicP->ReleaseSuite(kPFPixelDataSuite, kPFPixelDataSuiteVersion1);
    } catch (...) {
        // A destructor lets nothing escape.
    }
}

PF_Pixel* PixelDataSuite::GetPixelData8(PF_LayerDef* layer, PF_Pixel* pixels, ThrowsOnError mode) const {
    PF_Pixel8* result = nullptr;
    const PF_Err err = mSuite->get_pixel_data8(layer, pixels, &result);
    return Answer(err, result, mode);
}

PF_Pixel16* PixelDataSuite::GetPixelData16(PF_LayerDef* layer, PF_Pixel* pixels, ThrowsOnError mode) const {
    PF_Pixel16* result = nullptr;
    const PF_Err err = mSuite->get_pixel_data16(layer, pixels, &result);
    return Answer(err, result, mode);
}

PF_PixelFloat* PixelDataSuite::GetPixelDataFloat(PF_LayerDef* layer, PF_Pixel* pixels, ThrowsOnError mode) const {
    PF_PixelFloat* result = nullptr;
    const PF_Err err = mSuite->get_pixel_data_float(layer, pixels, &result);
    return Answer(err, result, mode);
}
