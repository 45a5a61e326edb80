// The sequence data of one effect instance: a 1-byte live record while the instance is open, a
// 16-byte flat record in the project. It carries no effect state, only the flat record's magic
// and the version that wrote it.
#pragma once

#include <cstddef>

#include "AEFX_SuiteHelper.h"
#include "AE_Effect.h"
#include "AE_EffectSuites.h"

struct SequenceMagic {
    SequenceMagic() : chars{'M', 'S', 'A', 'C'} {}
    char chars[4];
};

// The live record.
struct SequenceData {
    A_u_char flatten;  // 0
};
static_assert(sizeof(SequenceData) == 1, "the live record is 1 byte");

// The flat record, little-endian, as the host stores it in the project.
struct SequenceDataFlat {
    A_u_char flatten;  // 1
    SequenceMagic magic;
    A_u_char reserved[3];
    A_u_long fixedValue;
    A_u_long pluginVersion;

    // Fills the record in place: zeroes, flatten 1, the magic, fixedValue 8, the effect's version.
    void Init();
    // One of this effect's flat records: flatten 1, the magic, fixedValue 8 or more.
    bool IsValid() const;
};
static_assert(sizeof(SequenceDataFlat) == 16, "the flat record is 16 bytes");
static_assert(offsetof(SequenceDataFlat, magic) == 1, "magic at byte 1");
static_assert(offsetof(SequenceDataFlat, fixedValue) == 8, "fixedValue at byte 8");
static_assert(offsetof(SequenceDataFlat, pluginVersion) == 12, "pluginVersion at byte 12");

// Handlers of the sequence commands. EffectMain runs each inside its own error boundary.
PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceFlatten(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* out_data);
PF_Err GetFlattenedSequenceData(PF_InData* in_data, PF_OutData* out_data);

// The live record the host hands in, null without one. Only for live records: builds with
// assertions stop on a flat one.
SequenceData* GetSequenceData(PF_InData* in_data);

// Read-only view of the sequence data: the host's constant sequence data when it offers
// "PF Effect Sequence Data Suite", the live record otherwise.
class ConstSequanceData {
public:
    ConstSequanceData(PF_InData* in_data, PF_OutData* out_data);
    const SequenceData* Get() const;

private:
    AEFX_SuiteScoper<PF_EffectSequenceDataSuite1, true> mSuite;
    PF_ConstHandle mHandle;
    const SequenceData* mData;
};
