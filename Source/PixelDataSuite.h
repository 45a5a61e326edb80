// A scoped hold on the host's "PF Pixel Data Suite" (version 1): the address of a world's pixels
// at 8 bits, 16 bits or float. Acquired straight through the basic suite of the input record it
// is made from, not through the suite cache, and released when it goes.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectSuites.h"

class PixelDataSuite {
public:
    // What a pixel function does when the host refuses: throw, or hand back null.
    enum ThrowsOnError : A_long {
        ThrowsOnError_Throw = 0,       // throw Exception with the host's code and no message
        ThrowsOnError_ReturnNull = 1,  // return null; so does any other value
    };

    // Throws the bare PF_ErrEnum value PF_ErrEnum_BAD_CALLBACK_PARAM (516) when the host gives no
    // suite.
    explicit PixelDataSuite(PF_InData* in_data);
    // Releases the suite; never throws.
    ~PixelDataSuite();
    PixelDataSuite(const PixelDataSuite&) = delete;
    PixelDataSuite& operator=(const PixelDataSuite&) = delete;

    // The world's pixels; `pixels` goes to the host unchanged.
    PF_Pixel* GetPixelData8(PF_LayerDef* layer, PF_Pixel* pixels, ThrowsOnError mode) const;
    PF_Pixel16* GetPixelData16(PF_LayerDef* layer, PF_Pixel* pixels, ThrowsOnError mode) const;
    PF_PixelFloat* GetPixelDataFloat(PF_LayerDef* layer, PF_Pixel* pixels, ThrowsOnError mode) const;

private:
    PF_InData* mInData;
    const PF_PixelDataSuite1* mSuite = nullptr;
};
