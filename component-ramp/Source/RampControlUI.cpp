// The "Opacity Ramp" control: a plot of opacity over position with a square on every key.
//
// A double click adds a key at the pointer (or removes the key under it); dragging a key moves
// it, the key order following; Cmd/Ctrl-click steps through the interpolations the ramp's type
// offers. Between a click and the drags that follow it the control keeps the pointer's offset to
// the key and the key's index in the host's continue_refcon words.
#include "RampControlUI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>

#include "AEFX_ControlUtils.h"
#include "AEFX_DrawbotScopes.h"
#include "AEFX_SuiteHelper.h"
#include "AEGP_SuiteHandler.h"
#include "AE_EffectSuites.h"
#include "DrawbotSuite.h"
#include "RampControlArb.h"

namespace {

constexpr A_long kPlotInset = 6;  // a margin of 5 and a border of 1
// A key is hit when the pointer lies within 10 pixels of its plotted point on each axis. DoClick
// turns this into a fraction of the plot's width and height.
constexpr float kHitPixels = 10.0f;
// Half the side of each key's square, so squares are 10 by 10 pixels.
constexpr float kKeyHalfSize = 5.0f;
// The amount by which a dragged key's position is nudged off a position another key already holds.
constexpr float kDragStep = 0.001f;

// continue_refcon[0] as the pointer's offset to the grabbed key's plotted point.
struct PickOffsets {
    // The pixels to add to the pointer to reach the key's plotted point. DoClick sets them and
    // every following DoDrag reads them.
    std::int32_t dx;
    std::int32_t dy;
    static PickOffsets* Get(PF_EventExtra* extra) {
        return reinterpret_cast<PickOffsets*>(&extra->u.do_click.continue_refcon[0]);
    }
};

// The first int32 of continue_refcon[1] as the index of the dragged key.
struct KeyProperties {
    // The key's rank in the map: DoClick sets it, and DoDrag replaces it with the rank after
    // reinsertion. A value of -1 names no key, so DoDrag then only inserts.
    std::int32_t index;
    static KeyProperties* Get(PF_EventExtra* extra) {
        return reinterpret_cast<KeyProperties*>(&extra->u.do_click.continue_refcon[1]);
    }
};

static_assert(sizeof(PickOffsets) <= sizeof(A_intptr_t) && sizeof(KeyProperties) <= sizeof(A_intptr_t),
              "each view fits in its continue_refcon word");

// The panel background and the host's application colours 2, 55, 1 and 1002, in that order.
struct Colors {
    DRAWBOT_ColorRGBA background;  // the control, and the plot above the curve
    DRAWBOT_ColorRGBA curve;       // colour 2: the curve's row
    DRAWBOT_ColorRGBA keys;        // colour 55: the key squares
    DRAWBOT_ColorRGBA below;       // colour 1: the plot below the curve
    DRAWBOT_ColorRGBA frame;       // colour 1002: the plot's frame
};

// The event's effect_win.index picks which parameter this control shows.
PF_ParamDef* ControlParam(PF_ParamDef* params[], const PF_EventExtra* extra) { return params[extra->effect_win.index]; }

// Example: a frame 0..200 by 0..60 gives a plot 6..194 by 6..54, so W is 188 and H is 48. A frame
// under 12 pixels high collapses the plot to zero height rather than a negative one.
void GetRampRect(const PF_Rect& frame, PF_Rect* plot) {
    plot->left = frame.left + kPlotInset;
    plot->top = frame.top + kPlotInset;
    plot->right = frame.right - kPlotInset;
    plot->bottom = frame.bottom - kPlotInset;
    if (plot->bottom < plot->top) {
        plot->bottom = plot->top;
    }
}

DRAWBOT_ColorRGBA QDtoDRAWBOTColor(const PF_App_Color* color) {
    // Host colours carry 16-bit channels, so 65535 maps to 1.0 and 32768 to about 0.5. Alpha is
    // always opaque.
    const float scale = 1.0f / 65535.0f;
    DRAWBOT_ColorRGBA out;
    out.red = color->red * scale;
    out.green = color->green * scale;
    out.blue = color->blue * scale;
    out.alpha = 1.0f;
    return out;
}

PF_Err AcquireColors(PF_InData* in_data, PF_OutData* out_data, Colors& colors) {
    PF_AppSuite6* appSuiteP = nullptr;
    PF_Err err = AEFX_AcquireSuite(in_data, out_data, kPFAppSuite, kPFAppSuiteVersion6, nullptr,
                                   reinterpret_cast<void**>(&appSuiteP));
    // Without the suite nothing is read and the acquire error is returned. The fields then stay as
    // the caller set them, which is zero in DrawEvent.
    if (appSuiteP == nullptr) {
        return err;
    }
    PF_App_Color color{};
    if (!err) {
        err = appSuiteP->PF_AppGetBgColor(&color);
        if (!err) {
            colors.background = QDtoDRAWBOTColor(&color);
        }
    }
    const std::pair<PF_App_ColorType, DRAWBOT_ColorRGBA*> appColors[] = {
        {2, &colors.curve}, {55, &colors.keys}, {1, &colors.below}, {1002, &colors.frame}};
    // Each read runs only while no error has occurred, so the first failure skips the remaining
    // colours and is the error returned.
    for (const auto& [type, out] : appColors) {
        if (!err) {
            err = appSuiteP->PF_AppGetColor(type, &color);
            if (!err) {
                *out = QDtoDRAWBOTColor(&color);
            }
        }
    }
    // The suite is released even after a failed read. Its release error is returned only when
    // nothing failed earlier.
    const PF_Err releaseErr = AEFX_ReleaseSuite(in_data, out_data, kPFAppSuite, kPFAppSuiteVersion6, nullptr);
    return err ? err : releaseErr;
}

// The interpolation a Cmd/Ctrl-click sets, by the ramp's type: "all" goes sin, bezier, line,
// step; "withoutSin" alternates line and step.
Ramp::InterpolationType NextInterpolation(Ramp::RampType rampType, Ramp::InterpolationType current) {
    if (rampType == Ramp::kAll) {
        switch (current) {
            case Ramp::kSin:
                return Ramp::kBezier;
            case Ramp::kLine:
                return Ramp::kStep;
            case Ramp::kStep:
                return Ramp::kSin;
            case Ramp::kBezier:
                return Ramp::kLine;
        }
    } else if (rampType == Ramp::kWithoutSin) {
        switch (current) {
            case Ramp::kSin:
            case Ramp::kStep:
                return Ramp::kLine;
            case Ramp::kLine:
                return Ramp::kStep;
            case Ramp::kBezier:
                // Bezier is outside this type's cycle and stays as it is, and so does any type not
                // listed.
                break;
        }
    }
    return current;
}

// Flags the parameter's value as changed by the control, so the host picks up the edit.
void MarkChanged(PF_ParamDef* param) { param->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE; }

PF_Err DoClick(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
    // Events in other areas of the effect window are left unhandled.
    if (extra->effect_win.area != PF_EA_CONTROL) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    PF_ParamDef* param = ControlParam(params, extra);
    RampPtr ramp(suites, param->u.arb_d.value);

    const PF_Rect& frame = extra->effect_win.current_frame;
    PF_DoClickEventInfo& click = extra->u.do_click;
    const A_long h = click.screen_point.h;
    const A_long v = click.screen_point.v;
    // A click exactly on the frame's edge still counts. The Cmd/Ctrl toggle below works anywhere
    // in the frame, not just on the plot.
    if (h < frame.left || h > frame.right || v < frame.top || v > frame.bottom) {
        return PF_Err_NONE;
    }

    if (click.modifiers & PF_Mod_CMD_CTRL_KEY) {
        ramp->interpolation = NextInterpolation(ramp->type, ramp->interpolation);
        MarkChanged(param);
        extra->evt_out_flags = PF_EO_HANDLED_EVENT;
        return PF_Err_NONE;
    }

    PF_Rect plot;
    GetRampRect(frame, &plot);
    const float W = static_cast<float>(plot.right - plot.left);
    const float H = static_cast<float>(plot.bottom - plot.top);
    const float tx = kHitPixels / W;
    const float ty = kHitPixels / H;
    // The pointer as fractions of the plot, with py measured from the top, so a key of opacity o
    // sits at py = 1 - o. Example: with W 188 and H 48, a pointer 94 and 12 pixels into the plot
    // gives px 0.5 and py 0.25. The tolerances are about 0.053 and 0.208, so a key at position 0.5
    // with opacity 0.75 is hit.
    float px = static_cast<float>(h - plot.left) / W;
    const float py = static_cast<float>(v - plot.top) / H;

    Ramp::KeyMap& keys = ramp->Keys();
    auto hit = keys.end();
    std::int32_t rank = 0;
    // The first key in position order within both tolerances wins. rank counts the keys before it,
    // which is its index in the map.
    for (auto it = keys.begin(); it != keys.end(); ++it, ++rank) {
        if (std::fabs(it->first - px) < tx && std::fabs((1.0f - it->second) - py) < ty) {
            hit = it;
            px = it->first;
            break;
        }
    }

    if (click.num_clicks == 2) {
        if (hit == keys.end()) {
            if (std::isnan(px)) {
                // A plot of no width, clicked at its place, has no position to add: nothing changes.
                extra->evt_out_flags = PF_EO_HANDLED_EVENT;
                return PF_Err_NONE;
            }
            // The new key goes at the pointer with opacity 1 - py. A key already at exactly that
            // position is overwritten.
            keys[px] = 1.0f - py;
        } else {
            keys.erase(hit);
        }
        MarkChanged(param);
        extra->evt_out_flags = PF_EO_HANDLED_EVENT;
        return PF_Err_NONE;
    }
    // A single click away from every key starts no drag and is left unhandled.
    if (hit == keys.end()) {
        return PF_Err_NONE;
    }
    // send_drag asks the host to follow with drag events, which HandleRampEvent routes to DoDrag.
    click.send_drag = true;
    PickOffsets* offsets = PickOffsets::Get(extra);
    // The offsets run from the pointer to the key's plotted pixel, so later drags move the key by
    // the pointer's motion instead of snapping it under the pointer. For example, a key at
    // plot.left + 94 clicked at plot.left + 97 gives dx = -3. The sums use 64 bits before
    // narrowing.
    offsets->dx =
        static_cast<std::int32_t>(plot.left + static_cast<std::int64_t>(AEFX_ControlTruncToInt32(hit->first * W)) - h);
    offsets->dy = static_cast<std::int32_t>(
        plot.top + static_cast<std::int64_t>(AEFX_ControlTruncToInt32((1.0f - hit->second) * H)) - v);
    KeyProperties::Get(extra)->index = rank;
    extra->evt_out_flags = PF_EO_HANDLED_EVENT;
    return PF_Err_NONE;
}

PF_Err DoDrag(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
    if (extra->effect_win.area != PF_EA_CONTROL) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    PF_ParamDef* param = ControlParam(params, extra);
    RampPtr ramp(suites, param->u.arb_d.value);

    PF_Rect plot;
    GetRampRect(extra->effect_win.current_frame, &plot);
    const float W = static_cast<float>(plot.right - plot.left);
    const float H = static_cast<float>(plot.bottom - plot.top);
    const PickOffsets* offsets = PickOffsets::Get(extra);
    // Adding the stored offsets back gives where the key's point should now be. The 64-bit sums
    // keep int32 coordinates plus offsets from overflowing.
    const std::int64_t x = static_cast<std::int64_t>(extra->u.do_click.screen_point.h) + offsets->dx;
    const std::int64_t y = static_cast<std::int64_t>(extra->u.do_click.screen_point.v) + offsets->dy;
    // Clamped as min with 1, then max with 0: not-a-number becomes 1.
    float px = std::max(0.0f, std::min(1.0f, static_cast<float>(x - plot.left) / W));
    const float py = std::max(0.0f, std::min(1.0f, static_cast<float>(y - plot.top) / H));

    Ramp::KeyMap& keys = ramp->Keys();
    KeyProperties* properties = KeyProperties::Get(extra);
    // A map key cannot change in place, so the dragged key is found by its rank, erased, and
    // reinserted below at its new position.
    if (properties->index != -1) {
        if (properties->index < 0 || static_cast<std::size_t>(properties->index) >= keys.size()) {
            return PF_Err_NONE;  // names no key: a stale drag
        }
        keys.erase(std::next(keys.begin(), properties->index));
        MarkChanged(param);
    }
    // While the target position is taken, it moves by 0.001 toward the plot's middle. For example,
    // px 0.3 with a key already at 0.3 becomes 0.301, and a drag clamped to 1 next to the key at 1
    // becomes 0.999.
    const float step = px < 0.5f ? kDragStep : -kDragStep;
    while (keys.count(px) != 0) {
        px += step;
    }
    const auto inserted = keys.insert({px, 1.0f - py}).first;
    // The new rank is kept for the next drag. Keys {0, 0.4, 0.6, 1} with index 1 dragged to 0.7
    // become {0, 0.6, 0.7, 1}, with index 2.
    properties->index = static_cast<std::int32_t>(std::distance(keys.begin(), inserted));
    MarkChanged(param);
    extra->evt_out_flags = PF_EO_HANDLED_EVENT;
    return PF_Err_NONE;
}

// ---- drawing -------------------------------------------------------------------------------

// One opaque pixel of a colour in the surface's layout (2: bytes 255, R, G, B; 3: B, G, R, 255).
void MakePixel(const DRAWBOT_ColorRGBA& color, DRAWBOT_PixelLayout layout, std::uint8_t pixel[4]) {
    // Channels in 0..1 are scaled by 255 into bytes.
    const auto byte = [](float component) {
        return static_cast<std::uint8_t>(AEFX_ControlTruncToInt32(component * 255.0f));
    };
    const std::uint8_t r = byte(color.red), g = byte(color.green), b = byte(color.blue);
    if (layout == kDRAWBOT_PixelLayout_32RGB) {
        pixel[0] = 255, pixel[1] = r, pixel[2] = g, pixel[3] = b;
    } else {
        pixel[0] = b, pixel[1] = g, pixel[2] = r, pixel[3] = 255;
    }
}

// The plot's pixels: per column, the background above the curve, colour 2 on its row and colour
// 1 below it. Rows run top to bottom, W * 4 bytes apart.
void FillPlot(const Ramp& ramp, const Colors& colors, DRAWBOT_PixelLayout layout, std::uint8_t* pixels, A_long W,
              A_long H) {
    std::uint8_t above[4], curve[4], below[4];
    MakePixel(colors.background, layout, above);
    MakePixel(colors.curve, layout, curve);
    MakePixel(colors.below, layout, below);
    const std::size_t rowBytes = static_cast<std::size_t>(W) * 4;
    for (A_long i = 0; i < W; ++i) {
        // Column i samples the ramp at i / W, so sample positions run from 0 to (W - 1) / W and 1
        // itself is never sampled.
        const float o = ramp.GetValueAt(static_cast<float>(i) / static_cast<float>(W));
        // The curve's row is (1 - o) * H, kept within 0..H - 1. With H 48, opacity 0.75 gives row
        // 12: rows 0-11 get the background and rows 13-47 get colour 1. Opacity 0 gives 48, which
        // is drawn on row 47. A plot of zero height writes no rows.
        A_long r = AEFX_ControlTruncToInt32((1.0f - o) * static_cast<float>(H));
        if (r >= H) {
            r = H - 1;
        }
        if (r < 0) {
            r = 0;
        }
        for (A_long row = 0; row < H; ++row) {
            const std::uint8_t* pixel = row < r ? above : (row == r ? curve : below);
            std::memcpy(pixels + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(i) * 4, pixel, 4);
        }
    }
}

PF_Err DrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, ControlParam(params, extra)->u.arb_d.value);

    // The Drawbot suites are held for the whole event. Each step's error lands in err, and later
    // steps see it.
    AEFX_DrawbotSuitesScope drawbot(in_data, out_data);
    PF_Err err = drawbot.Acquire();
    const DRAWBOT_Suites& db = drawbot.Suites();

    DRAWBOT_SupplierRef supplier = nullptr;
    DRAWBOT_SurfaceRef surface = nullptr;
    AEFX_ControlGetDrawingTargets(in_data, out_data, extra, db, err, &supplier, &surface);
    Colors colors{};
    AEFX_ControlStep(err, [&] { return AcquireColors(in_data, out_data, colors); });

    // Only the control area is drawn. For any other area the suites and colours are still acquired
    // and released, and the event counts as handled when no error occurred.
    if (extra->effect_win.area == PF_EA_CONTROL) {
        const PF_Rect& frame = extra->effect_win.current_frame;
        PF_Rect plot;
        GetRampRect(frame, &plot);
        const A_long W = plot.right - plot.left;
        const A_long H = plot.bottom - plot.top;

        AEFX_DrawbotObjectScope<DRAWBOT_PathRef> backgroundPath(db.supplier_suiteP);
        AEFX_DrawbotObjectScope<DRAWBOT_BrushRef> backgroundBrush(db.supplier_suiteP);
        AEFX_DrawbotObjectScope<DRAWBOT_ImageRef> image(db.supplier_suiteP);
        AEFX_ScopedPixelHandle pixels(suites.HandleSuite1());
        std::optional<DRAWBOT_PenP> framePen;
        std::optional<DRAWBOT_PathP> framePath;
        std::optional<DRAWBOT_PenP> keyPen;

        // The control's background, then the plot as an image of the curve.
        AEFX_ControlFillFrame(db, supplier, surface, frame, colors.background, backgroundPath, backgroundBrush, err);
        // FillPlot writes W by H pixels in whatever layout the surface reports, and the image
        // covers the plot over the background just filled.
        AEFX_ControlDrawPixelImage(
            db, supplier, surface, plot, pixels, image, err,
            [&](std::uint8_t* bytes, DRAWBOT_PixelLayout layout) { FillPlot(*ramp, colors, layout, bytes, W, H); });

        // The plot's frame.
        if (!err) {
            framePen.emplace(db.supplier_suiteP, supplier, &colors.frame, 1.0f);
            framePath.emplace(db.supplier_suiteP, supplier);
            // The rectangle sits one pixel outside the plot on every side, W + 2 by H + 2, on the
            // border that kPlotInset leaves room for.
            const DRAWBOT_RectF32 rect{plot.left - 1.0f, plot.top - 1.0f, static_cast<float>(W + 2),
                                       static_cast<float>(H + 2)};
            AEFX_ControlStep(err, [&] { return db.path_suiteP->AddRect(*framePath, &rect); });
            AEFX_ControlStep(err, [&] { return db.surface_suiteP->StrokePath(surface, *framePen, *framePath); });
        }

        // A square on every key, centred on the half-pixel of its plotted point.
        if (!err) {
            keyPen.emplace(db.supplier_suiteP, supplier, &colors.keys, 1.0f);
            for (const auto& [position, opacity] : ramp->Keys()) {
                // A failed step stops the remaining keys from being stroked.
                if (err) {
                    break;
                }
                // Example: position 0.5 with W 188 gives x = plot.left + 94.5, so the square spans
                // 89.5 to 99.5 past plot.left.
                const float x = plot.left + std::roundf(position * static_cast<float>(W)) + 0.5f;
                const float y = plot.top + std::roundf((1.0f - opacity) * static_cast<float>(H)) + 0.5f;
                DRAWBOT_PathP path(db.supplier_suiteP, supplier);
                const DRAWBOT_RectF32 square{x - kKeyHalfSize, y - kKeyHalfSize, 2 * kKeyHalfSize, 2 * kKeyHalfSize};
                AEFX_ControlStep(err, [&] { return db.path_suiteP->AddRect(path, &square); });
                AEFX_ControlStep(err, [&] { return db.surface_suiteP->StrokePath(surface, *keyPen, path); });
            }
        }

        // Every drawing object is released while the Drawbot suites are still held, before
        // drawbot.Release below. The first error from drawing or releasing is the one kept.
        const PF_Err imageErr = image.Release();
        err = err ? err : imageErr;
        pixels.Dispose();
        const PF_Err brushErr = backgroundBrush.Release();
        err = err ? err : brushErr;
        const PF_Err pathErr = backgroundPath.Release();
        err = err ? err : pathErr;
        // The optional pens and path are destroyed in the reverse order of their creation.
        keyPen.reset();
        framePath.reset();
        framePen.reset();
    }

    const PF_Err releaseErr = drawbot.Release();
    err = err ? err : releaseErr;
    if (!err) {
        extra->evt_out_flags = PF_EO_HANDLED_EVENT;
    }
    return err;
}

}  // namespace

PF_Err HandleRampEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                       PF_EventExtra* extra) {
    // A DO_CLICK that arrives with send_drag set is handled as a drag, continuing the key grabbed
    // by DoClick.
    if (extra->e_type == PF_Event_DO_CLICK && extra->u.do_click.send_drag) {
        extra->e_type = PF_Event_DRAG;
    }
    switch (extra->e_type) {
        case PF_Event_DO_CLICK:
            return DoClick(in_data, out_data, params, output, extra);
        case PF_Event_DRAG:
            return DoDrag(in_data, out_data, params, output, extra);
        case PF_Event_DRAW:
            return DrawEvent(in_data, out_data, params, output, extra);
        default:
            return PF_Err_NONE;
    }
}
