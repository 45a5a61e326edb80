// Small pieces the two custom controls share: float to int32 for values read from project data,
// one Drawbot call at a time while no error is pending, and the pixel layout an image is made in.
#pragma once

#include <cstdint>

#include "AE_Effect.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

// Float to int32 toward zero, saturating, NaN as 0: positions and opacities come from project
// data, so any float may arrive here.
inline std::int32_t TruncToInt32(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483647.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

// Runs one call only while no error is pending; the first error stays.
template <typename Call>
void Step(PF_Err& err, Call&& call) {
    if (!err) {
        err = call();
    }
}

// The surface's pixel layout: the one it prefers, ARGB first, when it also supports it; 4 when
// there is none. A query skipped after an error counts as false, so an error already pending
// also gives 4.
inline PF_Err ChoosePixelLayout(const DRAWBOT_SupplierSuite1* supplierSuite, DRAWBOT_SupplierRef supplier, PF_Err err,
                                DRAWBOT_PixelLayout* layout) {
    DRAWBOT_Boolean prefersARGB = false, supportsARGB = false, prefersBGRA = false, supportsBGRA = false;
    Step(err, [&] { return supplierSuite->PrefersPixelLayoutARGB(supplier, &prefersARGB); });
    if (prefersARGB) {
        Step(err, [&] { return supplierSuite->SupportsPixelLayoutARGB(supplier, &supportsARGB); });
        if (supportsARGB) {
            *layout = kDRAWBOT_PixelLayout_32RGB;
            return err;
        }
        return PF_Err_OUT_OF_MEMORY;
    }
    Step(err, [&] { return supplierSuite->PrefersPixelLayoutBGRA(supplier, &prefersBGRA); });
    if (prefersBGRA) {
        Step(err, [&] { return supplierSuite->SupportsPixelLayoutBGRA(supplier, &supportsBGRA); });
        if (supportsBGRA) {
            *layout = kDRAWBOT_PixelLayout_32BGR;
            return err;
        }
    }
    return PF_Err_OUT_OF_MEMORY;
}
