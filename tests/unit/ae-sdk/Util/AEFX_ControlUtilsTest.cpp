// The custom controls' shared pieces: float to int32 at the edges of its range, and the pixel
// layout chosen from the stand-in host's supplier, with the queries it makes.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AEFX_ControlUtils.h"
#include "DrawbotSupplierFixture.h"

namespace {

using lumispan::host::DrawbotHost;

TEST(ControlTruncToInt32Test, TowardZeroSaturatingWithNaNAsZero) {
    struct Case {
        float value;
        std::int32_t expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {1.9f, 1},
        {-1.9f, -1},
        {69.0f, 69},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, INT32_MAX},   // 2^31
        {-2147483648.0f, INT32_MIN},  // -2^31, exactly INT32_MIN
        {-2147483904.0f, INT32_MIN},  // the float below it
        {3.4028235e38f, INT32_MAX},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {std::nanf(""), 0},
        {-std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AEFX_ControlTruncToInt32(c.value), c.expected);
    }
}

using PixelLayoutTest = DrawbotSupplierTest;

// The preferred layout when it is also supported, ARGB asked first; 4 otherwise. An error handed
// in skips every query and comes back as 4; a query that fails counts as false.
TEST_F(PixelLayoutTest, PreferredAndSupportedOrFour) {
    struct Case {
        const char* what;
        DrawbotHost::PixelLayouts layouts;
        PF_Err pending;
        const char* failing;  // a query the host fails with 9, "" for none
        PF_Err err;
        DRAWBOT_PixelLayout layout;  // -1: left as it was
        std::vector<std::string> queries;
    };
    const DrawbotHost::PixelLayouts both{true, true, true, true}, argbUnsupported{true, false, true, true},
        bgraUnsupported{false, true, true, false};
    // clang-format off
    const Case cases[] = {
        {"prefers ARGB", DrawbotHost::PrefersARGB(), PF_Err_NONE, "", PF_Err_NONE, kDRAWBOT_PixelLayout_32RGB,
         {"PrefersPixelLayoutARGB -> true", "SupportsPixelLayoutARGB -> true"}},
        {"prefers BGRA", DrawbotHost::PrefersBGRA(), PF_Err_NONE, "", PF_Err_NONE, kDRAWBOT_PixelLayout_32BGR,
         {"PrefersPixelLayoutARGB -> false", "PrefersPixelLayoutBGRA -> true", "SupportsPixelLayoutBGRA -> true"}},
        {"prefers both: ARGB", both, PF_Err_NONE, "", PF_Err_NONE, kDRAWBOT_PixelLayout_32RGB,
         {"PrefersPixelLayoutARGB -> true", "SupportsPixelLayoutARGB -> true"}},
        {"prefers neither", DrawbotHost::PrefersNeither(), PF_Err_NONE, "", PF_Err_OUT_OF_MEMORY, -1,
         {"PrefersPixelLayoutARGB -> false", "PrefersPixelLayoutBGRA -> false"}},
        {"prefers ARGB, doesn't support it: BGRA is not asked", argbUnsupported, PF_Err_NONE, "",
         PF_Err_OUT_OF_MEMORY, -1, {"PrefersPixelLayoutARGB -> true", "SupportsPixelLayoutARGB -> false"}},
        {"prefers BGRA, doesn't support it", bgraUnsupported, PF_Err_NONE, "", PF_Err_OUT_OF_MEMORY, -1,
         {"PrefersPixelLayoutARGB -> false", "PrefersPixelLayoutBGRA -> true", "SupportsPixelLayoutBGRA -> false"}},
        {"an error pending", DrawbotHost::PrefersARGB(), 7, "", PF_Err_OUT_OF_MEMORY, -1, {}},
        {"the first query fails", DrawbotHost::PrefersARGB(), PF_Err_NONE, "PrefersPixelLayoutARGB",
         PF_Err_OUT_OF_MEMORY, -1, {"PrefersPixelLayoutARGB -> error 9"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.Drawbot().SetPixelLayouts(c.layouts);
        if (c.failing[0] != '\0') {
            host.Drawbot().Fail(c.failing, 9);
        }
        host.Drawbot().ClearCalls();
        DRAWBOT_PixelLayout layout = -1;
        EXPECT_EQ(AEFX_ControlChoosePixelLayout(suite, supplier, c.pending, &layout), c.err);
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(host.Drawbot().Calls(), c.queries);
    }
}

}  // namespace
