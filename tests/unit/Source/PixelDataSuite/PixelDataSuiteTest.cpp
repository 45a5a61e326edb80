// The scoped "PF Pixel Data Suite": the pixels of each depth, what each error mode does with a
// host refusal, a suite the host does not give, and a release that fails.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AEGPObjects.h"
#include "HostFixture.h"
#include "PixelDataSuite.h"
#include "lumispan_host/World.h"

namespace {

using lumispan::host::Host;
using lumispan::host::World;

const std::vector<std::string> kHeldOnce = {"+PF Pixel Data Suite v1", "-PF Pixel Data Suite v1"};

// One of the three pixel functions, its result as an untyped address.
using Getter = std::function<const void*(const PixelDataSuite&, PF_LayerDef*, PixelDataSuite::ThrowsOnError)>;

const Getter kGet8 = [](const PixelDataSuite& s, PF_LayerDef* l, PixelDataSuite::ThrowsOnError m) {
    return static_cast<const void*>(s.GetPixelData8(l, nullptr, m));
};
const Getter kGet16 = [](const PixelDataSuite& s, PF_LayerDef* l, PixelDataSuite::ThrowsOnError m) {
    return static_cast<const void*>(s.GetPixelData16(l, nullptr, m));
};
const Getter kGetFloat = [](const PixelDataSuite& s, PF_LayerDef* l, PixelDataSuite::ThrowsOnError m) {
    return static_cast<const void*>(s.GetPixelDataFloat(l, nullptr, m));
};

class PixelDataSuiteTest : public HostTest {
protected:
    PF_InData in = host.MakeInData();
};

TEST_F(PixelDataSuiteTest, EachDepthGivesTheWorldsPixelsAndTheSuiteIsHeldOnce) {
    const struct {
        int depth;
        Getter get;
    } rows[] = {{8, kGet8}, {16, kGet16}, {32, kGetFloat}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.depth);
        host.Suites().ClearLog();
        World world(row.depth, 5, 3, 2);
        {
            const PixelDataSuite suite(&in);
            EXPECT_EQ(row.get(suite, world.Def(), PixelDataSuite::ThrowsOnError_Throw), world.Def()->data);
            EXPECT_EQ(row.get(suite, world.Def(), PixelDataSuite::ThrowsOnError_ReturnNull), world.Def()->data);
        }
        EXPECT_EQ(host.Suites().Log(), kHeldOnce);
    }
}

struct RefusalRow {
    const char* what;
    int worldDepth;
    PF_Err injected;  // what the host's pixel calls fail with, besides a world of the wrong depth
    Getter get;
    A_long mode;
    PF_Err thrown;  // PF_Err_NONE: null comes back
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.what; }

class PixelDataRefusal : public PixelDataSuiteTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(PixelDataRefusal, ThrowsTheHostsCodeOrGivesNull) {
    const RefusalRow& row = GetParam();
    World world(row.worldDepth, 4, 2);
    host.FailPixelData(row.injected);
    const PixelDataSuite suite(&in);
    const auto mode = static_cast<PixelDataSuite::ThrowsOnError>(row.mode);
    if (row.thrown == PF_Err_NONE) {
        EXPECT_EQ(row.get(suite, world.Def(), mode), nullptr);
        return;
    }
    try {
        row.get(suite, world.Def(), mode);
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetErr(), row.thrown);
        EXPECT_STREQ(e.what(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PixelDataRefusal,
    ::testing::Values(
        RefusalRow{"8-bit of a float world, throwing", 32, PF_Err_NONE, kGet8, 0, PF_Err_BAD_CALLBACK_PARAM},
        RefusalRow{"8-bit of a float world, null", 32, PF_Err_NONE, kGet8, 1, PF_Err_NONE},
        RefusalRow{"16-bit of an 8-bit world, throwing", 8, PF_Err_NONE, kGet16, 0, PF_Err_BAD_CALLBACK_PARAM},
        RefusalRow{"float of a 16-bit world, any other mode is null", 16, PF_Err_NONE, kGetFloat, 7, PF_Err_NONE},
        RefusalRow{"16-bit, host error, throwing", 16, PF_Err_INVALID_INDEX, kGet16, 0, PF_Err_INVALID_INDEX},
        RefusalRow{"float, host error, null", 32, PF_Err_INVALID_INDEX, kGetFloat, 1, PF_Err_NONE},
        RefusalRow{"8-bit, host error, throwing", 8, PF_Err_OUT_OF_MEMORY, kGet8, 0, PF_Err_OUT_OF_MEMORY}));

// Without a suite the bare PF_ErrEnum value 516 comes out (no int handler takes it) and nothing
// stays held; a suite given as null is given back.
TEST_F(PixelDataSuiteTest, NoSuiteThrowsTheBareErrEnumAndHoldsNothing) {
    const struct {
        const char* what;
        std::function<void(Host&)> arrange;
        std::vector<std::string> log;
    } rows[] = {
        {"given as null", [](Host& h) { h.Suites().Add(kPFPixelDataSuite, kPFPixelDataSuiteVersion1, nullptr); },
         kHeldOnce},
        {"refused", [](Host& h) { h.Suites().Refuse(kPFPixelDataSuite); }, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        host.Suites().ClearLog();
        row.arrange(host);
        try {
            PixelDataSuite suite(&in);
            ADD_FAILURE() << "no throw";
        } catch (int) {
            ADD_FAILURE() << "threw an int";
        } catch (PF_ErrEnum e) {
            EXPECT_EQ(e, PF_ErrEnum_BAD_CALLBACK_PARAM);
        }
        EXPECT_EQ(host.Suites().Log(), row.log);
    }
}

// The destructor lets nothing out, not even a release that throws.
SPErr ReleaseThenThrow(const char* name, int32_t version) {
    Host::Current().BasicSuite()->ReleaseSuite(name, version);
    throw PF_ErrEnum_INTERNAL_STRUCT_DAMAGED;
}

TEST_F(PixelDataSuiteTest, AReleaseThatThrowsStaysInTheDestructor) {
    SPBasicSuite basic = *host.BasicSuite();
    basic.ReleaseSuite = ReleaseThenThrow;
    in.pica_basicP = &basic;
    EXPECT_NO_THROW({ PixelDataSuite suite(&in); });
    EXPECT_EQ(host.Suites().Log(), kHeldOnce);
}

}  // namespace
