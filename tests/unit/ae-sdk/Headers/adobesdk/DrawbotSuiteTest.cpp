// The Drawbot holders against the stand-in host's supplier suite: one creating call and one release
// per holder, failures as DRAWBOT_Exception with the host's code, Reset, and a release that fails.
#include <functional>
#include <string>
#include <vector>

#include "DrawbotSuite.h"
#include "DrawbotSupplierFixture.h"

namespace {

class HolderTest : public DrawbotSupplierTest {
protected:
    std::vector<std::string> Calls() { return host.Drawbot().Calls(); }

    const DRAWBOT_ColorRGBA red{1.0f, 0.0f, 0.0f, 1.0f};
};

struct HolderCase {
    const char* what;
    const char* newCall;  // the creating call's published name
    std::function<void(DRAWBOT_SupplierSuite1*, DRAWBOT_SupplierRef, const DRAWBOT_ColorRGBA*)> make;
};

const HolderCase kHolders[] = {
    {"brush", "NewBrush", [](auto* s, auto sup, auto* c) { DRAWBOT_BrushP brush(s, sup, c); }},
    {"pen", "NewPen", [](auto* s, auto sup, auto* c) { DRAWBOT_PenP pen(s, sup, c, 2.0f); }},
    {"path", "NewPath", [](auto* s, auto sup, auto*) { DRAWBOT_PathP path(s, sup); }},
};

TEST_F(HolderTest, ConstructedAndDestroyedMakesOneCreateAndOneRelease) {
    const std::vector<std::string> expected[] = {
        {"NewBrush 1 0 0 1 -> brush1", "ReleaseObject brush1"},
        {"NewPen 1 0 0 1 2 -> pen2", "ReleaseObject pen2"},
        {"NewPath -> path3", "ReleaseObject path3"},
    };
    for (std::size_t i = 0; i < std::size(kHolders); ++i) {
        SCOPED_TRACE(kHolders[i].what);
        host.Drawbot().ClearCalls();
        kHolders[i].make(suite, supplier, &red);
        EXPECT_EQ(Calls(), expected[i]);
        EXPECT_EQ(host.Drawbot().LiveObjects(), 0);
    }
}

TEST_F(HolderTest, CreationFailureThrowsTheHostsCodeAndReleasesNothing) {
    for (const HolderCase& c : kHolders) {
        SCOPED_TRACE(c.what);
        host.Drawbot().ClearCalls();
        host.Drawbot().Fail(c.newCall, 7);
        try {
            c.make(suite, supplier, &red);
            ADD_FAILURE() << "no exception";
        } catch (const DRAWBOT_Exception& e) {
            EXPECT_EQ(e.mErr, 7);
        }
        ASSERT_EQ(Calls().size(), 1u);
        EXPECT_EQ(Calls()[0].substr(0, std::string(c.newCall).size()), c.newCall);
        EXPECT_NE(Calls()[0].find("-> error 7"), std::string::npos);
    }
    EXPECT_EQ(host.Drawbot().CreatedObjects(), 0);
}

TEST_F(HolderTest, ResetToTheHeldReferenceCallsNothingAndToNullReleases) {
    DRAWBOT_PathP path(suite, supplier);
    DRAWBOT_PathRef held = path;
    host.Drawbot().ClearCalls();

    path.Reset(held, true);  // the same reference: not even the retain
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(static_cast<DRAWBOT_PathRef>(path), held);

    path.Reset(nullptr, true);
    EXPECT_EQ(Calls(), std::vector<std::string>{"ReleaseObject path1"});
    EXPECT_EQ(static_cast<DRAWBOT_PathRef>(path), nullptr);
}

TEST_F(HolderTest, EmptyHolderDestroyedMakesNoCall) {
    {
        DRAWBOT_BrushP brush(suite, supplier, &red);
        brush.Reset(nullptr, false);
        host.Drawbot().ClearCalls();
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HolderTest, AfterReleaseObjectTheConversionGivesNull) {
    DRAWBOT_PenP pen(suite, supplier, &red, 1.0f);
    EXPECT_NE(static_cast<DRAWBOT_PenRef>(pen), nullptr);
    pen.ReleaseObject();
    EXPECT_EQ(static_cast<DRAWBOT_PenRef>(pen), nullptr);
    EXPECT_EQ(host.Drawbot().LiveObjects(), 0);
}

// Reset to another object adopts it with a retain; a release that fails keeps the held reference
// and stores nothing new.
TEST_F(HolderTest, ResetRetainsTheNewObjectAndAFailedReleaseKeepsTheOld) {
    DRAWBOT_PathRef other = nullptr;
    ASSERT_EQ(suite->NewPath(supplier, &other), 0);
    DRAWBOT_PathP path(suite, supplier);
    const DRAWBOT_PathRef first = path;

    host.Drawbot().Fail("ReleaseObject", 9);
    try {
        path.Reset(other, true);
        ADD_FAILURE() << "no exception";
    } catch (const DRAWBOT_Exception& e) {
        EXPECT_EQ(e.mErr, 9);
    }
    EXPECT_EQ(static_cast<DRAWBOT_PathRef>(path), first);

    host.Drawbot().ClearCalls();
    path.Reset(other, true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ReleaseObject path2", "RetainObject path1"}));
    suite->ReleaseObject(reinterpret_cast<DRAWBOT_ObjectRef>(other));  // our own reference
}

// A release that fails in the destructor does not leave it: the holder is gone and the host still
// counts the object, which it reports at the end of the event.
TEST_F(HolderTest, DestructorDropsAFailedRelease) {
    {
        DRAWBOT_BrushP brush(suite, supplier, &red);
        host.Drawbot().Fail("ReleaseObject", 9);
    }
    EXPECT_EQ(host.Drawbot().LiveObjects(), 1);
    host.Drawbot().EndContext(context);
    context = host.Drawbot().BeginContext(&canvas);
    ASSERT_EQ(host.Drawbot().Problems().size(), 1u);
    EXPECT_EQ(host.Drawbot().Problems()[0], "drawbot: brush1 is still alive at the end of the event (1 reference(s))");
    host.Drawbot().ClearProblems();
}

}  // namespace
