// Suite acquire and release that never throw: a failure comes back as 516 with the display-error
// flag set and a text in the command's return message. The caller decides whether to go on.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectSuites.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

PF_Err AEFX_AcquireSuite(PF_InData* in_data, PF_OutData* out_data, const char* name, int32_t version,
                         const char* error_stringPC0, void** suite);

PF_Err AEFX_ReleaseSuite(PF_InData* in_data, PF_OutData* out_data, const char* name, int32_t version,
                         const char* error_stringPC0);

PF_Err AEFX_AcquireDrawbotSuites(PF_InData* in_data, PF_OutData* out_data, DRAWBOT_Suites* suiteP);

PF_Err AEFX_ReleaseDrawbotSuites(PF_InData* in_data, PF_OutData* out_data);

#ifdef __cplusplus
}

// Scoped acquisition of one suite straight from the basic suite. With ALLOW_NO_SUITE a suite the
// host refuses leaves get() null; without it the refusal is thrown as the bare int 516.
template <typename SUITETYPE, bool ALLOW_NO_SUITE = false>
class AEFX_SuiteScoper {
public:
    AEFX_SuiteScoper(const PF_InData* in_data, const char* suite_name, int32_t suite_version,
                     const PF_OutData* out_dataP0 = nullptr, const char* err_stringZ0 = nullptr)
        : mSuiteP(nullptr), mBasicSuiteP(in_data->pica_basicP), mSuiteName(suite_name), mSuiteVersion(suite_version) {
        (void)out_dataP0;
        (void)err_stringZ0;
        const void* suiteP = nullptr;
        const SPErr err = mBasicSuiteP->AcquireSuite(mSuiteName, mSuiteVersion, &suiteP);
        if (err == kSPNoError && suiteP != nullptr) {
            mSuiteP = static_cast<const SUITETYPE*>(suiteP);
        } else if (!ALLOW_NO_SUITE) {
            throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM);
        }
    }

    ~AEFX_SuiteScoper() {
        if (mSuiteP != nullptr) {
            mBasicSuiteP->ReleaseSuite(mSuiteName, mSuiteVersion);
        }
    }

    AEFX_SuiteScoper(const AEFX_SuiteScoper&) = delete;
    AEFX_SuiteScoper& operator=(const AEFX_SuiteScoper&) = delete;

    const SUITETYPE* get() const { return mSuiteP; }
    const SUITETYPE* operator->() const { return mSuiteP; }

private:
    const SUITETYPE* mSuiteP;
    SPBasicSuite* mBasicSuiteP;
    const char* mSuiteName;
    int32_t mSuiteVersion;
};

#endif
