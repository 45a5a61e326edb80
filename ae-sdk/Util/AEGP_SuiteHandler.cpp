/*
 * Holds the name-and-version table behind the cache's accessors and the acquire and release steps.
 * An accessor's slot indexes kSuiteNames, LoadSuite acquires that entry through the basic suite,
 * and ReleaseAllSuites, run by the destructor, gives back each filled slot.
 */
#include "AEGP_SuiteHandler.h"

// Entries are read by Slot index, so their order must match the Slot enum entry for entry.
const AEGP_SuiteHandler::SuiteName AEGP_SuiteHandler::kSuiteNames[AEGP_SuiteHandler::kSlotCount] = {
    {kAEGPProjSuite, kAEGPProjSuiteVersion5},
    {kAEGPItemSuite, kAEGPItemSuiteVersion6},
    {kAEGPItemSuite, kAEGPItemSuiteVersion8},
    {kAEGPCompSuite, kAEGPCompSuiteVersion4},
    {kAEGPLayerSuite, kAEGPLayerSuiteVersion5},
    {kAEGPLayerSuite, kAEGPLayerSuiteVersion8},
    {kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1},
    {kAEGPEffectSuite, kAEGPEffectSuiteVersion2},
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion2},
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion4},
    {kAEGPStreamSuite, kAEGPStreamSuiteVersion5},
    {kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion2},
    {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion3},
    {kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5},
    {kAEGPMemorySuite, kAEGPMemorySuiteVersion1},
    {kPFHandleSuite, kPFHandleSuiteVersion1},
    {kPFANSISuite, kPFANSISuiteVersion1},
    {kPFIterateFloatSuite, kPFIterateFloatSuiteVersion1},
    {kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3},
};

// mSuites{} starts every slot null, which marks a suite as not yet acquired.
AEGP_SuiteHandler::AEGP_SuiteHandler(const SPBasicSuite* pica_basicP) : mBasicSuiteP(pica_basicP), mSuites{} {
    if (mBasicSuiteP == nullptr) {
        MissingSuiteError();
    }
}

AEGP_SuiteHandler::~AEGP_SuiteHandler() { ReleaseAllSuites(); }

const void* AEGP_SuiteHandler::LoadSuite(const char* nameZ, int version) const {
    const void* suiteP = nullptr;
    const SPErr err = mBasicSuiteP->AcquireSuite(nameZ, version, &suiteP);
    // An error code and a null pointer both end in MissingSuiteError, which throws, so a returned
    // pointer is never null.
    if (err != kSPNoError || suiteP == nullptr) {
        MissingSuiteError();
    }
    return suiteP;
}

void AEGP_SuiteHandler::ReleaseSuite(const char* nameZ, int version) {
    mBasicSuiteP->ReleaseSuite(nameZ, version);
}

void AEGP_SuiteHandler::ReleaseAllSuites() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (mSuites[slot] != nullptr) {
            ReleaseSuite(kSuiteNames[slot].name, kSuiteNames[slot].version);
            // Clearing the slot keeps a second call from releasing the same suite again.
            mSuites[slot] = nullptr;
        }
    }
}
