// Drives the arbitrary-data callbacks of one parameter as the host does: one PF_ArbParamsExtra per
// call, carrying the parameter's refcon, handles from the stand-in host's handle suite.
//
// Handles that come back through an out pointer are remembered; DisposeUnreleased() gives every
// one that was never passed to Dispose() back through the DISPOSE callback, so a test that stops
// early leaves no handle behind while a DISPOSE that fails to free is still seen by the host.
// No test framework here: the fuzz targets use it too.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "AE_EffectCB.h"
#include "lumispan_host/Host.h"

class ArbHarness {
public:
    using Handler = PF_Err (*)(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_ArbParamsExtra*);

    ArbHarness(lumispan::host::Host& host, Handler handler, std::uint64_t refcon)
        : mHost(host), mHandler(handler), mRefcon(refcon), in(host.MakeInData()) {}

    // The extra record of a selector, with the refcon in place.
    PF_ArbParamsExtra Extra(PF_FunctionSelector selector) const {
        PF_ArbParamsExtra extra{};
        extra.which_function = selector;
        extra.u.new_func_params.refconPV = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mRefcon));
        return extra;
    }

    PF_Err Call(PF_ArbParamsExtra& extra) {
        PF_OutData out{};
        return mHandler(&in, &out, nullptr, nullptr, &extra);
    }

    PF_Err New(PF_Handle* hP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_NEW_FUNC);
        x.u.new_func_params.arbPH = hP;
        return Keep(Call(x), hP);
    }
    PF_Err Dispose(PF_Handle h) {
        mDisposed.insert(h);
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_DISPOSE_FUNC);
        x.u.dispose_func_params.arbH = h;
        return Call(x);
    }
    PF_Err Copy(PF_Handle src, PF_Handle* dstP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_COPY_FUNC);
        x.u.copy_func_params.src_arbH = src;
        x.u.copy_func_params.dst_arbPH = dstP;
        return Keep(Call(x), dstP);
    }
    PF_Err FlatSize(PF_Handle h, A_u_long* sizeP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_FLAT_SIZE_FUNC);
        x.u.flat_size_func_params.arbH = h;
        x.u.flat_size_func_params.flat_data_sizePLu = sizeP;
        return Call(x);
    }
    PF_Err Flatten(PF_Handle h, A_u_long size, void* buf) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_FLATTEN_FUNC);
        x.u.flatten_func_params.arbH = h;
        x.u.flatten_func_params.buf_sizeLu = size;
        x.u.flatten_func_params.flat_dataPV = buf;
        return Call(x);
    }
    PF_Err Unflatten(const void* buf, A_u_long size, PF_Handle* hP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_UNFLATTEN_FUNC);
        x.u.unflatten_func_params.buf_sizeLu = size;
        x.u.unflatten_func_params.flat_dataPV = buf;
        x.u.unflatten_func_params.arbPH = hP;
        return Keep(Call(x), hP);
    }
    PF_Err Interp(PF_Handle left, PF_Handle right, double tF, PF_Handle* hP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_INTERP_FUNC);
        x.u.interp_func_params.left_arbH = left;
        x.u.interp_func_params.right_arbH = right;
        x.u.interp_func_params.tF = tF;
        x.u.interp_func_params.interpPH = hP;
        return Keep(Call(x), hP);
    }
    PF_Err Compare(PF_Handle a, PF_Handle b, PF_ArbCompareResult* resultP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_COMPARE_FUNC);
        x.u.compare_func_params.a_arbH = a;
        x.u.compare_func_params.b_arbH = b;
        x.u.compare_func_params.compareP = resultP;
        return Call(x);
    }
    PF_Err PrintSize(PF_Handle h, A_u_long* sizeP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_PRINT_SIZE_FUNC);
        x.u.print_size_func_params.arbH = h;
        x.u.print_size_func_params.print_sizePLu = sizeP;
        return Call(x);
    }
    PF_Err Print(PF_Handle h, A_u_long size, A_char* buf, PF_ArbPrintFlags flags = PF_ArbPrint_NONE) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_PRINT_FUNC);
        x.u.print_func_params.print_flags = flags;
        x.u.print_func_params.arbH = h;
        x.u.print_func_params.print_sizeLu = size;
        x.u.print_func_params.print_bufferPC = buf;
        return Call(x);
    }
    PF_Err Scan(const A_char* text, A_u_long length, PF_Handle* hP) {
        PF_ArbParamsExtra x = Extra(PF_Arbitrary_SCAN_FUNC);
        x.u.scan_func_params.bufPC = text;
        x.u.scan_func_params.bytes_to_scanLu = length;
        x.u.scan_func_params.arbPH = hP;
        return Keep(Call(x), hP);
    }

    // The flat form through FLAT_SIZE and FLATTEN; empty when either fails.
    std::vector<unsigned char> FlatForm(PF_Handle h) {
        A_u_long size = 0;
        if (FlatSize(h, &size) != PF_Err_NONE) {
            return {};
        }
        std::vector<unsigned char> bytes(size);
        if (Flatten(h, size, bytes.data()) != PF_Err_NONE) {
            return {};
        }
        return bytes;
    }

    // The text form through PRINT_SIZE and PRINT; "<error>" when either fails.
    std::string Text(PF_Handle h) {
        A_u_long size = 0;
        if (PrintSize(h, &size) != PF_Err_NONE || size == 0) {
            return "<error>";
        }
        std::vector<A_char> buf(size);
        if (Print(h, size, buf.data()) != PF_Err_NONE || buf.back() != '\0') {
            return "<error>";
        }
        return std::string(buf.data());
    }

    // A handle the host was handed in a call that then threw.
    void Adopt(PF_Handle h) {
        if (h != nullptr) {
            mMade.push_back(h);
            mDisposed.erase(h);
        }
    }

    void DisposeUnreleased() {
        for (PF_Handle h : mMade) {
            if (mDisposed.count(h) == 0 && mHost.Handles().IsLive(h)) {
                Dispose(h);
            }
        }
        mMade.clear();
        mDisposed.clear();
    }

private:
    PF_Err Keep(PF_Err err, PF_Handle* hP) {
        if (hP != nullptr && *hP != nullptr && mHost.Handles().IsLive(*hP)) {
            mMade.push_back(*hP);
            mDisposed.erase(*hP);  // the host may hand out the address of a disposed handle again
        }
        return err;
    }

    lumispan::host::Host& mHost;
    Handler mHandler;
    std::uint64_t mRefcon;
    std::vector<PF_Handle> mMade;
    std::set<PF_Handle> mDisposed;

public:
    PF_InData in;
};
