// Scoped owners of what a custom control's draw event takes from the host besides the Drawbot
// holders: the four Drawbot suites, Drawbot objects made outside a holder (the background brush
// and path, the image), and the memory handle an image is built in.
//
// Each is given back at a point of the control's choosing through its Release/Dispose call, which
// reports the host's result; the destructor gives back whatever is still held when an exception
// leaves the event first, and drops any failure there.
#pragma once

#include "AEFX_SuiteHelper.h"
#include "AE_Effect.h"
#include "AE_EffectSuites.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

// The four Drawbot suites of one event. After a complete acquisition they go back through
// AEFX_ReleaseDrawbotSuites; after a partial one only the suites the host gave are released, so
// the host's counts stay balanced.
class AEFX_DrawbotSuitesScope {
public:
    AEFX_DrawbotSuitesScope(PF_InData* in_data, PF_OutData* out_data) : mInData(in_data), mOutData(out_data) {}
    ~AEFX_DrawbotSuitesScope() { Release(); }
    AEFX_DrawbotSuitesScope(const AEFX_DrawbotSuitesScope&) = delete;
    AEFX_DrawbotSuitesScope& operator=(const AEFX_DrawbotSuitesScope&) = delete;

    // AEFX_AcquireDrawbotSuites' result; after a failure the record says which suites came.
    PF_Err Acquire() {
        mHeld = true;
        const PF_Err err = AEFX_AcquireDrawbotSuites(mInData, mOutData, &mSuites);
        mComplete = err == PF_Err_NONE;
        return err;
    }

    // Gives the suites back once; later calls do nothing.
    PF_Err Release() noexcept {
        if (!mHeld) {
            return PF_Err_NONE;
        }
        mHeld = false;
        if (mComplete) {
            return AEFX_ReleaseDrawbotSuites(mInData, mOutData);
        }
        ReleaseIfHeld(mSuites.drawbot_suiteP, kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuite_Version1);
        ReleaseIfHeld(mSuites.supplier_suiteP, kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuite_Version1);
        ReleaseIfHeld(mSuites.surface_suiteP, kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuite_Version2);
        ReleaseIfHeld(mSuites.path_suiteP, kDRAWBOT_PathSuite, kDRAWBOT_PathSuite_Version1);
        return PF_Err_NONE;
    }

    const DRAWBOT_Suites& Suites() const { return mSuites; }

private:
    template <typename SuiteP>
    void ReleaseIfHeld(SuiteP& suiteP, const char* name, int32_t version) noexcept {
        if (suiteP != nullptr) {
            AEFX_ReleaseSuite(mInData, mOutData, name, version, nullptr);
            suiteP = nullptr;
        }
    }

    PF_InData* mInData;
    PF_OutData* mOutData;
    DRAWBOT_Suites mSuites{};
    bool mHeld = false;
    bool mComplete = false;
};

// One Drawbot object (T: DRAWBOT_BrushRef, DRAWBOT_PathRef, DRAWBOT_ImageRef...) made by a
// supplier call that writes it through Out(). Released once, through the supplier suite.
template <typename T>
class AEFX_DrawbotObjectScope {
public:
    explicit AEFX_DrawbotObjectScope(DRAWBOT_SupplierSuite1* supplierSuiteP) : mSuiteP(supplierSuiteP) {}
    ~AEFX_DrawbotObjectScope() { Release(); }
    AEFX_DrawbotObjectScope(const AEFX_DrawbotObjectScope&) = delete;
    AEFX_DrawbotObjectScope& operator=(const AEFX_DrawbotObjectScope&) = delete;

    T* Out() { return &mRef; }
    T Get() const { return mRef; }

    // The host's result of ReleaseObject; the object is forgotten either way.
    PF_Err Release() noexcept {
        if (mRef == nullptr) {
            return PF_Err_NONE;
        }
        const DRAWBOT_Err err = mSuiteP->ReleaseObject(reinterpret_cast<DRAWBOT_ObjectRef>(mRef));
        mRef = nullptr;
        return err;
    }

private:
    DRAWBOT_SupplierSuite1* mSuiteP;
    T mRef = nullptr;
};

// A memory handle made for one event and locked while it is filled: unlocked and disposed at the
// points the control chooses, or when the scope ends.
class AEFX_ScopedPixelHandle {
public:
    explicit AEFX_ScopedPixelHandle(const PF_HandleSuite1* suiteP) : mSuiteP(suiteP) {}
    ~AEFX_ScopedPixelHandle() {
        Unlock();
        Dispose();
    }
    AEFX_ScopedPixelHandle(const AEFX_ScopedPixelHandle&) = delete;
    AEFX_ScopedPixelHandle& operator=(const AEFX_ScopedPixelHandle&) = delete;

    // False when the host gives no handle.
    bool New(A_u_longlong size) {
        mHandle = mSuiteP->host_new_handle(size);
        return mHandle != nullptr;
    }
    // The locked memory, null when the host gives none (the lock is undone all the same).
    void* Lock() {
        mLocked = true;
        return mSuiteP->host_lock_handle(mHandle);
    }
    void Unlock() {
        if (mLocked) {
            mLocked = false;
            mSuiteP->host_unlock_handle(mHandle);
        }
    }
    void Dispose() {
        if (mHandle != nullptr) {
            mSuiteP->host_dispose_handle(mHandle);
            mHandle = nullptr;
        }
    }
    bool Made() const { return mHandle != nullptr; }

private:
    const PF_HandleSuite1* mSuiteP;
    PF_Handle mHandle = nullptr;
    bool mLocked = false;
};
