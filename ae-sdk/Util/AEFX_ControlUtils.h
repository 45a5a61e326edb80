// Small pieces the two custom controls share: float to int32 for values read from project data,
// one Drawbot call at a time while no error is pending, what a draw event draws on, the control's
// background, and the image a control draws of its value with the pixel layout it is made in.
// Each is named AEFX_Control... after whose helpers they are.
#pragma once

#include <cstdint>

#include "AEFX_DrawbotScopes.h"
#include "AEFX_SuiteHelper.h"
#include "AE_Effect.h"
#include "AE_EffectSuites.h"
#include "AE_EffectUI.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

// Float to int32 toward zero, saturating, NaN as 0: positions and opacities come from project
// data, so any float may arrive here.
inline std::int32_t AEFX_ControlTruncToInt32(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= 2147483647.0f) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

// Runs one call only while no error is pending; the first error stays.
template <typename Call>
void AEFX_ControlStep(PF_Err& err, Call&& call) {
    if (!err) {
        err = call();
    }
}

// What a draw event draws on: its drawing reference from "PF Effect Custom UI Suite" (asked for
// only while no error is pending; the suite goes back at once), then the reference's supplier and
// surface, each while no error is pending. The first error stays in `err`.
inline void AEFX_ControlGetDrawingTargets(PF_InData* in_data, PF_OutData* out_data, const PF_EventExtra* extra,
                                          const DRAWBOT_Suites& db, PF_Err& err, DRAWBOT_SupplierRef* supplier,
                                          DRAWBOT_SurfaceRef* surface) {
    DRAWBOT_DrawRef drawRef = nullptr;
    if (!err) {
        PF_EffectCustomUISuite1* customUISuiteP = nullptr;
        err = AEFX_AcquireSuite(in_data, out_data, kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, nullptr,
                                reinterpret_cast<void**>(&customUISuiteP));
        if (customUISuiteP != nullptr) {
            AEFX_ControlStep(err, [&] { return customUISuiteP->PF_GetDrawingReference(extra->contextH, &drawRef); });
            AEFX_ReleaseSuite(in_data, out_data, kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, nullptr);
        }
    }
    AEFX_ControlStep(err, [&] { return db.drawbot_suiteP->GetSupplier(drawRef, supplier); });
    AEFX_ControlStep(err, [&] { return db.drawbot_suiteP->GetSurface(drawRef, surface); });
}

// The surface's pixel layout: the one it prefers, ARGB first, when it also supports it; 4 when
// there is none. A query skipped after an error counts as false, so an error already pending
// also gives 4.
inline PF_Err AEFX_ControlChoosePixelLayout(const DRAWBOT_SupplierSuite1* supplierSuite, DRAWBOT_SupplierRef supplier,
                                            PF_Err err, DRAWBOT_PixelLayout* layout) {
    DRAWBOT_Boolean prefersARGB = false, supportsARGB = false, prefersBGRA = false, supportsBGRA = false;
    AEFX_ControlStep(err, [&] { return supplierSuite->PrefersPixelLayoutARGB(supplier, &prefersARGB); });
    if (prefersARGB) {
        AEFX_ControlStep(err, [&] { return supplierSuite->SupportsPixelLayoutARGB(supplier, &supportsARGB); });
        if (supportsARGB) {
            *layout = kDRAWBOT_PixelLayout_32RGB;
            return err;
        }
        return PF_Err_OUT_OF_MEMORY;
    }
    AEFX_ControlStep(err, [&] { return supplierSuite->PrefersPixelLayoutBGRA(supplier, &prefersBGRA); });
    if (prefersBGRA) {
        AEFX_ControlStep(err, [&] { return supplierSuite->SupportsPixelLayoutBGRA(supplier, &supportsBGRA); });
        if (supportsBGRA) {
            *layout = kDRAWBOT_PixelLayout_32BGR;
            return err;
        }
    }
    return PF_Err_OUT_OF_MEMORY;
}

// The control's background: the frame filled with `color`, through a path and a brush that the
// caller's scopes hold until it gives them back.
inline void AEFX_ControlFillFrame(const DRAWBOT_Suites& db, DRAWBOT_SupplierRef supplier, DRAWBOT_SurfaceRef surface,
                                  const PF_Rect& frame, const DRAWBOT_ColorRGBA& color,
                                  AEFX_DrawbotObjectScope<DRAWBOT_PathRef>& path,
                                  AEFX_DrawbotObjectScope<DRAWBOT_BrushRef>& brush, PF_Err& err) {
    AEFX_ControlStep(err, [&] { return db.supplier_suiteP->NewPath(supplier, path.Out()); });
    AEFX_ControlStep(err, [&] { return db.supplier_suiteP->NewBrush(supplier, &color, brush.Out()); });
    const DRAWBOT_RectF32 frameRect{frame.left + 0.5f, frame.top + 0.5f, static_cast<float>(frame.right - frame.left),
                                    static_cast<float>(frame.bottom - frame.top)};
    AEFX_ControlStep(err, [&] { return db.path_suiteP->AddRect(path.Get(), &frameRect); });
    AEFX_ControlStep(
        err, [&] { return db.surface_suiteP->FillPath(surface, brush.Get(), path.Get(), kDRAWBOT_FillType_Winding); });
}

// An image of `rect`'s size drawn at its top-left corner, in the pixel layout the surface takes:
// `fill(pixels, layout)` writes its width x height pixels, width * 4 bytes a row, into the locked
// handle. The handle and the image stay with the caller's scopes; an empty rectangle draws
// nothing. The first error stays in `err`.
template <typename Fill>
void AEFX_ControlDrawPixelImage(const DRAWBOT_Suites& db, DRAWBOT_SupplierRef supplier, DRAWBOT_SurfaceRef surface,
                                const PF_Rect& rect, AEFX_ScopedPixelHandle& pixels,
                                AEFX_DrawbotObjectScope<DRAWBOT_ImageRef>& image, PF_Err& err, Fill&& fill) {
    const A_long w = rect.right - rect.left;
    const A_long h = rect.bottom - rect.top;
    DRAWBOT_PixelLayout layout = kDRAWBOT_PixelLayout_32BGR;
    err = AEFX_ControlChoosePixelLayout(db.supplier_suiteP, supplier, err, &layout);
    if (w <= 0 || h <= 0) {
        return;
    }
    if (!pixels.New(static_cast<A_u_longlong>(w) * static_cast<A_u_longlong>(h) * 4)) {
        err = PF_Err_OUT_OF_MEMORY;
    }
    void* bufferP = nullptr;
    if (!err) {
        bufferP = pixels.Lock();
        if (bufferP == nullptr) {
            err = PF_Err_OUT_OF_MEMORY;
        }
    }
    if (bufferP != nullptr) {
        fill(static_cast<std::uint8_t*>(bufferP), layout);
        AEFX_ControlStep(err, [&] {
            return db.supplier_suiteP->NewImageFromBuffer(supplier, w, h, w * 4, layout, bufferP, image.Out());
        });
    }
    pixels.Unlock();
    const DRAWBOT_PointF32 origin{static_cast<float>(rect.left), static_cast<float>(rect.top)};
    AEFX_ControlStep(err, [&] { return db.surface_suiteP->DrawImage(surface, image.Get(), &origin, 1.0f); });
}
