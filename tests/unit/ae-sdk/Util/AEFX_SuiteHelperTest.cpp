/*
 * Tests the suite helpers against the fixture's host. They must acquire and release a suite with
 * the same name and version. Failures fill return_msg and set the flag that asks the host to
 * display it. AEFX_AcquireDrawbotSuites fetches its suites in turn and stops at the first one
 * refused.
 */
#include "AEFX_SuiteHelper.h"

#include <string>

#include "HostFixture.h"

namespace {

class SuiteHelperTest : public HostTest {
protected:
    PF_InData in = host.MakeInData();
    // out starts zeroed, so return_msg and out_flags hold only what the call wrote.
    PF_OutData out{};
};

TEST_F(SuiteHelperTest, AcquireAndReleaseBalance) {
    PF_HandleSuite1* suite = nullptr;
    EXPECT_EQ(AEFX_AcquireSuite(&in, &out, kPFHandleSuite, 2, nullptr, reinterpret_cast<void**>(&suite)), 0);
    EXPECT_NE(suite, nullptr);
    EXPECT_EQ(AEFX_ReleaseSuite(&in, &out, kPFHandleSuite, 2, nullptr), 0);
    // A call that succeeds asks for no message to be displayed.
    EXPECT_EQ(out.out_flags, 0);
}

TEST_F(SuiteHelperTest, MissingSuiteWritesDefaultOrGivenText) {
    struct Row {
        const char* text;
        const char* expected;
    };
    // A null text gives the default message, and a text that is passed in is used as it stands.
    for (const Row& row : {Row{nullptr, "Not able to acquire AEFX Suite."}, Row{"Couldn't load suite.", "Couldn't load suite."}}) {
        PF_OutData o{};
        void* suite = nullptr;
        EXPECT_EQ(AEFX_AcquireSuite(&in, &o, "No Such Suite", 1, row.text, &suite), PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(suite, nullptr);
        EXPECT_STREQ(o.return_msg, row.expected);
        EXPECT_EQ(o.out_flags, PF_OutFlag_DISPLAY_ERROR_MESSAGE);
    }
}

TEST_F(SuiteHelperTest, NoBasicSuite) {
    in.pica_basicP = nullptr;
    // The seeded value shows that a failure with no basic suite leaves the out pointer unwritten.
    void* suite = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(AEFX_AcquireSuite(&in, &out, kPFHandleSuite, 2, nullptr, &suite), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(suite, reinterpret_cast<void*>(0x1234));
    PF_OutData o{};
    EXPECT_EQ(AEFX_ReleaseSuite(&in, &o, kPFHandleSuite, 2, nullptr), PF_Err_BAD_CALLBACK_PARAM);
    // Release has its own default text, different from acquire's.
    EXPECT_STREQ(o.return_msg, "Not able to release AEFX Suite.");
}

TEST_F(SuiteHelperTest, DrawbotSuitesNullRecord) {
    // A null record is refused with its own error, before any suite is asked for.
    EXPECT_EQ(AEFX_AcquireDrawbotSuites(&in, &out, nullptr), PF_Err_UNRECOGNIZED_PARAM_TYPE);
    EXPECT_STREQ(out.return_msg, "NULL suite pointer passed to AEFX_AcquireDrawbotSuites");
    EXPECT_EQ(out.out_flags, PF_OutFlag_DISPLAY_ERROR_MESSAGE);
}

TEST_F(SuiteHelperTest, DrawbotSuitesStopAtTheMissingSurfaceSuite) {
    // The draw and supplier suites come before the surface suite and stay set once it is refused,
    // while the path suite is never asked for.
    host.Suites().Refuse(kDRAWBOT_SurfaceSuite, 2);
    DRAWBOT_Suites suites{};
    EXPECT_EQ(AEFX_AcquireDrawbotSuites(&in, &out, &suites), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_NE(suites.drawbot_suiteP, nullptr);
    EXPECT_NE(suites.supplier_suiteP, nullptr);
    EXPECT_EQ(suites.surface_suiteP, nullptr);
    EXPECT_EQ(suites.path_suiteP, nullptr);
    EXPECT_EQ(host.Suites().AcquireCount(kDRAWBOT_PathSuite, 1), 0);
    EXPECT_STREQ(out.return_msg, "Not able to acquire AEFX Suite.");
    // The caller gives back what it got.
    host.Suites().Release(kDRAWBOT_DrawSuite, 1);
    host.Suites().Release(kDRAWBOT_SupplierSuite, 1);
}

}  // namespace
