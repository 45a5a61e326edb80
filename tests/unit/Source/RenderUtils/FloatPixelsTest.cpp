#include "HostFixture.h"
#include "RenderUtils.h"
#include "lumispan_host/World.h"

namespace {

// "PF Pixel Data Suite" that the host refuses, or hands back as nothing: the render is told 516 as
// a value of the error enumeration, and every acquisition the host counted is given back.
TEST_F(HostTest, FloatPixelsWithoutThePixelDataSuite) {
    struct Row {
        const char* name;
        void (*prepare)(lumispan::host::Host&);
    };
    const Row rows[] = {
        {"refused", [](lumispan::host::Host& h) { h.Suites().Refuse(kPFPixelDataSuite); }},
        {"given as null", [](lumispan::host::Host& h) { h.Suites().Add(kPFPixelDataSuite, 1, nullptr); }},
    };
    for (const Row& row : rows) {
        row.prepare(host);
        PF_InData in_data = host.MakeInData();
        lumispan::host::World world(32, 4, 4);
        PF_PixelFloat* pixels = nullptr;
        try {
            GetFloatPixels(&in_data, world.Def(), &pixels);
            ADD_FAILURE() << row.name << ": no throw";
        } catch (PF_ErrEnum err) {
            EXPECT_EQ(err, PF_ErrEnum_BAD_CALLBACK_PARAM) << row.name;
        }
        EXPECT_EQ(pixels, nullptr) << row.name;
        host.Suites().Refuse(kPFPixelDataSuite, -1, false);
    }
}

}  // namespace
