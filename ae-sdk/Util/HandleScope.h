// Scoped owners of host memory handles made and locked through "PF Handle Suite".
#pragma once

#include "AE_Effect.h"
#include "AE_EffectSuites.h"

// A handle just made: disposed when the scope ends, unless it was handed over with Release().
class ScopedNewHandle {
public:
    ScopedNewHandle(const PF_HandleSuite1* suite, A_u_longlong size)
        : mSuite(suite), mHandle(suite->host_new_handle(size)) {}
    ~ScopedNewHandle() {
        if (mHandle != nullptr) {
            mSuite->host_dispose_handle(mHandle);
        }
    }
    ScopedNewHandle(const ScopedNewHandle&) = delete;
    ScopedNewHandle& operator=(const ScopedNewHandle&) = delete;

    explicit operator bool() const { return mHandle != nullptr; }
    PF_Handle get() const { return mHandle; }
    // The handle now belongs to whoever takes it (the host, through the output record).
    PF_Handle Release() {
        PF_Handle h = mHandle;
        mHandle = nullptr;
        return h;
    }

private:
    const PF_HandleSuite1* mSuite;
    PF_Handle mHandle;
};

// One lock of a handle, undone when the scope ends, also when the lock gave no memory.
class ScopedHandleLock {
public:
    ScopedHandleLock(const PF_HandleSuite1* suite, PF_Handle handle)
        : mSuite(suite), mHandle(handle), mData(suite->host_lock_handle(handle)) {}
    ~ScopedHandleLock() { mSuite->host_unlock_handle(mHandle); }
    ScopedHandleLock(const ScopedHandleLock&) = delete;
    ScopedHandleLock& operator=(const ScopedHandleLock&) = delete;

    // The locked memory, null when the lock gave none.
    template <typename T>
    T* As() const {
        return static_cast<T*>(mData);
    }

private:
    const PF_HandleSuite1* mSuite;
    PF_Handle mHandle;
    void* mData;
};
