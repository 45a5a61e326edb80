// Drawbot suites and the scoped holders of the objects a control draws with.
//
// A holder creates its object through the supplier suite, hands out the raw reference, and
// releases the object when it goes out of scope. Every failure the supplier reports is thrown as
// DRAWBOT_Exception, except in a destructor: a release that fails there is dropped (the holder is
// gone either way, and the host keeps whatever reference it still counts).
#pragma once

#include "drawbotsuite/DrawbotSuiteTypes.h"

#ifdef __cplusplus

#include <exception>

class DRAWBOT_Exception : public std::exception {
public:
    explicit DRAWBOT_Exception(int err) : mErr(err) {}
    DRAWBOT_Err mErr;
};

template <typename T>
class SharedRefImpl {
public:
    SharedRefImpl(DRAWBOT_SupplierSuite1* suiteP, T ref, bool retain) : mRef(ref), mSuiteP(suiteP) {
        if (retain) {
            RetainObject();
        }
    }

    virtual ~SharedRefImpl() {
        try {
            ReleaseObject();
        } catch (...) {
        }
    }

    SharedRefImpl(const SharedRefImpl&) = delete;
    SharedRefImpl& operator=(const SharedRefImpl&) = delete;

    operator T() const { return mRef; }

    void Reset(T ref, bool retain) {
        if (ref == mRef) {
            return;
        }
        ReleaseObject();
        mRef = ref;
        if (retain) {
            RetainObject();
        }
    }

    void RetainObject() {
        if (mRef != nullptr) {
            const DRAWBOT_Err err = mSuiteP->RetainObject(reinterpret_cast<DRAWBOT_ObjectRef>(mRef));
            if (err != 0) {
                throw DRAWBOT_Exception(err);
            }
        }
    }

    void ReleaseObject() {
        if (mRef != nullptr) {
            const DRAWBOT_Err err = mSuiteP->ReleaseObject(reinterpret_cast<DRAWBOT_ObjectRef>(mRef));
            if (err != 0) {
                throw DRAWBOT_Exception(err);
            }
            mRef = nullptr;
        }
    }

private:
    T mRef;
    DRAWBOT_SupplierSuite1* mSuiteP;
};

class DRAWBOT_BrushP : public SharedRefImpl<_DRAWBOT_BrushRef*> {
public:
    DRAWBOT_BrushP(DRAWBOT_SupplierSuite1* suiteP, DRAWBOT_SupplierRef supplierP, const DRAWBOT_ColorRGBA* colorP)
        : SharedRefImpl<_DRAWBOT_BrushRef*>(suiteP, nullptr, true) {
        New(suiteP, supplierP, colorP);
    }
    void New(DRAWBOT_SupplierSuite1* suiteP, DRAWBOT_SupplierRef supplierP, const DRAWBOT_ColorRGBA* colorP) {
        DRAWBOT_BrushRef ref = nullptr;
        const DRAWBOT_Err err = suiteP->NewBrush(supplierP, colorP, &ref);
        if (err != 0) {
            throw DRAWBOT_Exception(err);
        }
        Reset(ref, false);
    }
};

class DRAWBOT_PenP : public SharedRefImpl<_DRAWBOT_PenRef*> {
public:
    DRAWBOT_PenP(DRAWBOT_SupplierSuite1* suiteP, DRAWBOT_SupplierRef supplierP, const DRAWBOT_ColorRGBA* colorP,
                 float size)
        : SharedRefImpl<_DRAWBOT_PenRef*>(suiteP, nullptr, true) {
        New(suiteP, supplierP, colorP, size);
    }
    void New(DRAWBOT_SupplierSuite1* suiteP, DRAWBOT_SupplierRef supplierP, const DRAWBOT_ColorRGBA* colorP,
             float size) {
        DRAWBOT_PenRef ref = nullptr;
        const DRAWBOT_Err err = suiteP->NewPen(supplierP, colorP, size, &ref);
        if (err != 0) {
            throw DRAWBOT_Exception(err);
        }
        Reset(ref, false);
    }
};

class DRAWBOT_PathP : public SharedRefImpl<_DRAWBOT_PathRef*> {
public:
    DRAWBOT_PathP(DRAWBOT_SupplierSuite1* suiteP, DRAWBOT_SupplierRef supplierP)
        : SharedRefImpl<_DRAWBOT_PathRef*>(suiteP, nullptr, true) {
        New(suiteP, supplierP);
    }
    void New(DRAWBOT_SupplierSuite1* suiteP, DRAWBOT_SupplierRef supplierP) {
        DRAWBOT_PathRef ref = nullptr;
        const DRAWBOT_Err err = suiteP->NewPath(supplierP, &ref);
        if (err != 0) {
            throw DRAWBOT_Exception(err);
        }
        Reset(ref, false);
    }
};

#endif
