// About and the global commands of one load of the module.
#include <cstring>

#include "ModuleFixture.h"

#ifndef _WIN32
#include "appkit_egl/Record.h"
#endif

namespace {

// The version and the two flag words GLOBAL_SETUP must write. FailedGlobalSetupHasWrittenTheWords
// checks the same three on every failure path, so a change to them is made once, here.
constexpr A_u_long kVersion = 0x80600;
constexpr PF_OutFlags kOutFlags = 0x2008450;
constexpr PF_OutFlags2 kOutFlags2 = 0x8801406;

TEST_F(ModuleTest, AboutText) {
    // ABOUT writes its text into return_msg and sets no out flags.
    ASSERT_EQ(module->Command(PF_Cmd_ABOUT), PF_Err_NONE);
    EXPECT_EQ(ReturnMessage(module->LastOut()), "Lumispan v1.0\rCopyright 2026 Orvane.");
    EXPECT_EQ(module->LastOut().out_flags, 0);
}

TEST_F(ModuleTest, AboutWithoutTheANSISuiteFailsWith516) {
    // With the ANSI suite refused, ABOUT fails with PF_Err_BAD_CALLBACK_PARAM and leaves
    // return_msg empty and the flags zero.
    host.Suites().Refuse(kPFANSISuite);
    EXPECT_EQ(module->Command(PF_Cmd_ABOUT), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(ReturnMessage(module->LastOut()), "");
    EXPECT_EQ(module->LastOut().out_flags, 0);
}

TEST_F(ModuleTest, GlobalSetupReportsTheWordsAndRegisters) {
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    const PF_OutData& out = module->LastOut();
    EXPECT_EQ(out.my_version, kVersion);
    EXPECT_EQ(out.out_flags, kOutFlags);
    EXPECT_EQ(out.out_flags2, kOutFlags2);

    // The global data is a 4-byte handle holding the plug-in ID that registration returned. memcpy
    // reads it without relying on the handle's alignment.
    PF_Handle global = module->GlobalData();
    ASSERT_NE(global, nullptr);
    ASSERT_EQ(host.AegpUtility().registeredNames, std::vector<std::string>{"Lumispan"});
    std::vector<unsigned char> bytes = host.Handles().Bytes(global);
    ASSERT_EQ(bytes.size(), 4u);
    AEGP_PluginID id = 0;
    std::memcpy(&id, bytes.data(), 4);
    EXPECT_EQ(id, host.AegpUtility().registeredIds.at(0));

    // Set-down must dispose the global handle, which IsLive then reports gone.
    EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
    EXPECT_FALSE(host.Handles().IsLive(global));
}

TEST_F(ModuleTest, GlobalSetupInPremiereDoesNotRegister) {
    // Under Premiere the global data is still made, but no name is registered and version 7 of the
    // AEGP Utility Suite is never acquired.
    host.applId = PF_APPL_ID_PREMIERE;
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    EXPECT_NE(module->GlobalData(), nullptr);
    EXPECT_TRUE(host.AegpUtility().registeredNames.empty());
    EXPECT_EQ(host.Suites().AcquireCount(kAEGPUtilitySuite, 7), 0);
    EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
}

// A set-up that fails, in the renderer's set-up or after it, has the words written all the same,
// and leaves no global data.
TEST_F(ModuleTest, FailedGlobalSetupHasWrittenTheWords) {
    struct Row {
        const char* what;
        void (*inject)(lumispan::host::Host&);
        PF_Err expected;
    };
    const Row rows[] = {
#ifndef _WIN32
        {"no plug-in-wide context", [](lumispan::host::Host&) { appkit_egl::FailNextContextCreation(); },
         PF_Err_OUT_OF_MEMORY},
#endif
        {"registration refused", [](lumispan::host::Host& h) { h.AegpUtility().registerError = 0x2A; }, 0x2A},
        {"no AEGP Utility Suite", [](lumispan::host::Host& h) { h.Suites().Refuse(kAEGPUtilitySuite); },
         PF_Err_BAD_CALLBACK_PARAM},
        {"no handle", [](lumispan::host::Host& h) { h.Handles().FailAllocations(1); },
         PF_Err_INTERNAL_STRUCT_DAMAGED},
    };
    // Each row injects one failure before GLOBAL_SETUP. The words must still be written, and no
    // global handle or other live handle may be left behind.
    for (const Row& row : rows) {
        row.inject(host);
        EXPECT_EQ(module->GlobalSetup(), row.expected) << row.what;
        const PF_OutData& out = module->LastOut();
        EXPECT_EQ(out.my_version, kVersion) << row.what;
        EXPECT_EQ(out.out_flags, kOutFlags) << row.what;
        EXPECT_EQ(out.out_flags2, kOutFlags2) << row.what;
        EXPECT_EQ(module->GlobalData(), nullptr) << row.what;
        EXPECT_EQ(host.Handles().LiveCount(), 0u) << row.what;
        // The registration error and the suite refusal stay in force until undone here, so the
        // next row meets only its own failure.
        host.AegpUtility().registerError = A_Err_NONE;
        host.Suites().Refuse(kAEGPUtilitySuite, -1, false);
    }
}

TEST_F(ModuleTest, GlobalSetdownDisposesLeftoverSequenceData) {
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    lumispan::host::Instance instance(*module);
    ASSERT_EQ(instance.SequenceSetup(), PF_Err_NONE);
    // The handle is taken out of the instance, so only GlobalSetdown can free it. LiveCount of 0
    // afterwards proves that it did.
    PF_Handle leftover = instance.ReleaseSequenceData();
    ASSERT_NE(leftover, nullptr);

    EXPECT_EQ(module->GlobalSetdown(leftover), PF_Err_NONE);
    EXPECT_FALSE(host.Handles().IsLive(leftover));
    EXPECT_EQ(module->LastOut().sequence_data, nullptr);
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

}  // namespace
