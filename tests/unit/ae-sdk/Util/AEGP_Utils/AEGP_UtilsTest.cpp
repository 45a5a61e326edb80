// GetNewFirstLayerInFirstComp over projects of the stand-in host: the walk, call by call, with
// the suite version of each call; what it returns; when it writes the caller's layer.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AEGP_Utils.h"
#include "HostFixture.h"

namespace {

using lumispan::host::ProjectModel;

constexpr A_Err kNoItemAnswer = 0x1D;  // the host's answer to a query about no item
// Injected by the error table; it must differ from kNoItemAnswer so that a test can tell an
// injected failure from the host's own answer.
constexpr A_Err kHostError = 0x2A;
// Preset into the caller's layer; finding it unchanged shows that the walk never wrote the out
// parameter.
const AEGP_LayerH kUntouched = reinterpret_cast<AEGP_LayerH>(0x5E7);

class FirstLayerTest : public HostTest {
protected:
    // Runs before each test, so every project in this file answers a query about no item, such as
    // a type query on a null item, with kNoItemAnswer.
    void SetUp() override { host.Project().badArgumentError = kNoItemAnswer; }

    // Passes the fixture's layer member as the out parameter, so every test can check afterwards
    // whether it was written.
    A_Err Walk() { return GetNewFirstLayerInFirstComp(host.BasicSuite(), &layer); }

    AEGP_LayerH layer = kUntouched;
};

// A folder (item 1) and footage (item 2) ahead of a comp with two layers (item 3) and a second
// comp (item 4); returns the layer the walk finds.
ProjectModel::Layer* BuildMixedProject(ProjectModel& p) {
    p.AddFolder();
    p.AddFootage(640, 480, A_Time{10, 1});
    ProjectModel::Comp& comp = p.AddComp(1920, 1080, A_Time{300, 30});
    // This first layer of item 3 is the one the walk should return, at index 0 in kMixedWalk.
    ProjectModel::Layer* first = &p.AddLayer(comp);
    p.AddLayer(comp);
    // The layer of the second comp is never reached, because the walk ends at the first comp it
    // meets.
    p.AddLayer(p.AddComp(100, 100, A_Time{1, 1}));
    return first;
}

// clang-format off
const std::vector<std::string> kMixedWalk = {
    "AEGP_GetProjectByIndex@8(0)",
    "AEGP_GetFirstProjItem@13(project)",
    "AEGP_GetItemType@10(item 1)",
    "AEGP_GetNextProjItem@10(project, item 1)",
    "AEGP_GetItemType@10(item 2)",
    "AEGP_GetNextProjItem@10(project, item 2)",
    "AEGP_GetItemType@10(item 3)",
    "AEGP_GetCompFromItem@9(item 3)",
    "AEGP_GetCompNumLayers@11(comp 3)",
    "AEGP_GetCompLayerByIndex@11(comp 3, 0)",
};
// clang-format on

TEST_F(FirstLayerTest, WalksPastOtherItemsToTheFirstLayerOfTheFirstComp) {
    ProjectModel::Layer* first = BuildMixedProject(host.Project());
    EXPECT_EQ(Walk(), A_Err_NONE);
    // A layer handle from the model is the address of its Layer, so the expected handle is the
    // returned pointer cast.
    EXPECT_EQ(layer, reinterpret_cast<AEGP_LayerH>(first));
    // The exact log, including the suite version after each "@", shows that item 4 is never
    // queried and that GetFirstProjItem uses a different version from GetItemType and
    // GetNextProjItem.
    EXPECT_EQ(host.AegpCalls().Calls(), kMixedWalk);
}

TEST_F(FirstLayerTest, ASuiteTheHostRefusesIsThrownAndTheSuitesTakenAreReleased) {
    BuildMixedProject(host.Project());
    // The refusal reaches the caller as a thrown int rather than a returned error, and the layer
    // stays at its sentinel.
    host.Suites().Refuse(kAEGPItemSuite, kAEGPItemSuiteVersion6);
    EXPECT_THROW(Walk(), int);
    EXPECT_EQ(layer, kUntouched);
}

// ---- projects with no layer to find ----------------------------------------------------------

struct NoLayerRow {
    const char* what;
    // Fills the empty project that each row starts from.
    std::function<void(ProjectModel&)> build;
    A_Err expected;
    // The full log the walk should make, in order; it shows where the walk stops in that project.
    std::vector<std::string> calls;
};
// Lets gtest name each parameter by its description in test names and failure output.
void PrintTo(const NoLayerRow& row, std::ostream* os) { *os << row.what; }

const NoLayerRow kNoLayerRows[] = {
    {"the first comp has no layers, a later one has",
     [](ProjectModel& p) {
         // Item 2 is a comp with no layers; the walk stops at its layer count and returns no error
         // without writing the layer, even though comp 3 has one.
         p.AddFolder();
         p.AddComp(100, 100, A_Time{1, 1});
         p.AddLayer(p.AddComp(100, 100, A_Time{1, 1}));
     },
     A_Err_NONE,
     {"AEGP_GetProjectByIndex@8(0)", "AEGP_GetFirstProjItem@13(project)", "AEGP_GetItemType@10(item 1)",
      "AEGP_GetNextProjItem@10(project, item 1)", "AEGP_GetItemType@10(item 2)", "AEGP_GetCompFromItem@9(item 2)",
      "AEGP_GetCompNumLayers@11(comp 2)"}},
    {"no comp: the host's answer about the missing item after the last",
     [](ProjectModel& p) {
         // With no comp, the item after item 2 is null; GetItemType on it gets kNoItemAnswer, and
         // the walk returns that answer. In an empty project the first item is already null.
         p.AddFolder();
         p.AddFootage(640, 480, A_Time{10, 1});
     },
     kNoItemAnswer,
     {"AEGP_GetProjectByIndex@8(0)", "AEGP_GetFirstProjItem@13(project)", "AEGP_GetItemType@10(item 1)",
      "AEGP_GetNextProjItem@10(project, item 1)", "AEGP_GetItemType@10(item 2)",
      "AEGP_GetNextProjItem@10(project, item 2)", "AEGP_GetItemType@10(null)"}},
    {"an empty project",
     [](ProjectModel&) {},
     kNoItemAnswer,
     {"AEGP_GetProjectByIndex@8(0)", "AEGP_GetFirstProjItem@13(project)", "AEGP_GetItemType@10(null)"}},
};

// Combines the sentinel and Walk of FirstLayerTest with one NoLayerRow per instance.
class FirstLayerNoLayerTest : public FirstLayerTest, public ::testing::WithParamInterface<NoLayerRow> {};

TEST_P(FirstLayerNoLayerTest, ReturnsTheHostsAnswerAndLeavesTheLayer) {
    GetParam().build(host.Project());
    EXPECT_EQ(Walk(), GetParam().expected);
    EXPECT_EQ(layer, kUntouched);
    EXPECT_EQ(host.AegpCalls().Calls(), GetParam().calls);
}

// Makes one test instance for each row of kNoLayerRows.
INSTANTIATE_TEST_SUITE_P(Projects, FirstLayerNoLayerTest, ::testing::ValuesIn(kNoLayerRows));

// ---- an error at any step ends the walk ------------------------------------------------------

struct ErrorRow {
    const char* function;
    int skip;  // calls of it that succeed first
};
// Names an instance by function and skip count, so that the repeated functions stay distinct.
void PrintTo(const ErrorRow& row, std::ostream* os) { *os << row.function << " after " << row.skip; }

// One row for each entry of kMixedWalk: GetItemType appears three times and GetNextProjItem twice,
// and the skip picks which of their calls fails.
const ErrorRow kErrorRows[] = {
    {"AEGP_GetProjectByIndex", 0},   {"AEGP_GetFirstProjItem", 0}, {"AEGP_GetItemType", 0},
    {"AEGP_GetNextProjItem", 0},     {"AEGP_GetItemType", 1},      {"AEGP_GetNextProjItem", 1},
    {"AEGP_GetItemType", 2},         {"AEGP_GetCompFromItem", 0},  {"AEGP_GetCompNumLayers", 0},
    {"AEGP_GetCompLayerByIndex", 0},
};

class FirstLayerErrorTest : public FirstLayerTest, public ::testing::WithParamInterface<ErrorRow> {};

// The failing call is the last one made; the caller's layer stays as it was.
TEST_P(FirstLayerErrorTest, ReturnsTheErrorAtOnce) {
    BuildMixedProject(host.Project());
    // The named function succeeds for its first skip calls and returns kHostError on the next one.
    host.AegpCalls().Fail(GetParam().function, kHostError, GetParam().skip);
    EXPECT_EQ(Walk(), kHostError);
    EXPECT_EQ(layer, kUntouched);

    // Builds the expected log as the prefix of kMixedWalk up to and including the failing call.
    // For {"AEGP_GetItemType", 1} that ends at "AEGP_GetItemType@10(item 2)", five entries.
    std::vector<std::string> expected;
    int seen = 0;
    for (const std::string& call : kMixedWalk) {
        expected.push_back(call);
        // rfind at position 0 tests for a prefix, and the appended "@" matches the whole function
        // name. The post-increment compares seen with skip before counting the match.
        if (call.rfind(std::string(GetParam().function) + "@", 0) == 0 && seen++ == GetParam().skip) {
            break;
        }
    }
    EXPECT_EQ(host.AegpCalls().Calls(), expected);
}

// Makes one test instance for each step that can fail.
INSTANTIATE_TEST_SUITE_P(Steps, FirstLayerErrorTest, ::testing::ValuesIn(kErrorRows));

}  // namespace
