// Per-call cache of host suites.
//
// Built on the stack from in_data->pica_basicP for one command. Each accessor acquires its suite
// by name and version on first use and keeps it; the destructor gives every acquired suite back
// once. A suite the host cannot give is reported by throwing the bare int 516.
//
// The digit in an accessor's name follows the host's suite record type, not the version it asks
// for (ProjSuite5 asks for version 8).
#pragma once

#include "AE_Effect.h"
#include "AE_EffectSuites.h"
#include "AE_GeneralPlug.h"
#include "SPBasic.h"

class AEGP_SuiteHandler {
public:
    explicit AEGP_SuiteHandler(const SPBasicSuite* pica_basicP);
    ~AEGP_SuiteHandler();

    AEGP_SuiteHandler(const AEGP_SuiteHandler&) = delete;
    AEGP_SuiteHandler& operator=(const AEGP_SuiteHandler&) = delete;

    // Slot order; ReleaseAllSuites walks the slots in this order.
    enum Slot {
        kProjSuite5,
        kItemSuite6,
        kItemSuite8,
        kCompSuite4,
        kLayerSuite5,
        kLayerSuite8,
        kPFInterfaceSuite1,
        kEffectSuite2,
        kStreamSuite2,
        kStreamSuite4,
        kStreamSuite5,
        kDynamicStreamSuite2,
        kUtilitySuite3,
        kUtilitySuite5,
        kMemorySuite1,
        kHandleSuite1,
        kANSICallbacksSuite1,
        kIterateFloatSuite1,
        kParamUtilsSuite3,
        kSlotCount
    };

    struct SuiteName {
        const char* name;
        int version;
    };
    // Name and version each slot's accessor acquires.
    static const SuiteName kSuiteNames[kSlotCount];

    AEGP_ProjSuite5* ProjSuite5() const { return Get<AEGP_ProjSuite5>(kProjSuite5); }
    AEGP_ItemSuite6* ItemSuite6() const { return Get<AEGP_ItemSuite6>(kItemSuite6); }
    AEGP_ItemSuite8* ItemSuite8() const { return Get<AEGP_ItemSuite8>(kItemSuite8); }
    AEGP_CompSuite4* CompSuite4() const { return Get<AEGP_CompSuite4>(kCompSuite4); }
    AEGP_LayerSuite5* LayerSuite5() const { return Get<AEGP_LayerSuite5>(kLayerSuite5); }
    AEGP_LayerSuite8* LayerSuite8() const { return Get<AEGP_LayerSuite8>(kLayerSuite8); }
    AEGP_PFInterfaceSuite1* PFInterfaceSuite1() const { return Get<AEGP_PFInterfaceSuite1>(kPFInterfaceSuite1); }
    AEGP_EffectSuite2* EffectSuite2() const { return Get<AEGP_EffectSuite2>(kEffectSuite2); }
    AEGP_StreamSuite2* StreamSuite2() const { return Get<AEGP_StreamSuite2>(kStreamSuite2); }
    AEGP_StreamSuite4* StreamSuite4() const { return Get<AEGP_StreamSuite4>(kStreamSuite4); }
    AEGP_StreamSuite5* StreamSuite5() const { return Get<AEGP_StreamSuite5>(kStreamSuite5); }
    AEGP_DynamicStreamSuite2* DynamicStreamSuite2() const {
        return Get<AEGP_DynamicStreamSuite2>(kDynamicStreamSuite2);
    }
    AEGP_UtilitySuite3* UtilitySuite3() const { return Get<AEGP_UtilitySuite3>(kUtilitySuite3); }
    AEGP_UtilitySuite5* UtilitySuite5() const { return Get<AEGP_UtilitySuite5>(kUtilitySuite5); }
    AEGP_MemorySuite1* MemorySuite1() const { return Get<AEGP_MemorySuite1>(kMemorySuite1); }
    PF_HandleSuite1* HandleSuite1() const { return Get<PF_HandleSuite1>(kHandleSuite1); }
    PF_ANSICallbacksSuite1* ANSICallbacksSuite1() const {
        return Get<PF_ANSICallbacksSuite1>(kANSICallbacksSuite1);
    }
    PF_iterateFloatSuite1* IterateFloatSuite1() const { return Get<PF_iterateFloatSuite1>(kIterateFloatSuite1); }
    PF_ParamUtilsSuite3* ParamUtilsSuite3() const { return Get<PF_ParamUtilsSuite3>(kParamUtilsSuite3); }

    const SPBasicSuite* Pica() const { return mBasicSuiteP; }

private:
    template <typename T>
    T* Get(Slot slot) const {
        if (mSuites[slot] == nullptr) {
            mSuites[slot] = LoadSuite(kSuiteNames[slot].name, kSuiteNames[slot].version);
        }
        return static_cast<T*>(const_cast<void*>(mSuites[slot]));
    }

    const void* LoadSuite(const char* nameZ, int version) const;
    void ReleaseSuite(const char* nameZ, int version);
    void ReleaseAllSuites();
    [[noreturn]] void MissingSuiteError() const;

    const SPBasicSuite* mBasicSuiteP;
    mutable const void* mSuites[kSlotCount];
};
