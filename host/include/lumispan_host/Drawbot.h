// The host's Drawbot side: the four Drawbot suites behind a real rasteriser, as the Effect
// Controls panel offers them to a custom control's draw event.
//
// A draw event carries a context (PF_ContextH); "PF Effect Custom UI Suite" turns it into a
// drawing reference, whose supplier makes brushes, pens, paths and images and whose surface fills,
// strokes and draws them onto a DrawbotCanvas. Every call is logged; every object is counted from
// its creation to its last release, and one still alive when its event ends is a problem of the
// host (Host::Problems()). Any Drawbot function can be made to fail.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "adobesdk/drawbotsuite/DrawbotSuiteTypes.h"

namespace lumispan::host {

// An 8-bit pixel with straight alpha, as a person sees it.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Rgba8& o) const { return !(*this == o); }
};

// One piece of a path, with the numbers the effect gave.
struct DrawbotSegment {
    enum Kind { kMove, kLine, kBezier, kRect, kClose };
    Kind kind = kMove;
    // kMove, kLine: x y; kBezier: x1 y1 x2 y2 x3 y3; kRect: left top width height; kClose: none.
    std::vector<float> values;
};

// An image made from the effect's buffer: straight RGBA, rows top to bottom.
struct DrawbotImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;
};

// What one surface call drew.
struct DrawbotOperation {
    enum Kind { kFill, kStroke, kImage };
    Kind kind = kFill;
    DRAWBOT_ColorRGBA color{};    // the brush's or the pen's
    float penSize = 0.0f;         // kStroke
    DRAWBOT_FillType fillType{};  // kFill
    std::vector<DrawbotSegment> path;
    DRAWBOT_PointF32 origin{};  // kImage
    float alpha = 0.0f;         // kImage
    int imageWidth = 0;         // kImage
    int imageHeight = 0;        // kImage
};

// A picture the host draws into (the panel, or the part of it a test looks at): RGBA pixels, y
// down, drawn with anti-aliasing by cairo.
class DrawbotCanvas {
public:
    DrawbotCanvas(int width, int height, Rgba8 fill = Rgba8{});
    ~DrawbotCanvas();
    DrawbotCanvas(const DrawbotCanvas&) = delete;
    DrawbotCanvas& operator=(const DrawbotCanvas&) = delete;

    int Width() const;
    int Height() const;
    Rgba8 Pixel(int x, int y) const;

    bool WritePng(const std::string& path, std::string* error) const;
    // Null, with a reason in *error, for a file that is not a PNG cairo can read.
    static std::unique_ptr<DrawbotCanvas> ReadPng(const std::string& path, std::string* error);

    void Fill(const std::vector<DrawbotSegment>& path, const DRAWBOT_ColorRGBA& color, DRAWBOT_FillType fillType);
    void Stroke(const std::vector<DrawbotSegment>& path, const DRAWBOT_ColorRGBA& color, float width);
    void DrawImage(const DrawbotImage& image, float x, float y, float alpha);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// How far two canvases differ: the largest difference of any channel, and how many pixels
// differ by more than `tolerance` in some channel. Different sizes: every pixel counts.
struct CanvasDifference {
    int largest = 0;
    int pixelsOver = 0;
};
CanvasDifference Compare(const DrawbotCanvas& a, const DrawbotCanvas& b, int tolerance);

class DrawbotHost {
public:
    // The supplier's answers about pixel layouts.
    struct PixelLayouts {
        bool prefersARGB = false;
        bool supportsARGB = true;
        bool prefersBGRA = true;
        bool supportsBGRA = true;
    };
    static PixelLayouts PrefersARGB() { return {true, true, false, true}; }
    static PixelLayouts PrefersBGRA() { return {false, true, true, true}; }
    static PixelLayouts PrefersNeither() { return {false, true, false, true}; }

    DrawbotHost() = default;
    ~DrawbotHost();
    DrawbotHost(const DrawbotHost&) = delete;
    DrawbotHost& operator=(const DrawbotHost&) = delete;

    void SetPixelLayouts(const PixelLayouts& layouts);

    // ---- contexts ---------------------------------------------------------------------------
    // The context of one event: with a canvas, a drawing reference can be had for it.
    PF_ContextH BeginContext(DrawbotCanvas* canvas);
    // The event is over: objects still alive are noted as problems and freed.
    void EndContext(PF_ContextH context);
    // The drawing reference of a context (PF_GetDrawingReference); null for an unknown context or
    // one without a canvas.
    DRAWBOT_DrawRef DrawRefOf(PF_ContextH context);

    // ---- failure injection ------------------------------------------------------------------
    // The next `count` calls of the Drawbot function `function` (its published name), after `skip`
    // more succeed, fail with `err` and do nothing.
    void Fail(const std::string& function, DRAWBOT_Err err, int skip = 0, int count = 1);

    // ---- what happened ----------------------------------------------------------------------
    // One line per call, in order: the function, its arguments, "->" and what it gave ("brush3",
    // "true", "error 4"); objects are named by kind and a number counted from 1 per host.
    std::vector<std::string> Calls() const;
    void ClearCalls();
    std::vector<DrawbotOperation> Operations() const;
    void ClearOperations();
    int LiveObjects() const;
    int CreatedObjects() const;
    int DestroyedObjects() const;
    // Objects alive now and misuses seen (a release of an object that is not alive, a call naming
    // an unknown reference, an object left alive at the end of an event, a function not served).
    std::vector<std::string> Problems() const;
    void ClearProblems();

    // ---- the suites' side (DrawbotSuites.cpp) -----------------------------------------------
    DRAWBOT_Err GetSupplier(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier);
    DRAWBOT_Err GetSurface(DRAWBOT_DrawRef draw, DRAWBOT_SurfaceRef* surface);
    DRAWBOT_Err NewPen(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, float size, DRAWBOT_PenRef* pen);
    DRAWBOT_Err NewBrush(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, DRAWBOT_BrushRef* brush);
    DRAWBOT_Err NewPath(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path);
    DRAWBOT_Err NewImageFromBuffer(DRAWBOT_SupplierRef supplier, int width, int height, int rowBytes,
                                   DRAWBOT_PixelLayout layout, const void* data, DRAWBOT_ImageRef* image);
    // Which: "SupportsPixelLayoutBGRA", "PrefersPixelLayoutBGRA", "SupportsPixelLayoutARGB" or
    // "PrefersPixelLayoutARGB".
    DRAWBOT_Err PixelLayoutQuery(const char* which, DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* answer);
    DRAWBOT_Err RetainObject(DRAWBOT_ObjectRef object);
    DRAWBOT_Err ReleaseObject(DRAWBOT_ObjectRef object);
    DRAWBOT_Err FillPath(DRAWBOT_SurfaceRef surface, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path,
                         DRAWBOT_FillType fillType);
    DRAWBOT_Err StrokePath(DRAWBOT_SurfaceRef surface, DRAWBOT_PenRef pen, DRAWBOT_PathRef path);
    DRAWBOT_Err DrawImage(DRAWBOT_SurfaceRef surface, DRAWBOT_ImageRef image, const DRAWBOT_PointF32* origin,
                          float alpha);
    DRAWBOT_Err AddToPath(const char* function, DRAWBOT_PathRef path, DrawbotSegment segment);
    // A Drawbot function this host does not serve: logged, noted as a problem, refused.
    DRAWBOT_Err NotServed(const char* function);

private:
    enum class Kind { kPen, kBrush, kPath, kImage };
    struct Object {
        Kind kind = Kind::kPath;
        int number = 0;
        int refs = 1;
        DRAWBOT_ColorRGBA color{};
        float size = 0.0f;
        std::vector<DrawbotSegment> path;
        DrawbotImage image;
    };
    // The three references of a drawing are the addresses of these members.
    struct Drawing {
        DrawbotCanvas* canvas = nullptr;
        char draw = 0;
        char supplier = 0;
        char surface = 0;
    };
    struct Failure {
        DRAWBOT_Err err = 0;
        int skip = 0;
        int count = 0;
    };

    // Every call starts here: the injected failure of `function`, if one is due.
    DRAWBOT_Err Injected(const std::string& function);
    void Log(std::string line);
    void Problem(std::string problem);
    Drawing* DrawingOf(const void* ref, char Drawing::*member);
    Object* Find(const void* ref, Kind kind, const char* function);
    // Keeps a new object (one reference) and numbers it; its address is its reference.
    Object* Adopt(std::unique_ptr<Object> object);
    static std::string Name(const Object& object);

    mutable std::recursive_mutex mMutex;
    PixelLayouts mLayouts;
    std::map<const Drawing*, std::unique_ptr<Drawing>> mDrawings;
    std::map<const Object*, std::unique_ptr<Object>> mObjects;
    std::map<std::string, Failure> mFailures;
    std::vector<std::string> mCalls;
    std::vector<DrawbotOperation> mOperations;
    std::vector<std::string> mProblems;
    int mCreated = 0;
    int mDestroyed = 0;
};

}  // namespace lumispan::host
