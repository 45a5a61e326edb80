// The Drawbot host's drawing side: images from the effect's buffers, paths, and the surface
// calls that put them on the canvas.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumispan_host/Drawbot.h"

namespace lumispan::host {

namespace {

// The one error this file returns for its own refusals; an error from Injected is passed back
// unchanged instead.
constexpr DRAWBOT_Err kBadParam = PF_Err_BAD_CALLBACK_PARAM;

// Formats a float for the call log with %g, so 0.5 logs as "0.5" and 10000000 as "1e+07"; 32 bytes
// holds any %g rendering of a double.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string ErrText(DRAWBOT_Err err) { return "error " + std::to_string(err); }

// Rounds to nearest by adding a/2 before dividing: c=64, a=128 gives (16320+64)/128 = 128. Zero
// alpha gives 0 instead of dividing by zero.
std::uint8_t Unpremultiply(std::uint8_t c, std::uint8_t a) {
    return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);
}

// One pixel of a buffer in a Drawbot layout, as straight RGBA; false for a layout not known here.
bool ReadPixel(const std::uint8_t* p, DRAWBOT_PixelLayout layout, Rgba8* out) {
    // Each case names where red, green, blue and alpha sit in the source bytes; the 24-bit layouts
    // get alpha 255, and the premultiplied ones are divided back by their alpha byte.
    switch (layout) {
        case kDRAWBOT_PixelLayout_24RGB:
            *out = Rgba8{p[0], p[1], p[2], 255};
            return true;
        case kDRAWBOT_PixelLayout_24BGR:
            *out = Rgba8{p[2], p[1], p[0], 255};
            return true;
        case kDRAWBOT_PixelLayout_32ARGB_Straight:
            *out = Rgba8{p[1], p[2], p[3], p[0]};
            return true;
        case kDRAWBOT_PixelLayout_32BGRA_Straight:
            *out = Rgba8{p[2], p[1], p[0], p[3]};
            return true;
        case kDRAWBOT_PixelLayout_32ARGB_Premul:
            *out = Rgba8{Unpremultiply(p[1], p[0]), Unpremultiply(p[2], p[0]), Unpremultiply(p[3], p[0]), p[0]};
            return true;
        case kDRAWBOT_PixelLayout_32BGRA_Premul:
            *out = Rgba8{Unpremultiply(p[2], p[3]), Unpremultiply(p[1], p[3]), Unpremultiply(p[0], p[3]), p[3]};
            return true;
        default:
            return false;
    }
}

// Only the two 24-bit layouts count as 3 bytes; any other value, known or not, counts as 4, so
// callers confirm the layout with ReadPixel first.
int BytesPerPixel(DRAWBOT_PixelLayout layout) {
    return layout == kDRAWBOT_PixelLayout_24RGB || layout == kDRAWBOT_PixelLayout_24BGR ? 3 : 4;
}

}  // namespace

// Copies the effect's pixels into a host-owned image of straight RGBA, packed row after row with
// no padding. An injected error is logged and returned before any argument is looked at. The
// checks after it come in order: supplier, layout known, layout enabled for this surface, then
// sizes. Each refusal logs the call and notes a problem.
DRAWBOT_Err DrawbotHost::NewImageFromBuffer(DRAWBOT_SupplierRef supplier, int width, int height, int rowBytes,
                                            DRAWBOT_PixelLayout layout, const void* data, DRAWBOT_ImageRef* image) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const std::string args = "NewImageFromBuffer " + std::to_string(width) + " " + std::to_string(height) + " " +
                             std::to_string(rowBytes) + " " + std::to_string(layout);
    if (const DRAWBOT_Err err = Injected("NewImageFromBuffer")) {
        Log(args + " -> " + ErrText(err));
        return err;
    }
    const auto refuse = [&](const std::string& why) {
        Log(args + " -> " + ErrText(kBadParam));
        Problem("NewImageFromBuffer: " + why);
        return kBadParam;
    };
    // The member pointer tells DrawingOf which field of a Drawing to match, here the supplier
    // rather than the surface.
    if (DrawingOf(supplier, &Drawing::supplier) == nullptr) {
        return refuse("an unknown supplier");
    }
    // Reading a zeroed four-byte pixel asks whether ReadPixel knows the layout without touching
    // the caller's data; four bytes cover every layout it reads.
    Rgba8 probe;
    const std::uint8_t zero[4] = {};
    if (!ReadPixel(zero, layout, &probe)) {
        return refuse("pixel layout " + std::to_string(layout) + " is not one of Drawbot's");
    }
    // Only the 32-bit layouts can be switched off per surface through mLayouts; the 24-bit ones
    // are never gated here.
    const bool argb = layout == kDRAWBOT_PixelLayout_32ARGB_Straight || layout == kDRAWBOT_PixelLayout_32ARGB_Premul;
    const bool bgra = layout == kDRAWBOT_PixelLayout_32BGRA_Straight || layout == kDRAWBOT_PixelLayout_32BGRA_Premul;
    if ((argb && !mLayouts.supportsARGB) || (bgra && !mLayouts.supportsBGRA)) {
        return refuse("pixel layout " + std::to_string(layout) + " is not supported by this surface");
    }
    // The row check runs in long long so width times bytes per pixel cannot overflow int. At width
    // 100 in a 32-bit layout, rowBytes 400 or more passes and 399 is refused. Any padding past the
    // width is skipped by stepping rows at rowBytes.
    if (width <= 0 || height <= 0 || data == nullptr ||
        static_cast<long long>(rowBytes) < static_cast<long long>(width) * BytesPerPixel(layout)) {
        return refuse("no pixels, or rows shorter than the width");
    }
    auto object = std::make_unique<Object>();
    object->kind = Kind::kImage;
    object->image.width = width;
    object->image.height = height;
    object->image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes);
        for (int x = 0; x < width; ++x) {
            // The result is ignored because the layout was already proven known by the probe
            // above.
            ReadPixel(row + static_cast<std::size_t>(x) * BytesPerPixel(layout), layout,
                      &object->image.pixels[static_cast<std::size_t>(y) * width + x]);
        }
    }
    *image = reinterpret_cast<DRAWBOT_ImageRef>(Adopt(std::move(object)));
    // The log names the new image by the host's creation count mCreated.
    Log(args + " -> image" + std::to_string(mCreated));
    return 0;
}

// Shared by every path-building Drawbot function, with `function` naming the caller for lookup,
// injection and the log. The log line is built first so that failed calls also show their values.
// Segments are appended in call order.
DRAWBOT_Err DrawbotHost::AddToPath(const char* function, DRAWBOT_PathRef pathRef, DrawbotSegment segment) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Object* path = Find(pathRef, Kind::kPath, function);
    // A path ref that is unknown or already released is logged as "(not alive)" rather than
    // refused here, so the injected error can still come first.
    std::string line = std::string(function) + " " + (path != nullptr ? Name(*path) : "(not alive)");
    for (float v : segment.values) {
        line += " " + Num(v);
    }
    if (const DRAWBOT_Err err = Injected(function)) {
        Log(line + " -> " + ErrText(err));
        return err;
    }
    if (path == nullptr) {
        Log(line + " -> " + ErrText(kBadParam));
        return kBadParam;
    }
    path->path.push_back(std::move(segment));
    Log(line);
    return 0;
}

// Records the fill in mOperations and also paints it on the drawing's canvas, so tests can check
// either the sequence of calls or the pixels. Brush and path are looked up before the injection
// check only to name them in the log.
DRAWBOT_Err DrawbotHost::FillPath(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brushRef, DRAWBOT_PathRef pathRef,
                                  DRAWBOT_FillType fillType) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Object* brush = Find(brushRef, Kind::kBrush, "FillPath");
    Object* path = Find(pathRef, Kind::kPath, "FillPath");
    const std::string line = "FillPath " + (brush != nullptr ? Name(*brush) : "(not alive)") + " " +
                             (path != nullptr ? Name(*path) : "(not alive)") + " " + std::to_string(fillType);
    if (const DRAWBOT_Err err = Injected("FillPath")) {
        Log(line + " -> " + ErrText(err));
        return err;
    }
    // Only an unknown surface is noted as a problem here; brush and path lookups were given the
    // function name through Find.
    Drawing* drawing = DrawingOf(surface, &Drawing::surface);
    if (drawing == nullptr) {
        Problem("FillPath was given an unknown surface");
    }
    if (drawing == nullptr || brush == nullptr || path == nullptr) {
        Log(line + " -> " + ErrText(kBadParam));
        return kBadParam;
    }
    DrawbotOperation op;
    op.kind = DrawbotOperation::kFill;
    op.color = brush->color;
    op.fillType = fillType;
    op.path = path->path;
    mOperations.push_back(op);
    drawing->canvas->Fill(path->path, brush->color, fillType);
    Log(line);
    return 0;
}

// Same order as FillPath: look up, log, injected error, then the surface, pen and path checks,
// record, paint. The pen's colour and size travel into both the record and the canvas.
DRAWBOT_Err DrawbotHost::StrokePath(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef penRef, DRAWBOT_PathRef pathRef) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Object* pen = Find(penRef, Kind::kPen, "StrokePath");
    Object* path = Find(pathRef, Kind::kPath, "StrokePath");
    const std::string line = "StrokePath " + (pen != nullptr ? Name(*pen) : "(not alive)") + " " +
                             (path != nullptr ? Name(*path) : "(not alive)");
    if (const DRAWBOT_Err err = Injected("StrokePath")) {
        Log(line + " -> " + ErrText(err));
        return err;
    }
    Drawing* drawing = DrawingOf(surface, &Drawing::surface);
    if (drawing == nullptr) {
        Problem("StrokePath was given an unknown surface");
    }
    if (drawing == nullptr || pen == nullptr || path == nullptr) {
        Log(line + " -> " + ErrText(kBadParam));
        return kBadParam;
    }
    DrawbotOperation op;
    op.kind = DrawbotOperation::kStroke;
    op.color = pen->color;
    op.penSize = pen->size;
    op.path = path->path;
    mOperations.push_back(op);
    drawing->canvas->Stroke(path->path, pen->color, pen->size);
    Log(line);
    return 0;
}

// `origin` must be non-null: it is read while the log line is built, before any check. The record
// keeps only the image's size, not its pixels.
DRAWBOT_Err DrawbotHost::DrawImage(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef imageRef,
                                   const DRAWBOT_PointF32* origin, float alpha) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Object* image = Find(imageRef, Kind::kImage, "DrawImage");
    const std::string line = "DrawImage " + (image != nullptr ? Name(*image) : "(not alive)") + " " + Num(origin->x) +
                             " " + Num(origin->y) + " " + Num(alpha);
    if (const DRAWBOT_Err err = Injected("DrawImage")) {
        Log(line + " -> " + ErrText(err));
        return err;
    }
    Drawing* drawing = DrawingOf(surface, &Drawing::surface);
    if (drawing == nullptr) {
        Problem("DrawImage was given an unknown surface");
    }
    if (drawing == nullptr || image == nullptr) {
        Log(line + " -> " + ErrText(kBadParam));
        return kBadParam;
    }
    DrawbotOperation op;
    op.kind = DrawbotOperation::kImage;
    op.origin = *origin;
    op.alpha = alpha;
    op.imageWidth = image->image.width;
    op.imageHeight = image->image.height;
    mOperations.push_back(op);
    drawing->canvas->DrawImage(image->image, origin->x, origin->y, alpha);
    Log(line);
    return 0;
}

// Each pixel's difference is its largest single-channel gap. For (10,20,30,255) against
// (12,20,25,255) that is 5, which tolerance 4 counts and tolerance 5 does not. Canvases of
// different sizes report 255 and the larger pixel count without comparing anything.
CanvasDifference Compare(const DrawbotCanvas& a, const DrawbotCanvas& b, int tolerance) {
    CanvasDifference d;
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        d.largest = 255;
        d.pixelsOver = std::max(a.Width() * a.Height(), b.Width() * b.Height());
        return d;
    }
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba8 p = a.Pixel(x, y), q = b.Pixel(x, y);
            const int diff =
                std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            d.largest = std::max(d.largest, diff);
            if (diff > tolerance) {
                ++d.pixelsOver;
            }
        }
    }
    return d;
}

// Logs the call, notes a problem and returns kBadParam, so an effect that relies on a function
// this host leaves out fails in the run's problem list rather than silently.
DRAWBOT_Err DrawbotHost::NotServed(const char* function) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log(std::string(function) + " -> " + ErrText(kBadParam));
    Problem(std::string(function) + " was called; this host does not serve it");
    return kBadParam;
}

}  // namespace lumispan::host
