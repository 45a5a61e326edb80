// The stand-in host's Drawbot images: every Drawbot pixel layout read into the same colour, and a
// layout the surface does not support refused.
#include <cstdint>
#include <string>
#include <vector>

#include "HostFixture.h"

namespace {

using lumispan::host::DrawbotCanvas;
using lumispan::host::DrawbotHost;
using lumispan::host::Rgba8;

// Each test gets a fresh 4 by 4 canvas, a context begun on it, and the supplier and surface taken
// from that context's draw reference; TearDown ends the context before the base teardown runs.
class DrawbotHostTest : public HostTest {
protected:
    void SetUp() override {
        context = db().BeginContext(&canvas);
        DRAWBOT_DrawRef draw = db().DrawRefOf(context);
        ASSERT_EQ(db().GetSupplier(draw, &supplier), 0);
        ASSERT_EQ(db().GetSurface(draw, &surface), 0);
    }
    void TearDown() override {
        db().EndContext(context);
        HostTest::TearDown();
    }
    DrawbotHost& db() { return host.Drawbot(); }

    // At 4 by 4 the canvas has room for pixel (2, 1) to receive the drawing while its neighbour
    // (1, 1) must stay untouched.
    DrawbotCanvas canvas{4, 4};
    PF_ContextH context = nullptr;
    DRAWBOT_SupplierRef supplier = nullptr;
    DRAWBOT_SurfaceRef surface = nullptr;
};

TEST_F(DrawbotHostTest, EveryPixelLayoutShowsTheSameColour) {
    struct Case {
        DRAWBOT_PixelLayout layout;
        std::vector<std::uint8_t> pixel;  // one opaque pixel of (200, 100, 50), in the layout's byte order
        Rgba8 shown;
    };
    // Every case holds alpha 255, so premultiplied and straight bytes are the same and only the
    // channel order differs between layouts.
    const Case cases[] = {
        {kDRAWBOT_PixelLayout_24RGB, {200, 100, 50}, {200, 100, 50, 255}},
        {kDRAWBOT_PixelLayout_24BGR, {50, 100, 200}, {200, 100, 50, 255}},
        {kDRAWBOT_PixelLayout_32ARGB_Straight, {255, 200, 100, 50}, {200, 100, 50, 255}},
        {kDRAWBOT_PixelLayout_32BGRA_Straight, {50, 100, 200, 255}, {200, 100, 50, 255}},
        {kDRAWBOT_PixelLayout_32ARGB_Premul, {255, 200, 100, 50}, {200, 100, 50, 255}},
        {kDRAWBOT_PixelLayout_32BGRA_Premul, {50, 100, 200, 255}, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        DRAWBOT_ImageRef image = nullptr;
        // One row of one pixel with 4 row bytes; the 24-bit cases still supply only 3 bytes.
        ASSERT_EQ(db().NewImageFromBuffer(supplier, 1, 1, 4, c.layout, c.pixel.data(), &image), 0);
        const DRAWBOT_PointF32 origin{2, 1};
        ASSERT_EQ(db().DrawImage(surface, image, &origin, 1.0f), 0);
        EXPECT_EQ(canvas.Pixel(2, 1), c.shown);
        // A 1 by 1 image drawn at (2, 1) must leave (1, 1) at its default value.
        EXPECT_EQ(canvas.Pixel(1, 1), Rgba8{});
        // Released inside the loop, so no image outlives its case.
        EXPECT_EQ(db().ReleaseObject(reinterpret_cast<DRAWBOT_ObjectRef>(image)), 0);
    }
}

TEST_F(DrawbotHostTest, LayoutTheSurfaceDoesNotSupportIsRefused) {
    // With these flags the 32-bit ARGB straight layout is unsupported, so creation fails with a
    // bad-parameter error, leaves the image null and records exactly one problem naming layout 2.
    db().SetPixelLayouts(DrawbotHost::PixelLayouts{false, false, true, true});
    const std::uint8_t pixel[4] = {255, 1, 2, 3};
    DRAWBOT_ImageRef image = nullptr;
    EXPECT_EQ(db().NewImageFromBuffer(supplier, 1, 1, 4, kDRAWBOT_PixelLayout_32ARGB_Straight, pixel, &image),
              PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(db().Problems(),
              std::vector<std::string>{"drawbot: NewImageFromBuffer: pixel layout 2 is not supported by this surface"});
    db().ClearProblems();
}

}  // namespace
