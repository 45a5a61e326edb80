/*
 * Answers the host's sequence commands with records that carry no effect state. Setup and resetup
 * put a fresh 1-byte live record (flatten 0) in out_data. Flatten and get-flattened put a 16-byte
 * flat record filled by SequenceDataFlat::Init, and setdown disposes the handle handed in. Each
 * new handle is held in a ScopedNewHandle, locked and filled, and only then given to out_data
 * through Release.
 */
#include "Sequence.h"

#include <cassert>
#include <cstring>

#include "AEGP_SuiteHandler.h"
#include "HandleScope.h"
#include "PluginInfo.h"

namespace {

// The flat-record commands differ only in what becomes of the live record handed in.
enum class LiveRecord { Dispose, Keep };

PF_Err WriteFlatRecord(PF_InData* in_data, PF_OutData* out_data, LiveRecord live) {
    // A missing handle pointer counts as damage, but a handle with no record behind it means there
    // is nothing to flatten, so the call succeeds and writes nothing.
    if (in_data->sequence_data == nullptr) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    if (*in_data->sequence_data == nullptr) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    const PF_HandleSuite1* handles = suites.HandleSuite1();

    ScopedNewHandle flat(handles, sizeof(SequenceDataFlat));
    if (!flat) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    ScopedHandleLock lock(handles, flat.get());
    // When the lock gives no pointer, the handle is not released into out_data, and the call still
    // reports success.
    if (auto* record = lock.As<SequenceDataFlat>()) {
        record->Init();
        // Flatten replaces the live record, so it is disposed before out_data takes the flat one;
        // get-flattened leaves the live record in use.
        if (live == LiveRecord::Dispose) {
            handles->host_dispose_handle(in_data->sequence_data);
        }
        out_data->sequence_data = flat.Release();
    }
    return PF_Err_NONE;
}

// A new live record in the output record; false when the host gave no handle.
bool NewLiveRecord(const PF_HandleSuite1* handles, PF_OutData* out_data) {
    ScopedNewHandle handle(handles, sizeof(SequenceData));
    if (!handle) {
        return false;
    }
    ScopedHandleLock lock(handles, handle.get());
    // As in WriteFlatRecord, a failed lock leaves out_data unset, yet true is returned.
    if (auto* record = lock.As<SequenceData>()) {
        record->flatten = 0;
        out_data->sequence_data = handle.Release();
    }
    return true;
}

}  // namespace

void SequenceDataFlat::Init() {
    // Zeroing first makes the three reserved bytes stored in the project 0.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    flatten = 1;
    magic = SequenceMagic();
    fixedValue = 8;
    pluginVersion = PluginInfo::kVersion;
}

bool SequenceDataFlat::IsValid() const {
    const SequenceMagic expected;
    // A live record, whose flatten is 0, fails here, as does a flat record whose magic differs in
    // any of its 4 bytes.
    return flatten == 1 && std::memcmp(magic.chars, expected.chars, sizeof(expected.chars)) == 0 && fixedValue >= 8;
}

PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    return NewLiveRecord(suites.HandleSuite1(), out_data) ? PF_Err_NONE : PF_Err_OUT_OF_MEMORY;
}

PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data) {
    // The record handed in (flat, as loaded from a project, or live) stays the host's; it is
    // neither read nor disposed here. A failed allocation keeps it in place.
    if (in_data->sequence_data != nullptr && *in_data->sequence_data != nullptr) {
        AEGP_SuiteHandler suites(in_data->pica_basicP);
        NewLiveRecord(suites.HandleSuite1(), out_data);
    }
    return PF_Err_NONE;
}

PF_Err SequenceFlatten(PF_InData* in_data, PF_OutData* out_data) {
    return WriteFlatRecord(in_data, out_data, LiveRecord::Dispose);
}

PF_Err GetFlattenedSequenceData(PF_InData* in_data, PF_OutData* out_data) {
    return WriteFlatRecord(in_data, out_data, LiveRecord::Keep);
}

PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* out_data) {
    // The handle is disposed whether it holds a live or a flat record; only a null handle pointer
    // is skipped.
    if (in_data->sequence_data != nullptr) {
        AEGP_SuiteHandler suites(in_data->pica_basicP);
        suites.HandleSuite1()->host_dispose_handle(in_data->sequence_data);
    }
    return PF_Err_NONE;
}

SequenceData* GetSequenceData(PF_InData* in_data) {
    if (in_data->sequence_data == nullptr) {
        return nullptr;
    }
    auto* result = static_cast<SequenceData*>(*in_data->sequence_data);
    if (result != nullptr) {
        assert(!result->flatten);
    }
    return result;
}

ConstSequanceData::ConstSequanceData(PF_InData* in_data, PF_OutData* out_data)
    : mSuite(in_data, kPFEffectSequenceDataSuite, kPFEffectSequenceDataSuiteVersion1, out_data),
      mHandle(nullptr),
      mData(nullptr) {
    // With the suite, mData stays null and Get reads through mHandle; if the suite leaves mHandle
    // null, Get returns null.
    if (mSuite.get() != nullptr) {
        mSuite->PF_GetConstSequenceData(in_data->effect_ref, &mHandle);
    } else {
        mData = GetSequenceData(in_data);
    }
}

const SequenceData* ConstSequanceData::Get() const {
    if (mHandle != nullptr) {
        return static_cast<const SequenceData*>(*mHandle);
    }
    return mData;
}
