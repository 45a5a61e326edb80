// "DRAWBOT Draw Suite" v1, "DRAWBOT Supplier Suite" v1, "DRAWBOT Surface Suite" v2, "DRAWBOT Path
// Suite" v1 and "PF Effect Custom UI Suite" v1: plain C entries that hand each call to the
// current host's DrawbotHost.
#include "HostSuites.h"
#include "lumispan_host/Host.h"

namespace lumispan::host {

namespace {

// Looks up the current host on each call, so every plain C entry below acts on whichever host is
// current when the plugin calls it.
DrawbotHost& Db() { return Host::Current().Drawbot(); }

// ---- draw ------------------------------------------------------------------------------------

DRAWBOT_Err GetSupplier(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier) {
    return Db().GetSupplier(draw, supplier);
}
DRAWBOT_Err GetSurface(DRAWBOT_DrawRef draw, DRAWBOT_SurfaceRef* surface) { return Db().GetSurface(draw, surface); }

// ---- supplier --------------------------------------------------------------------------------

DRAWBOT_Err NewPen(DRAWBOT_SupplierRef s, const DRAWBOT_ColorRGBA* color, float size, DRAWBOT_PenRef* pen) {
    return Db().NewPen(s, color, size, pen);
}
DRAWBOT_Err NewBrush(DRAWBOT_SupplierRef s, const DRAWBOT_ColorRGBA* color, DRAWBOT_BrushRef* brush) {
    return Db().NewBrush(s, color, brush);
}
// Unserved supplier calls go to NotServed with their own names.
DRAWBOT_Err SupportsText(DRAWBOT_SupplierRef, DRAWBOT_Boolean*) { return Db().NotServed("SupportsText"); }
DRAWBOT_Err GetDefaultFontSize(DRAWBOT_SupplierRef, float*) { return Db().NotServed("GetDefaultFontSize"); }
DRAWBOT_Err NewDefaultFont(DRAWBOT_SupplierRef, float, DRAWBOT_FontRef*) { return Db().NotServed("NewDefaultFont"); }
// Passes the buffer and its description through unchanged.
DRAWBOT_Err NewImageFromBuffer(DRAWBOT_SupplierRef s, int w, int h, int rowBytes, DRAWBOT_PixelLayout layout,
                               const void* data, DRAWBOT_ImageRef* image) {
    return Db().NewImageFromBuffer(s, w, h, rowBytes, layout, data, image);
}
DRAWBOT_Err NewPath(DRAWBOT_SupplierRef s, DRAWBOT_PathRef* path) { return Db().NewPath(s, path); }
// Each query passes its own name, which PixelLayoutQuery uses to pick the flag, to log the call
// and to look up injected failures.
DRAWBOT_Err SupportsPixelLayoutBGRA(DRAWBOT_SupplierRef s, DRAWBOT_Boolean* b) {
    return Db().PixelLayoutQuery("SupportsPixelLayoutBGRA", s, b);
}
DRAWBOT_Err PrefersPixelLayoutBGRA(DRAWBOT_SupplierRef s, DRAWBOT_Boolean* b) {
    return Db().PixelLayoutQuery("PrefersPixelLayoutBGRA", s, b);
}
DRAWBOT_Err SupportsPixelLayoutARGB(DRAWBOT_SupplierRef s, DRAWBOT_Boolean* b) {
    return Db().PixelLayoutQuery("SupportsPixelLayoutARGB", s, b);
}
DRAWBOT_Err PrefersPixelLayoutARGB(DRAWBOT_SupplierRef s, DRAWBOT_Boolean* b) {
    return Db().PixelLayoutQuery("PrefersPixelLayoutARGB", s, b);
}
// Retain and release act on any live object, whatever its kind.
DRAWBOT_Err RetainObject(DRAWBOT_ObjectRef object) { return Db().RetainObject(object); }
DRAWBOT_Err ReleaseObject(DRAWBOT_ObjectRef object) { return Db().ReleaseObject(object); }

// ---- surface ---------------------------------------------------------------------------------

DRAWBOT_Err PushStateStack(DRAWBOT_SurfaceRef) { return Db().NotServed("PushStateStack"); }
// Of the surface calls, only FillPath, StrokePath and DrawImage are served. State stacks, painting
// rectangles, clipping, transforms, text, flushing and the policy calls go to NotServed.
DRAWBOT_Err PopStateStack(DRAWBOT_SurfaceRef) { return Db().NotServed("PopStateStack"); }
DRAWBOT_Err PaintRect(DRAWBOT_SurfaceRef, const DRAWBOT_ColorRGBA*, const DRAWBOT_RectF32*) {
    return Db().NotServed("PaintRect");
}
DRAWBOT_Err FillPath(DRAWBOT_SurfaceRef s, DRAWBOT_BrushRef brush, DRAWBOT_PathRef path, DRAWBOT_FillType fill) {
    return Db().FillPath(s, brush, path, fill);
}
DRAWBOT_Err StrokePath(DRAWBOT_SurfaceRef s, DRAWBOT_PenRef pen, DRAWBOT_PathRef path) {
    return Db().StrokePath(s, pen, path);
}
DRAWBOT_Err Clip(DRAWBOT_SurfaceRef, DRAWBOT_SupplierRef, const DRAWBOT_Rect32*) { return Db().NotServed("Clip"); }
DRAWBOT_Err GetClipBounds(DRAWBOT_SurfaceRef, DRAWBOT_Rect32*) { return Db().NotServed("GetClipBounds"); }
DRAWBOT_Err IsWithinClipBounds(DRAWBOT_SurfaceRef, const DRAWBOT_Rect32*, DRAWBOT_Boolean*) {
    return Db().NotServed("IsWithinClipBounds");
}
DRAWBOT_Err Transform(DRAWBOT_SurfaceRef, const DRAWBOT_MatrixF32*) { return Db().NotServed("Transform"); }
DRAWBOT_Err DrawString(DRAWBOT_SurfaceRef, DRAWBOT_BrushRef, DRAWBOT_FontRef, const DRAWBOT_UTF16Char_ptr,
                       const DRAWBOT_PointF32*, DRAWBOT_TextAlignment, DRAWBOT_TextTruncation, float) {
    return Db().NotServed("DrawString");
}
DRAWBOT_Err DrawImage(DRAWBOT_SurfaceRef s, DRAWBOT_ImageRef image, const DRAWBOT_PointF32* origin, float alpha) {
    return Db().DrawImage(s, image, origin, alpha);
}
DRAWBOT_Err SetInterpolationPolicy(DRAWBOT_SurfaceRef, DRAWBOT_InterpolationPolicy) {
    return Db().NotServed("SetInterpolationPolicy");
}
DRAWBOT_Err GetInterpolationPolicy(DRAWBOT_SurfaceRef, DRAWBOT_InterpolationPolicy*) {
    return Db().NotServed("GetInterpolationPolicy");
}
DRAWBOT_Err SetAntiAliasPolicy(DRAWBOT_SurfaceRef, DRAWBOT_AntiAliasPolicy) {
    return Db().NotServed("SetAntiAliasPolicy");
}
DRAWBOT_Err GetAntiAliasPolicy(DRAWBOT_SurfaceRef, DRAWBOT_AntiAliasPolicy*) {
    return Db().NotServed("GetAntiAliasPolicy");
}
DRAWBOT_Err Flush(DRAWBOT_SurfaceRef) { return Db().NotServed("Flush"); }

// ---- path ------------------------------------------------------------------------------------

DRAWBOT_Err MoveTo(DRAWBOT_PathRef path, float x, float y) {
    // Each path call builds a segment with its values in the order BuildPath reads them, and
    // passes its own name along.
    return Db().AddToPath("MoveTo", path, DrawbotSegment{DrawbotSegment::kMove, {x, y}});
}
DRAWBOT_Err LineTo(DRAWBOT_PathRef path, float x, float y) {
    return Db().AddToPath("LineTo", path, DrawbotSegment{DrawbotSegment::kLine, {x, y}});
}
// The three points become six values in the order cairo_curve_to takes them: two control points,
// then the end point.
DRAWBOT_Err BezierTo(DRAWBOT_PathRef path, const DRAWBOT_PointF32* p1, const DRAWBOT_PointF32* p2,
                     const DRAWBOT_PointF32* p3) {
    return Db().AddToPath("BezierTo", path,
                          DrawbotSegment{DrawbotSegment::kBezier, {p1->x, p1->y, p2->x, p2->y, p3->x, p3->y}});
}
// The rectangle is stored as left, top, width and height, which cairo_rectangle reads as position
// and size.
DRAWBOT_Err AddRect(DRAWBOT_PathRef path, const DRAWBOT_RectF32* r) {
    return Db().AddToPath("AddRect", path,
                          DrawbotSegment{DrawbotSegment::kRect, {r->left, r->top, r->width, r->height}});
}
// Arcs are not served, so a path that needs one gets no segment.
DRAWBOT_Err AddArc(DRAWBOT_PathRef, const DRAWBOT_PointF32*, float, float, float) { return Db().NotServed("AddArc"); }
// Close carries no values.
DRAWBOT_Err Close(DRAWBOT_PathRef path) {
    return Db().AddToPath("Close", path, DrawbotSegment{DrawbotSegment::kClose, {}});
}

// ---- custom UI -------------------------------------------------------------------------------

PF_Err GetDrawingReference(const PF_ContextH context, DRAWBOT_DrawRef* referenceP0) {
    const DRAWBOT_DrawRef ref = Db().DrawRefOf(context);
    // The reference is written only when the plugin supplies a place for it. The result still
    // reports whether the context has a drawing with a canvas.
    if (referenceP0 != nullptr) {
        *referenceP0 = ref;
    }
    return ref != nullptr ? PF_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

// Positional initialisation: each table lists its functions in the field order of its suite
// struct, so moving an entry would route calls to the wrong function.
const DRAWBOT_DrawbotSuite1 S_drawSuite = {GetSupplier, GetSurface};
const DRAWBOT_SupplierSuite1 S_supplierSuite = {NewPen,
                                                NewBrush,
                                                SupportsText,
                                                GetDefaultFontSize,
                                                NewDefaultFont,
                                                NewImageFromBuffer,
                                                NewPath,
                                                SupportsPixelLayoutBGRA,
                                                PrefersPixelLayoutBGRA,
                                                SupportsPixelLayoutARGB,
                                                PrefersPixelLayoutARGB,
                                                RetainObject,
                                                ReleaseObject};
const DRAWBOT_SurfaceSuite2 S_surfaceSuite = {
    PushStateStack,         PopStateStack,      PaintRect,          FillPath,   StrokePath, Clip,
    GetClipBounds,          IsWithinClipBounds, Transform,          DrawString, DrawImage,  SetInterpolationPolicy,
    GetInterpolationPolicy, SetAntiAliasPolicy, GetAntiAliasPolicy, Flush};
const DRAWBOT_PathSuite1 S_pathSuite = {MoveTo, LineTo, BezierTo, AddRect, AddArc, Close};
const PF_EffectCustomUISuite1 S_customUISuite = {GetDrawingReference};

}  // namespace

// Registers each table under its suite name and the version its struct matches.
void RegisterDrawbotSuites(SuiteRegistry& suites) {
    suites.Add(kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuite_Version1, &S_drawSuite);
    suites.Add(kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuite_Version1, &S_supplierSuite);
    suites.Add(kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuite_Version2, &S_surfaceSuite);
    suites.Add(kDRAWBOT_PathSuite, kDRAWBOT_PathSuite_Version1, &S_pathSuite);
    suites.Add(kPFEffectCustomUISuite, kPFEffectCustomUISuiteVersion1, &S_customUISuite);
}

}  // namespace lumispan::host
