// The "Gradient" control: a bar showing the colour gradient with a marker under each stop.
//
// Dragging a marker moves its stop (below the control it is taken out, and comes back when the
// pointer returns); Cmd/Ctrl-click on a marker cycles its interpolation; a double click on the
// bar adds a stop with the colour already there; a double click on a marker opens the host's
// colour picker. Between a click and the drag events that follow it the control keeps its state
// in the host's continue_refcon words.
#include "GradientControlUI.h"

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
#include "GradientControlArb.h"

namespace {

constexpr A_long kBarInset = 6;     // the markers' half-width plus 1
constexpr A_long kMarkerRows = 16;  // the markers' height plus 1
constexpr float kMarkerHalfWidth = 5.0f;
constexpr float kMarkerHeight = 15.0f;
constexpr float kHitPixels = 10.0f;
constexpr float kDragStep = 0.001f;
constexpr char kPickerTitle[] = "Gradient Color";

// What a drag remembers between events, laid over the host's four continue_refcon words.
struct DragMemory {
    std::int64_t grabOffset;  // bar left + trunc(stop position * w) - pointer, at the click
    std::int32_t rank;        // the dragged stop among the stops, -1 while it is taken out
    std::int32_t type;
    float r, g, b, a;
};
static_assert(sizeof(DragMemory) == sizeof(PF_DoClickEventInfo::continue_refcon),
              "the drag memory fills the host's continue_refcon words exactly");

DragMemory ReadDragMemory(const PF_EventExtra* extra) {
    DragMemory memory;
    std::memcpy(&memory, extra->u.do_click.continue_refcon, sizeof memory);
    return memory;
}

void WriteDragMemory(PF_EventExtra* extra, const DragMemory& memory) {
    std::memcpy(extra->u.do_click.continue_refcon, &memory, sizeof memory);
}

// The low 8 bits of trunc(value * 255): values outside 0..1 wrap around; NaN and infinities give 0.
std::uint8_t ChannelByte(float component) {
    const float scaled = std::trunc(component * 255.0f);
    if (!std::isfinite(scaled)) {
        return 0;
    }
    float wrapped = std::fmod(scaled, 256.0f);
    if (wrapped < 0.0f) {
        wrapped += 256.0f;
    }
    return static_cast<std::uint8_t>(wrapped);
}

PF_ParamDef* ControlParam(PF_ParamDef* params[], const PF_EventExtra* extra) { return params[extra->effect_win.index]; }

void GetGradientRect(const PF_Rect& frame, PF_Rect* bar) {
    bar->left = frame.left + kBarInset;
    bar->top = frame.top;
    bar->right = frame.right - kBarInset;
    bar->bottom = frame.bottom - kMarkerRows;
    if (bar->bottom < frame.top) {
        bar->bottom = frame.top;
    }
}

DRAWBOT_ColorRGBA QDtoDRAWBOTColor(const PF_App_Color& color) {
    const float scale = 1.0f / 65535.0f;
    DRAWBOT_ColorRGBA out;
    out.red = color.red * scale;
    out.green = color.green * scale;
    out.blue = color.blue * scale;
    out.alpha = 1.0f;
    return out;
}

// The panel's background and the host's application colour 2 (the markers' outline).
PF_Err AcquireColors(PF_InData* in_data, PF_OutData* out_data, DRAWBOT_ColorRGBA* backgroundP,
                     DRAWBOT_ColorRGBA* outlineP) {
    PF_AppSuite6* appSuiteP = nullptr;
    PF_Err err = AEFX_AcquireSuite(in_data, out_data, kPFAppSuite, kPFAppSuiteVersion6, nullptr,
                                   reinterpret_cast<void**>(&appSuiteP));
    if (appSuiteP == nullptr) {
        return err;
    }
    if (!err) {
        PF_App_Color color{};
        err = appSuiteP->PF_AppGetBgColor(&color);
        if (!err && backgroundP != nullptr) {
            *backgroundP = QDtoDRAWBOTColor(color);
        }
    }
    if (!err) {
        PF_App_Color color{};
        err = appSuiteP->PF_AppGetColor(2, &color);
        if (!err && outlineP != nullptr) {
            *outlineP = QDtoDRAWBOTColor(color);
        }
    }
    const PF_Err releaseErr = AEFX_ReleaseSuite(in_data, out_data, kPFAppSuite, kPFAppSuiteVersion6, nullptr);
    return err ? err : releaseErr;
}

// The stop at `rank` in ascending order; the end for a rank that names no stop.
Gradient::KeyMap::iterator StopAt(Gradient::KeyMap& keys, std::int32_t rank) {
    if (rank < 0 || static_cast<std::size_t>(rank) >= keys.size()) {
        return keys.end();
    }
    return std::next(keys.begin(), rank);
}

Gradient::KeyType NextType(Gradient::KeyType type) {
    switch (type) {
        case Gradient::kLinear:
            return Gradient::kSin;
        case Gradient::kSin:
            return Gradient::kEdge;
        case Gradient::kEdge:
            return Gradient::kLinear;
    }
    return type;  // a type only flat data can hold stays as it is
}

// The host's colour picker for one stop; its red, green and blue replace the stop's (alpha
// stays). A cancelled picker changes nothing and is no error.
PF_Err PickStopColor(PF_InData* in_data, PF_OutData* out_data, Gradient::Key* key, bool* changed) {
    PF_AppSuite6* appSuiteP = nullptr;
    PF_Err err = AEFX_AcquireSuite(in_data, out_data, kPFAppSuite, kPFAppSuiteVersion6, nullptr,
                                   reinterpret_cast<void**>(&appSuiteP));
    if (appSuiteP == nullptr) {
        return err;
    }
    if (!err) {
        const PF_PixelFloat sample{key->color.a, key->color.r, key->color.g, key->color.b};
        PF_PixelFloat result{};
        const PF_Err pickErr = appSuiteP->PF_AppColorPickerDialog(kPickerTitle, &sample, false, &result);
        if (pickErr == PF_Err_NONE) {
            key->color.r = result.red;
            key->color.g = result.green;
            key->color.b = result.blue;
            *changed = true;
        } else if (pickErr != PF_Interrupt_CANCEL) {
            err = pickErr;
        }
    }
    const PF_Err releaseErr = AEFX_ReleaseSuite(in_data, out_data, kPFAppSuite, kPFAppSuiteVersion6, nullptr);
    return err ? err : releaseErr;
}

PF_Err DoClick(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
    if (extra->effect_win.area != PF_EA_CONTROL) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    PF_ParamDef* param = ControlParam(params, extra);
    GradientPtr gradient(suites, param->u.arb_d.value);

    const PF_Rect& frame = extra->effect_win.current_frame;
    PF_DoClickEventInfo& click = extra->u.do_click;
    const A_long px = click.screen_point.h;
    if (px < frame.left || px > frame.right) {
        return PF_Err_NONE;
    }
    PF_Rect bar;
    GetGradientRect(frame, &bar);
    const float w = static_cast<float>(bar.right - bar.left);
    float p = static_cast<float>(px - bar.left) / w;
    const float tolerance = kHitPixels / w;

    Gradient::KeyMap& keys = gradient->Keys();
    auto hit = keys.end();
    std::int32_t rank = -1;
    std::int32_t i = 0;
    for (auto it = keys.begin(); it != keys.end(); ++it, ++i) {
        if (std::fabs(it->first - p) < tolerance) {
            hit = it;
            rank = i;
            p = it->first;
            break;
        }
    }

    PF_Err err = PF_Err_NONE;
    bool changed = false;
    if (click.modifiers & PF_Mod_CMD_CTRL_KEY) {
        if (hit == keys.end()) {
            return PF_Err_NONE;
        }
        hit->second.type = NextType(hit->second.type);
        changed = true;
    } else if (click.num_clicks == 1) {
        if (hit == keys.end()) {
            return PF_Err_NONE;
        }
        click.send_drag = true;
        const Gradient::Key& key = hit->second;
        const DragMemory memory{static_cast<std::int64_t>(bar.left) + AEFX_ControlTruncToInt32(p * w) - px,
                                rank,
                                key.type,
                                key.color.r,
                                key.color.g,
                                key.color.b,
                                key.color.a};
        WriteDragMemory(extra, memory);
    } else if (click.num_clicks == 2) {
        if (hit == keys.end()) {
            // A bar of no width, clicked at its place, has no position to add: nothing changes.
            if (!std::isnan(p)) {
                Gradient::Key key;
                key.color = gradient->GetValueAt(p, &key.type);
                keys.insert({p, key});
                changed = true;
            }
        } else {
            err = PickStopColor(in_data, out_data, &hit->second, &changed);
        }
    }

    if (changed) {
        param->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    }
    if (!err) {
        extra->evt_out_flags = PF_EO_HANDLED_EVENT;
    }
    return err;
}

PF_Err DoDrag(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
    if (extra->effect_win.area != PF_EA_CONTROL) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    PF_ParamDef* param = ControlParam(params, extra);
    GradientPtr gradient(suites, param->u.arb_d.value);

    const PF_Rect& frame = extra->effect_win.current_frame;
    const PF_Point pointer = extra->u.do_click.screen_point;
    const bool inside = pointer.v <= frame.bottom;
    PF_Rect bar;
    GetGradientRect(frame, &bar);
    const float w = static_cast<float>(bar.right - bar.left);

    DragMemory memory = ReadDragMemory(extra);
    const std::int32_t grabOffset = static_cast<std::int32_t>(memory.grabOffset);  // its low 32 bits
    float p = static_cast<float>(static_cast<std::int64_t>(pointer.h) + grabOffset - bar.left) / w;
    p = std::max(0.0f, std::min(1.0f, p));  // in this order: NaN becomes 1

    Gradient::KeyMap& keys = gradient->Keys();
    if (memory.rank != -1) {
        const auto dragged = StopAt(keys, memory.rank);
        if (dragged == keys.end()) {
            return PF_Err_NONE;
        }
        if (keys.find(p) == dragged) {
            return PF_Err_NONE;  // already there
        }
        keys.erase(dragged);
        param->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    }
    if (inside) {
        const float step = p < 0.5f ? kDragStep : -kDragStep;
        while (keys.count(p) != 0) {
            p += step;
        }
        Gradient::Key key;
        key.type = static_cast<Gradient::KeyType>(memory.type);
        key.color = Gradient::Color{memory.r, memory.g, memory.b, memory.a};
        const auto inserted = keys.insert({p, key}).first;
        memory.rank = static_cast<std::int32_t>(std::distance(keys.begin(), inserted));
        param->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    } else {
        memory.rank = -1;  // below the control: the stop stays out until the pointer comes back
    }
    WriteDragMemory(extra, memory);
    return PF_Err_NONE;
}

// ---- drawing -------------------------------------------------------------------------------

// The right half of a marker, from (x, y) down to (x, y + 15), by the stop's own type.
void AddRightHalf(const DRAWBOT_PathSuite1* pathSuite, DRAWBOT_PathRef path, std::int32_t type, float x, float y,
                  PF_Err& err) {
    const float hw = kMarkerHalfWidth;
    const float h = kMarkerHeight;
    switch (type) {
        case Gradient::kLinear:
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x + hw, y + h / 2); });
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x, y + h); });
            break;
        case Gradient::kSin: {
            const DRAWBOT_PointF32 a1{x + hw / 2, y}, a2{x + hw, y + h / 4}, a3{x + hw, y + h / 2};
            const DRAWBOT_PointF32 b1{x + hw, y + h * 3 / 4}, b2{x + hw / 2, y + h}, b3{x, y + h};
            AEFX_ControlStep(err, [&] { return pathSuite->BezierTo(path, &a1, &a2, &a3); });
            AEFX_ControlStep(err, [&] { return pathSuite->BezierTo(path, &b1, &b2, &b3); });
            break;
        }
        case Gradient::kEdge:
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x + hw, y); });
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x + hw, y + h); });
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x, y + h); });
            break;
        default:
            break;
    }
}

// The left half, from (x, y + 15) back up, by the type of the stop before.
void AddLeftHalf(const DRAWBOT_PathSuite1* pathSuite, DRAWBOT_PathRef path, std::int32_t type, float x, float y,
                 PF_Err& err) {
    const float hw = kMarkerHalfWidth;
    const float h = kMarkerHeight;
    switch (type) {
        case Gradient::kLinear:
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x - hw, y + h / 2); });
            break;
        case Gradient::kSin: {
            const DRAWBOT_PointF32 a1{x - hw / 2, y + h}, a2{x - hw, y + h * 3 / 4}, a3{x - hw, y + h / 2};
            const DRAWBOT_PointF32 b1{x - hw, y + h / 4}, b2{x - hw / 2, y}, b3{x, y};
            AEFX_ControlStep(err, [&] { return pathSuite->BezierTo(path, &a1, &a2, &a3); });
            AEFX_ControlStep(err, [&] { return pathSuite->BezierTo(path, &b1, &b2, &b3); });
            break;
        }
        case Gradient::kEdge:
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x - hw, y + h); });
            AEFX_ControlStep(err, [&] { return pathSuite->LineTo(path, x - hw, y); });
            break;
        default:
            break;
    }
}

// The bar's pixels: each column the gradient's colour at its position, opaque, in the layout the
// surface takes (2: bytes 255, R, G, B; 3: bytes B, G, R, 255).
void FillBar(const Gradient& gradient, std::uint8_t* pixels, A_long w, A_long h, DRAWBOT_PixelLayout layout) {
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (A_long i = 0; i < w; ++i) {
        const Gradient::Color c = gradient.GetValueAt(static_cast<float>(i) / static_cast<float>(w), nullptr);
        const std::uint8_t r = ChannelByte(c.r), g = ChannelByte(c.g), b = ChannelByte(c.b);
        std::uint8_t pixel[4];
        if (layout == kDRAWBOT_PixelLayout_32RGB) {
            pixel[0] = 255, pixel[1] = r, pixel[2] = g, pixel[3] = b;
        } else {
            pixel[0] = b, pixel[1] = g, pixel[2] = r, pixel[3] = 255;
        }
        for (A_long row = 0; row < h; ++row) {
            std::memcpy(pixels + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(i) * 4, pixel, 4);
        }
    }
}

PF_Err DrawEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef*, PF_EventExtra* extra) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, ControlParam(params, extra)->u.arb_d.value);

    AEFX_DrawbotSuitesScope drawbot(in_data, out_data);
    PF_Err err = drawbot.Acquire();
    const DRAWBOT_Suites& db = drawbot.Suites();

    DRAWBOT_SupplierRef supplier = nullptr;
    DRAWBOT_SurfaceRef surface = nullptr;
    AEFX_ControlGetDrawingTargets(in_data, out_data, extra, db, err, &supplier, &surface);
    DRAWBOT_ColorRGBA background{}, outline{};
    AEFX_ControlStep(err, [&] { return AcquireColors(in_data, out_data, &background, &outline); });

    if (extra->effect_win.area == PF_EA_CONTROL) {
        const PF_Rect& frame = extra->effect_win.current_frame;
        PF_Rect bar;
        GetGradientRect(frame, &bar);
        const A_long w = bar.right - bar.left;
        const A_long h = bar.bottom - bar.top;

        AEFX_DrawbotObjectScope<DRAWBOT_PathRef> backgroundPath(db.supplier_suiteP);
        AEFX_DrawbotObjectScope<DRAWBOT_BrushRef> backgroundBrush(db.supplier_suiteP);
        AEFX_DrawbotObjectScope<DRAWBOT_ImageRef> image(db.supplier_suiteP);
        AEFX_ScopedPixelHandle pixels(suites.HandleSuite1());

        // The control's background, then the bar as an image of the gradient.
        AEFX_ControlFillFrame(db, supplier, surface, frame, background, backgroundPath, backgroundBrush, err);
        AEFX_ControlDrawPixelImage(
            db, supplier, surface, bar, pixels, image, err,
            [&](std::uint8_t* bytes, DRAWBOT_PixelLayout layout) { FillBar(*gradient, bytes, w, h, layout); });

        // The markers. Their holders are made even after an error (only the drawing is skipped),
        // as long as there is a supplier to make them with.
        std::optional<DRAWBOT_PenP> pen;
        if (db.supplier_suiteP != nullptr && supplier != nullptr) {
            pen.emplace(db.supplier_suiteP, supplier, &outline, 1.0f);
            std::int32_t previousType = Gradient::kEdge;
            const float y = static_cast<float>(bar.bottom) + 0.5f;
            for (const auto& [position, key] : gradient->Keys()) {
                const float x = static_cast<float>(bar.left) + std::roundf(position * static_cast<float>(w)) + 0.5f;
                DRAWBOT_PathP path(db.supplier_suiteP, supplier);
                AEFX_ControlStep(err, [&] { return db.path_suiteP->MoveTo(path, x, y); });
                AddRightHalf(db.path_suiteP, path, key.type, x, y, err);
                AddLeftHalf(db.path_suiteP, path, previousType, x, y, err);
                AEFX_ControlStep(err, [&] { return db.path_suiteP->Close(path); });
                const DRAWBOT_ColorRGBA fill{key.color.r, key.color.g, key.color.b, 1.0f};
                DRAWBOT_BrushP brush(db.supplier_suiteP, supplier, &fill);
                AEFX_ControlStep(
                    err, [&] { return db.surface_suiteP->FillPath(surface, brush, path, kDRAWBOT_FillType_EvenOdd); });
                AEFX_ControlStep(err, [&] { return db.surface_suiteP->StrokePath(surface, *pen, path); });
                previousType = key.type;
            }
        }

        const PF_Err imageErr = image.Release();
        err = err ? err : imageErr;
        pixels.Dispose();
        const PF_Err brushErr = backgroundBrush.Release();
        err = err ? err : brushErr;
        const PF_Err pathErr = backgroundPath.Release();
        err = err ? err : pathErr;
        pen.reset();
    }

    const PF_Err releaseErr = drawbot.Release();
    err = err ? err : releaseErr;
    if (!err) {
        extra->evt_out_flags = PF_EO_HANDLED_EVENT;
    }
    return err;
}

}  // namespace

PF_Err HandleGradientEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                           PF_EventExtra* extra) {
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
