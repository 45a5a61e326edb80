// The sequence data of one instance through EffectMain, with the host keeping, replacing and
// disposing records as it does around each command. The host's handle table reports a record
// disposed twice, so a resetup or get-flattened that disposed what it must leave would fail here.
#include "ModuleFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;
using lumispan::host::Instance;

class ModuleSequenceTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    }
    void TearDown() override {
        EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
        ModuleTest::TearDown();
    }
};

// The life of one instance in the host's order.
TEST_F(ModuleSequenceTest, LiveFlatAndLiveAgain) {
    Instance instance(*module);
    ASSERT_EQ(instance.SequenceSetup(), PF_Err_NONE);
    PF_Handle live = instance.SequenceData();
    EXPECT_EQ(instance.SequenceBytes(), Bytes{0});

    // get-flattened: a flat copy for the host, the live record stays
    ASSERT_EQ(instance.GetFlattenedSequenceData(), PF_Err_NONE);
    EXPECT_EQ(instance.LastFlattened(), FlatSequenceRecord());
    EXPECT_EQ(instance.SequenceData(), live);
    EXPECT_TRUE(host.Handles().IsLive(live));

    // flatten (save): the flat record replaces the live one, which the effect disposes
    ASSERT_EQ(instance.SequenceFlatten(), PF_Err_NONE);
    EXPECT_EQ(instance.SequenceBytes(), FlatSequenceRecord());
    EXPECT_FALSE(host.Handles().IsLive(live));

    // resetup: a new live record; the flat one is left to the host, which disposes it
    ASSERT_EQ(instance.SequenceResetup(), PF_Err_NONE);
    EXPECT_EQ(instance.SequenceBytes(), Bytes{0});

    ASSERT_EQ(instance.SequenceSetdown(), PF_Err_NONE);
    EXPECT_EQ(host.Handles().LiveCount(), 1u);  // the global data only
}

// Save, close, open: the flat bytes of a project bring the instance back to a live record.
TEST_F(ModuleSequenceTest, SavedProjectOpensAgain) {
    Bytes saved;
    {
        Instance instance(*module);
        ASSERT_EQ(instance.SequenceSetup(), PF_Err_NONE);
        ASSERT_EQ(instance.SequenceFlatten(), PF_Err_NONE);
        saved = instance.SequenceBytes();
        ASSERT_EQ(instance.SequenceSetdown(), PF_Err_NONE);
    }
    EXPECT_EQ(saved, FlatSequenceRecord());

    Instance opened(*module);
    opened.OpenSequenceData(saved);
    ASSERT_EQ(opened.SequenceResetup(), PF_Err_NONE);
    EXPECT_EQ(opened.SequenceBytes(), Bytes{0});
    ASSERT_EQ(opened.SequenceSetdown(), PF_Err_NONE);
}

TEST_F(ModuleSequenceTest, WithoutSequenceData) {
    Instance instance(*module);
    const struct {
        const char* what;
        PF_Err (Instance::*command)();
        PF_Err expected;
    } rows[] = {
        {"resetup", &Instance::SequenceResetup, PF_Err_NONE},
        {"flatten", &Instance::SequenceFlatten, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {"get flattened", &Instance::GetFlattenedSequenceData, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {"setdown", &Instance::SequenceSetdown, PF_Err_NONE},
    };
    for (const auto& row : rows) {
        EXPECT_EQ((instance.*row.command)(), row.expected) << row.what;
        EXPECT_EQ(instance.SequenceData(), nullptr) << row.what;
    }
    EXPECT_EQ(host.Handles().LiveCount(), 1u);
}

TEST_F(ModuleSequenceTest, HostOutOfMemory) {
    Instance instance(*module);
    host.Handles().FailAllocations(1);
    EXPECT_EQ(instance.SequenceSetup(), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(instance.SequenceData(), nullptr);

    // a flat record from a project stays in place when resetup gets no memory
    instance.OpenSequenceData(FlatSequenceRecord());
    PF_Handle flat = instance.SequenceData();
    host.Handles().FailAllocations(1);
    EXPECT_EQ(instance.SequenceResetup(), PF_Err_NONE);
    EXPECT_EQ(instance.SequenceData(), flat);
    EXPECT_EQ(instance.SequenceBytes(), FlatSequenceRecord());
    ASSERT_EQ(instance.SequenceSetdown(), PF_Err_NONE);
}

// A suite the host refuses reaches the host as 516 through the sequence commands' own boundary.
TEST_F(ModuleSequenceTest, NoHandleSuite) {
    Instance instance(*module);
    host.Suites().Refuse(kPFHandleSuite);
    EXPECT_EQ(instance.SequenceSetup(), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(instance.SequenceData(), nullptr);
    host.Suites().Refuse(kPFHandleSuite, -1, false);
}

}  // namespace
