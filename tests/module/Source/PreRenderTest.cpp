// Smart pre-render: the input layer checked out with the host's request, and the output's
// rectangles widened to hold the input's.
#include <cstring>

#include "ModuleFixture.h"

namespace {

using lumispan::host::Instance;

// Compares field by field rather than with memcmp.
bool Same(const PF_LRect& a, const PF_LRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// Formats a rectangle for the failure message, e.g. "{0,0,20,20}".
std::string Text(const PF_LRect& r) {
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

TEST_F(ModuleTest, PreRenderRectangles) {
    // One pre-render scenario: the layer size, the host's request and incoming rectangles, an
    // optional checkout failure, and the rectangles expected back.
    struct Row {
        const char* what;
        A_long width, height;       // the input layer
        PF_LRect request;           // the host's output request
        PF_LRect result, maxResult; // the output's rectangles as the host hands them in
        PF_Err checkoutError;
        PF_Err expected;
        PF_LRect expectedResult, expectedMax;
    };
    // The expected values follow the layer-clipped request. In "bounding box of both",
    // {10,10,20,20} within the 100 x 50 layer, joined with the output's {0,0,5,5}, gives
    // {0,0,20,20}, and the maximum becomes the whole layer {0,0,100,50}. A request outside the
    // layer or a 0 x 0 layer adds nothing, so the handed-in rectangles stay.
    const Row rows[] = {
        {"empty output takes the input's", 100, 50, {0, 0, 100, 50}, {}, {}, 0, 0, {0, 0, 100, 50}, {0, 0, 100, 50}},
        {"part of the layer requested", 100, 50, {10, 10, 20, 20}, {}, {}, 0, 0, {10, 10, 20, 20}, {0, 0, 100, 50}},
        {"bounding box of both", 100, 50, {10, 10, 20, 20}, {0, 0, 5, 5}, {0, 0, 5, 5}, 0, 0,
         {0, 0, 20, 20}, {0, 0, 100, 50}},
        {"request outside the layer keeps the output's", 100, 50, {200, 200, 300, 300}, {1, 2, 3, 4},
         {1, 2, 3, 4}, 0, 0, {1, 2, 3, 4}, {0, 0, 100, 50}},
        {"empty layer keeps both", 0, 0, {0, 0, 100, 50}, {1, 2, 3, 4}, {5, 6, 7, 8}, 0, 0,
         {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"failed checkout returns its error, nothing widened", 100, 50, {0, 0, 100, 50}, {}, {},
         PF_Err_OUT_OF_MEMORY, PF_Err_OUT_OF_MEMORY, {}, {}},
    };
    for (const Row& row : rows) {
        Instance instance(*module, row.width, row.height);
        // A zero code lets checkouts succeed.
        instance.FailLayerCheckouts(row.checkoutError);
        PF_PreRenderOutput output{};
        output.result_rect = row.result;
        output.max_result_rect = row.maxResult;
        PF_RenderRequest request{};
        request.rect = row.request;

        EXPECT_EQ(instance.PreRender(request, &output), row.expected) << row.what;
        EXPECT_TRUE(Same(output.result_rect, row.expectedResult)) << row.what << ": " << Text(output.result_rect);
        EXPECT_TRUE(Same(output.max_result_rect, row.expectedMax)) << row.what << ": " << Text(output.max_result_rect);
        // The module sets no flags and hands back no pre-render data in any row.
        EXPECT_EQ(output.flags, 0) << row.what;
        EXPECT_EQ(output.pre_render_data, nullptr) << row.what;
        // The layer is checked out exactly once, also when the checkout fails.
        EXPECT_EQ(instance.LayerCheckouts().size(), 1u) << row.what;
    }
}

// The input layer is parameter 0, checked out under id 0 with the host's request unchanged and
// the command's time.
TEST_F(ModuleTest, PreRenderChecksOutTheInputLayer) {
    Instance instance(*module, 64, 32);
    // Time 90 so the recorded checkout time can be told apart from zero.
    instance.SetCurrentTime(90);
    PF_RenderRequest request{};
    // Every request field is set to a non-zero value, so the memcmp below proves the request is
    // passed on unchanged.
    request.rect = PF_LRect{3, 4, 50, 30};
    request.field = 2;
    request.channel_mask = 0xF;
    request.preserve_rgb_of_zero_alpha = 1;
    PF_PreRenderOutput output{};
    ASSERT_EQ(instance.PreRender(request, &output), PF_Err_NONE);

    ASSERT_EQ(instance.LayerCheckouts().size(), 1u);
    const lumispan::host::LayerCheckout& c = instance.LayerCheckouts()[0];
    const PF_InData in = instance.MakeInData();
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.checkoutId, 0);
    EXPECT_EQ(std::memcmp(&c.request, &request, sizeof(request)), 0);
    EXPECT_EQ(c.whatTime, 90);
    // Step and scale must equal those of the command's own in-data.
    EXPECT_EQ(c.timeStep, in.time_step);
    EXPECT_EQ(c.timeScale, in.time_scale);
}

}  // namespace
