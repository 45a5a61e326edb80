// The sequence handlers and records, called directly with the stand-in host's records; the
// lifecycle through EffectMain is covered by the module tests.
#include "Sequence.h"

#include <cstring>

#include "HostFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kFlat = {0x01, 0x4D, 0x53, 0x41, 0x43, 0x00, 0x00, 0x00,
                     0x08, 0x00, 0x00, 0x00, 0x00, 0x06, 0x08, 0x00};

TEST(SequenceDataFlat, InitWritesThe16Bytes) {
    SequenceDataFlat flat;
    std::memset(static_cast<void*>(&flat), 0xEE, sizeof(flat));
    flat.Init();
    Bytes bytes(sizeof(flat));
    std::memcpy(bytes.data(), &flat, sizeof(flat));
    EXPECT_EQ(bytes, kFlat);
}

TEST(SequenceDataFlat, IsValid) {
    struct Row {
        const char* what;
        void (*change)(SequenceDataFlat&);
        bool valid;
    };
    const Row rows[] = {
        {"as Init writes it", [](SequenceDataFlat&) {}, true},
        {"live record", [](SequenceDataFlat& f) { f.flatten = 0; }, false},
        {"wrong magic", [](SequenceDataFlat& f) { f.magic.chars[3] = 'X'; }, false},
        {"fixedValue 7", [](SequenceDataFlat& f) { f.fixedValue = 7; }, false},
        {"fixedValue 12", [](SequenceDataFlat& f) { f.fixedValue = 12; }, true},
        {"other version", [](SequenceDataFlat& f) { f.pluginVersion = 0x80000; }, true},
    };
    for (const Row& row : rows) {
        SequenceDataFlat flat;
        flat.Init();
        row.change(flat);
        EXPECT_EQ(flat.IsValid(), row.valid) << row.what;
    }
}

class SequenceTest : public HostTest {
protected:
    // A live record as sequence set-up makes it, handed in as the host does.
    PF_Handle Live() {
        PF_OutData out{};
        EXPECT_EQ(SequenceSetup(&in_data, &out), PF_Err_NONE);
        in_data.sequence_data = out.sequence_data;
        return out.sequence_data;
    }
    void Dispose(PF_Handle h) { host.Handles().Dispose(h); }

    PF_InData in_data = host.MakeInData();
};

TEST_F(SequenceTest, SetupMakesA1ByteLiveRecord) {
    PF_Handle live = Live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(host.Handles().Bytes(live), Bytes{0});
    EXPECT_EQ(host.Handles().LockCount(live), 0);
    EXPECT_EQ(GetSequenceData(&in_data), *live);
    PF_OutData out{};
    EXPECT_EQ(SequenceSetdown(&in_data, &out), PF_Err_NONE);
    EXPECT_FALSE(host.Handles().IsLive(live));
}

TEST_F(SequenceTest, GetSequenceDataWithoutHandleIsNull) { EXPECT_EQ(GetSequenceData(&in_data), nullptr); }

// Allocation failures: set-up reports out of memory, the flat records report damage, resetup
// goes on with the record it has.
TEST_F(SequenceTest, NoHandleFromTheHost) {
    host.Handles().FailAllocations(1);
    PF_OutData out{};
    EXPECT_EQ(SequenceSetup(&in_data, &out), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(out.sequence_data, nullptr);

    PF_Handle live = Live();
    using Handler = PF_Err (*)(PF_InData*, PF_OutData*);
    const struct {
        const char* what;
        Handler handler;
        PF_Err expected;
    } rows[] = {
        {"resetup", SequenceResetup, PF_Err_NONE},
        {"flatten", SequenceFlatten, PF_Err_INTERNAL_STRUCT_DAMAGED},
        {"get flattened", GetFlattenedSequenceData, PF_Err_INTERNAL_STRUCT_DAMAGED},
    };
    for (const auto& row : rows) {
        host.Handles().FailAllocations(1);
        PF_OutData o{};
        o.sequence_data = live;
        EXPECT_EQ(row.handler(&in_data, &o), row.expected) << row.what;
        EXPECT_EQ(o.sequence_data, live) << row.what;
        EXPECT_TRUE(host.Handles().IsLive(live)) << row.what;
        EXPECT_EQ(host.Handles().LiveCount(), 1u) << row.what;
    }
    Dispose(live);
}

// A new handle whose lock gives no memory is not handed over and not kept: every handler answers
// as if nothing happened, and the handle is disposed at once.
TEST_F(SequenceTest, LockWithoutMemory) {
    PF_Handle live = Live();
    using Handler = PF_Err (*)(PF_InData*, PF_OutData*);
    const struct {
        const char* what;
        Handler handler;
    } rows[] = {
        {"setup", SequenceSetup},
        {"resetup", SequenceResetup},
        {"flatten", SequenceFlatten},
        {"get flattened", GetFlattenedSequenceData},
    };
    for (const auto& row : rows) {
        host.Handles().FailLocksOfNext(1);
        PF_OutData o{};
        o.sequence_data = live;
        EXPECT_EQ(row.handler(&in_data, &o), PF_Err_NONE) << row.what;
        EXPECT_EQ(o.sequence_data, live) << row.what;
        EXPECT_TRUE(host.Handles().IsLive(live)) << row.what;
        EXPECT_EQ(host.Handles().LiveCount(), 1u) << row.what;
    }
    Dispose(live);
}

// A handle whose memory pointer is null: flatten and get-flattened do nothing, resetup neither.
TEST_F(SequenceTest, HandleWithoutMemory) {
    void* nothing = nullptr;
    in_data.sequence_data = &nothing;
    for (auto handler : {SequenceResetup, SequenceFlatten, GetFlattenedSequenceData}) {
        PF_OutData o{};
        EXPECT_EQ(handler(&in_data, &o), PF_Err_NONE);
        EXPECT_EQ(o.sequence_data, nullptr);
    }
    EXPECT_EQ(host.Handles().TotalAllocated(), 0u);
}

// The read-only view: the host's constant sequence data when it offers the suite, else the live
// record.
const void* S_constData = nullptr;
PF_Err GetConstSequenceData(PF_ProgPtr, PF_ConstHandle* sequence_data) {
    *sequence_data = &S_constData;
    return PF_Err_NONE;
}

TEST_F(SequenceTest, ConstSequanceDataPrefersTheHostsSuite) {
    PF_Handle live = Live();
    {
        ConstSequanceData view(&in_data, nullptr);
        EXPECT_EQ(view.Get(), *live);
    }
    static const SequenceData hostRecord{0};
    S_constData = &hostRecord;
    PF_EffectSequenceDataSuite1 suite{GetConstSequenceData};
    host.Suites().Add(kPFEffectSequenceDataSuite, kPFEffectSequenceDataSuiteVersion1, &suite);
    {
        ConstSequanceData view(&in_data, nullptr);
        EXPECT_EQ(view.Get(), &hostRecord);
    }
    EXPECT_EQ(host.Suites().ReleaseCount(kPFEffectSequenceDataSuite, 1), 1);
    PF_OutData o{};
    SequenceSetdown(&in_data, &o);
}

}  // namespace
