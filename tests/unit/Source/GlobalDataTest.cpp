// The global data: made and registered at global set-up, read through GetGlobalData, disposed at
// global set-down; nothing survives a set-up that fails.
#include "GlobalData.h"

#include "HostFixture.h"

namespace {

// in_data comes from the host fixture and out_data starts zeroed, so no test begins with a global
// handle.
class GlobalDataTest : public HostTest {
protected:
    PF_InData in_data = host.MakeInData();
    PF_OutData out_data{};
};

TEST_F(GlobalDataTest, RegistersWithAEGPAndKeepsTheIdInA4ByteHandle) {
    ASSERT_EQ(SetupGlobalData(&in_data, &out_data), PF_Err_NONE);
    ASSERT_NE(out_data.global_data, nullptr);
    // The handle holds exactly the 4-byte AEGP_PluginID. A lock count of 0 shows that set-up
    // unlocked it before returning.
    EXPECT_EQ(host.Handles().Size(out_data.global_data), 4u);
    EXPECT_EQ(host.Handles().LockCount(out_data.global_data), 0);
    ASSERT_EQ(host.AegpUtility().registeredNames, std::vector<std::string>{"Lumispan"});

    // GetGlobalData reads the handle from in_data, so it is copied across as the host would pass
    // it back.
    in_data.global_data = out_data.global_data;
    AEGP_PluginID* id = GetGlobalData(&in_data);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(*id, host.AegpUtility().registeredIds.at(0));

    EXPECT_EQ(SetdownGlobalData(&in_data), PF_Err_NONE);
    EXPECT_FALSE(host.Handles().IsLive(in_data.global_data));
}

TEST_F(GlobalDataTest, PremiereKeepsTheHandleWithoutRegistering) {
    in_data.appl_id = PF_APPL_ID_PREMIERE;
    ASSERT_EQ(SetupGlobalData(&in_data, &out_data), PF_Err_NONE);
    EXPECT_NE(out_data.global_data, nullptr);
    EXPECT_TRUE(host.AegpUtility().registeredNames.empty());
    // On the Premiere path the utility suite is never acquired, not just left unused.
    EXPECT_EQ(host.Suites().AcquireCount(kAEGPUtilitySuite, 7), 0);
    in_data.global_data = out_data.global_data;
    EXPECT_EQ(SetdownGlobalData(&in_data), PF_Err_NONE);
}

TEST_F(GlobalDataTest, GetGlobalDataWithoutHandleIsNull) { EXPECT_EQ(GetGlobalData(&in_data), nullptr); }

TEST_F(GlobalDataTest, SetdownWithoutHandleDoesNothing) {
    EXPECT_EQ(SetdownGlobalData(&in_data), PF_Err_NONE);
    // An empty suite log shows that set-down acquired no suite when there was no handle.
    EXPECT_TRUE(host.Suites().Log().empty());
}

// Each failure leaves no global data and no handle behind.
TEST_F(GlobalDataTest, FailedSetupLeavesNothing) {
    struct Row {
        const char* what;
        void (*inject)(lumispan::host::Host&);
        PF_Err expected;
    };
    // The expected errors differ by row. A failed allocation gives PF_Err_INTERNAL_STRUCT_DAMAGED,
    // a failed lock still returns PF_Err_NONE, and a refused registration passes 0x2A through
    // unchanged.
    const Row rows[] = {
        {"no handle", [](lumispan::host::Host& h) { h.Handles().FailAllocations(1); },
         PF_Err_INTERNAL_STRUCT_DAMAGED},
        {"lock without memory", [](lumispan::host::Host& h) { h.Handles().FailLocksOfNext(1); }, PF_Err_NONE},
        {"registration refused", [](lumispan::host::Host& h) { h.AegpUtility().registerError = 0x2A; }, 0x2A},
    };
    for (const Row& row : rows) {
        row.inject(host);
        PF_OutData out{};
        EXPECT_EQ(SetupGlobalData(&in_data, &out), row.expected) << row.what;
        EXPECT_EQ(out.global_data, nullptr) << row.what;
        EXPECT_EQ(host.Handles().LiveCount(), 0u) << row.what;
        // The register error is cleared so that the next row fails only through its own injection.
        host.AegpUtility().registerError = A_Err_NONE;
    }
}

TEST_F(GlobalDataTest, MissingSuitesThrow516AndLeaveNothing) {
    // Each suite is refused in turn. Set-up then throws an int instead of returning an error.
    for (const char* suite : {kPFHandleSuite, kAEGPUtilitySuite}) {
        host.Suites().Refuse(suite);
        PF_OutData out{};
        try {
            SetupGlobalData(&in_data, &out);
            ADD_FAILURE() << suite << ": no throw";
        } catch (int err) {
            EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM) << suite;
        }
        EXPECT_EQ(out.global_data, nullptr) << suite;
        EXPECT_EQ(host.Handles().LiveCount(), 0u) << suite;
        host.Suites().Refuse(suite, -1, false);
    }
}

}  // namespace
