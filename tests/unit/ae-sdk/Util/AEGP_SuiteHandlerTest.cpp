/*
 * Checks AEGP_SuiteHandler against the host fixture's suite log. Each accessor acquires its suite
 * on first use and returns the cached pointer after that. The destructor releases what was
 * acquired, once, and releases nothing if no accessor ran. A null basic suite throws
 * PF_Err_BAD_CALLBACK_PARAM as an int from the constructor, and so does a suite the host refuses,
 * from its accessor; suites acquired before the refused one are still released. The last test
 * compares the handler's slot table of suite names and versions with a fixed list.
 */
#include "AEGP_SuiteHandler.h"

#include "HostFixture.h"

namespace {

using SuiteHandlerTest = HostTest;

// The inner scope bounds the handler's lifetime, so the counts can be read both while it holds the
// suite and after its destructor has run.
TEST_F(SuiteHandlerTest, AcquiresOnceAndReleasesOnce) {
    {
        AEGP_SuiteHandler suites(host.BasicSuite());
        PF_HandleSuite1* first = suites.HandleSuite1();
        PF_HandleSuite1* second = suites.HandleSuite1();
        EXPECT_EQ(first, second);
        // One acquire after two accessor calls shows that the second call returned the cached
        // pointer without asking the host again.
        EXPECT_EQ(host.Suites().AcquireCount(kPFHandleSuite, 2), 1);
        EXPECT_EQ(host.Suites().ReleaseCount(kPFHandleSuite, 2), 0);
    }
    EXPECT_EQ(host.Suites().ReleaseCount(kPFHandleSuite, 2), 1);
}

TEST_F(SuiteHandlerTest, UnusedHandlerReleasesNothing) {
    { AEGP_SuiteHandler suites(host.BasicSuite()); }
    // An empty log means that constructing and destroying a handler with no accessor call makes no
    // acquire or release at all.
    EXPECT_TRUE(host.Suites().Log().empty());
}

TEST_F(SuiteHandlerTest, NullBasicSuiteThrows516) {
    try {
        AEGP_SuiteHandler suites(nullptr);
        FAIL() << "no throw";
    } catch (int err) {
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
    }
}

TEST_F(SuiteHandlerTest, MissingSuiteThrows516AndEarlierSuitesAreReleased) {
    host.Suites().Refuse(kPFANSISuite);
    try {
        AEGP_SuiteHandler suites(host.BasicSuite());
        suites.HandleSuite1();
        suites.UtilitySuite3();
        // The object is fully built when this accessor throws, so its destructor runs during
        // unwinding; that is what releases the two suites taken before.
        suites.ANSICallbacksSuite1();
        FAIL() << "no throw";
    } catch (int err) {
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
    }
    EXPECT_EQ(host.Suites().ReleaseCount(kPFHandleSuite, 2), 1);
    EXPECT_EQ(host.Suites().ReleaseCount(kAEGPUtilitySuite, 7), 1);
    // The refused suite was never acquired, so nothing of it may be released.
    EXPECT_EQ(host.Suites().ReleaseCount(kPFANSISuite, 1), 0);
}

// Every accessor asks for the name and version of the table, whatever digit its name carries.
TEST_F(SuiteHandlerTest, AccessorNamesAndVersions) {
    struct Row {
        const char* name;
        int version;
    };
    const Row expected[] = {
        {"AEGP Proj Suite", 8},     {"AEGP Item Suite", 10},           {"AEGP Item Suite", 13},
        {"AEGP Comp Suite", 9},     {"AEGP Layer Suite", 11},          {"AEGP Layer Suite", 14},
        {"AEGP PF Interface Suite", 1}, {"AEGP Effect Suite", 2},      {"AEGP Stream Suite", 7},
        {"AEGP Stream Suite", 9},   {"AEGP Stream Suite", 10},         {"AEGP Dynamic Stream Suite", 2},
        {"AEGP Utility Suite", 7},  {"AEGP Utility Suite", 11},        {"AEGP Memory Suite", 1},
        {"PF Handle Suite", 2},     {"PF ANSI Suite", 1},              {"PF iterateFloat Suite", 1},
        {"PF Param Utils Suite", 3},
    };
    // Asserting the count first keeps the loop from indexing past the expected table if the slot
    // count changes.
    ASSERT_EQ(std::size(expected), static_cast<size_t>(AEGP_SuiteHandler::kSlotCount));
    for (int slot = 0; slot < AEGP_SuiteHandler::kSlotCount; ++slot) {
        EXPECT_STREQ(AEGP_SuiteHandler::kSuiteNames[slot].name, expected[slot].name) << "slot " << slot;
        EXPECT_EQ(AEGP_SuiteHandler::kSuiteNames[slot].version, expected[slot].version) << "slot " << slot;
    }
}

}  // namespace
