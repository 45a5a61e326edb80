// The Drawbot side of the stand-in host: contexts and their drawings, the objects the supplier
// makes with their reference counts, the call log, failure injection and the problems seen.
#include <cstdio>
#include <cstring>
#include <utility>

#include "lumispan_host/Drawbot.h"

namespace lumispan::host {

namespace {

// Formats with %g, so 1 is logged as "1" and 0.5 as "0.5", keeping log lines short and stable.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string ColorText(const DRAWBOT_ColorRGBA& c) {
    return Num(c.red) + " " + Num(c.green) + " " + Num(c.blue) + " " + Num(c.alpha);
}

std::string ErrText(DRAWBOT_Err err) { return "error " + std::to_string(err); }

// Drawbot errors reuse the plugin error value for a bad callback parameter.
constexpr DRAWBOT_Err kBadParam = PF_Err_BAD_CALLBACK_PARAM;

}  // namespace

DrawbotHost::~DrawbotHost() = default;

// These flags are the answers that PixelLayoutQuery gives.
void DrawbotHost::SetPixelLayouts(const PixelLayouts& layouts) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mLayouts = layouts;
}

// ---- contexts --------------------------------------------------------------------------------

PF_ContextH DrawbotHost::BeginContext(DrawbotCanvas* canvas) {
    // The Drawing is owned by mDrawings under its own address, and that address is the handle
    // returned. The canvas may be null, in which case DrawRefOf gives no draw reference for the
    // context.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto drawing = std::make_unique<Drawing>();
    drawing->canvas = canvas;
    Drawing* raw = drawing.get();
    mDrawings[raw] = std::move(drawing);
    return reinterpret_cast<PF_ContextH>(raw);
}

void DrawbotHost::EndContext(PF_ContextH context) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mDrawings.erase(reinterpret_cast<const Drawing*>(context));
    // Objects are not tied to a drawing. Every object still alive, whichever context made it, is
    // reported with its remaining references, counted as destroyed and freed by the clear below.
    for (const auto& [ref, object] : mObjects) {
        Problem(Name(*object) + " is still alive at the end of the event (" + std::to_string(object->refs) +
                " reference(s))");
        ++mDestroyed;
    }
    mObjects.clear();
}

// The draw reference is the address of the drawing's draw member. A context that is unknown or has
// no canvas gets null.
DRAWBOT_DrawRef DrawbotHost::DrawRefOf(PF_ContextH context) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mDrawings.find(reinterpret_cast<const Drawing*>(context));
    if (it == mDrawings.end() || it->second->canvas == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<DRAWBOT_DrawRef>(&it->second->draw);
}

// Maps a reference back to its drawing by comparing it with the address of the given member in
// each drawing. Draw, supplier and surface are distinct members, so a supplier passed where a draw
// reference is expected matches nothing. The scan is linear in the number of open contexts.
DrawbotHost::Drawing* DrawbotHost::DrawingOf(const void* ref, char Drawing::*member) {
    for (auto& [key, drawing] : mDrawings) {
        if (ref == &(drawing.get()->*member)) {
            return drawing.get();
        }
    }
    return nullptr;
}

// ---- failure injection and the log --------------------------------------------------------------

void DrawbotHost::Fail(const std::string& function, DRAWBOT_Err err, int skip, int count) {
    // Replaces any earlier schedule for the same function: the next skip calls succeed, the count
    // calls after them fail with err, and later calls succeed again.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mFailures[function] = Failure{err, skip, count};
}

// Consumes one step of the schedule. With skip 1 and count 2, calls one to four return 0, err, err
// and 0. It returns 0 for no failure and must be called with mMutex held.
DRAWBOT_Err DrawbotHost::Injected(const std::string& function) {
    auto it = mFailures.find(function);
    if (it == mFailures.end() || it->second.count <= 0) {
        return 0;
    }
    if (it->second.skip > 0) {
        --it->second.skip;
        return 0;
    }
    --it->second.count;
    return it->second.err;
}

// Log and Problem take no lock of their own, so they must be called with mMutex held, as the
// locked methods here do.
void DrawbotHost::Log(std::string line) { mCalls.push_back(std::move(line)); }

void DrawbotHost::Problem(std::string problem) { mProblems.push_back("drawbot: " + std::move(problem)); }

std::vector<std::string> DrawbotHost::Calls() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCalls;
}

void DrawbotHost::ClearCalls() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mCalls.clear();
}

std::vector<DrawbotOperation> DrawbotHost::Operations() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mOperations;
}

void DrawbotHost::ClearOperations() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mOperations.clear();
}

int DrawbotHost::LiveObjects() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return static_cast<int>(mObjects.size());
}

// Counts every object ever made, including those since destroyed.
int DrawbotHost::CreatedObjects() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mCreated;
}

int DrawbotHost::DestroyedObjects() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return mDestroyed;
}

// Live objects are added to the report on every call without being stored, so a leak shows up at
// any moment and disappears once the object is released.
std::vector<std::string> DrawbotHost::Problems() const {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<std::string> problems = mProblems;
    for (const auto& [ref, object] : mObjects) {
        problems.push_back("drawbot: " + Name(*object) + " is still alive");
    }
    return problems;
}

void DrawbotHost::ClearProblems() {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mProblems.clear();
}

// ---- objects ---------------------------------------------------------------------------------

std::string DrawbotHost::Name(const Object& object) {
    // A name is the kind followed by the creation number; for example, the third object made, if
    // it is a brush, is "brush3".
    const char* kind = "path";
    switch (object.kind) {
        case Kind::kPen:
            kind = "pen";
            break;
        case Kind::kBrush:
            kind = "brush";
            break;
        case Kind::kPath:
            kind = "path";
            break;
        case Kind::kImage:
            kind = "image";
            break;
    }
    return kind + std::to_string(object.number);
}

// Records a problem and returns null when the reference is not a live object or is of another
// kind.
DrawbotHost::Object* DrawbotHost::Find(const void* ref, Kind kind, const char* function) {
    auto it = mObjects.find(static_cast<const Object*>(ref));
    if (it == mObjects.end() || it->second->kind != kind) {
        Problem(std::string(function) + " was given an object that is not alive or of the wrong kind");
        return nullptr;
    }
    return it->second.get();
}

// Numbers come from the running count of objects ever made, so they start at 1 and are never
// reused. Ownership passes to mObjects, keyed by the object's address, which is also the reference
// handed to the plugin.
DrawbotHost::Object* DrawbotHost::Adopt(std::unique_ptr<Object> object) {
    object->number = ++mCreated;
    Object* raw = object.get();
    mObjects[raw] = std::move(object);
    return raw;
}

// Accepts a live object of any kind.
DRAWBOT_Err DrawbotHost::RetainObject(DRAWBOT_ObjectRef ref) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mObjects.find(reinterpret_cast<const Object*>(ref));
    // The name is taken before the failure check so that every log line can show which object was
    // meant.
    const std::string name = it == mObjects.end() ? "(not alive)" : Name(*it->second);
    // An injected failure takes precedence over the liveness check and returns without touching
    // the count or recording a problem.
    if (const DRAWBOT_Err err = Injected("RetainObject")) {
        Log("RetainObject " + name + " -> " + ErrText(err));
        return err;
    }
    if (it == mObjects.end()) {
        Log("RetainObject " + name + " -> " + ErrText(kBadParam));
        Problem("RetainObject of an object that is not alive");
        return kBadParam;
    }
    ++it->second->refs;
    Log("RetainObject " + name);
    return 0;
}

DRAWBOT_Err DrawbotHost::ReleaseObject(DRAWBOT_ObjectRef ref) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mObjects.find(reinterpret_cast<const Object*>(ref));
    const std::string name = it == mObjects.end() ? "(not alive)" : Name(*it->second);
    if (const DRAWBOT_Err err = Injected("ReleaseObject")) {
        Log("ReleaseObject " + name + " -> " + ErrText(err));
        return err;
    }
    if (it == mObjects.end()) {
        Log("ReleaseObject " + name + " -> " + ErrText(kBadParam));
        Problem("ReleaseObject of an object that is not alive");
        return kBadParam;
    }
    Log("ReleaseObject " + name);
    // At zero the object is erased and freed, so later calls with the same reference see it as not
    // alive. Each removal from mObjects, here and in EndContext, also counts in mDestroyed, and
    // Adopt counts each insertion in mCreated.
    if (--it->second->refs == 0) {
        mObjects.erase(it);
        ++mDestroyed;
    }
    return 0;
}

// ---- the draw suite and the supplier ----------------------------------------------------------

DRAWBOT_Err DrawbotHost::GetSupplier(DRAWBOT_DrawRef draw, DRAWBOT_SupplierRef* supplier) {
    // The supplier reference is the address of the drawing's supplier member, which NewPen,
    // NewBrush, NewPath and PixelLayoutQuery map back with DrawingOf.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (const DRAWBOT_Err err = Injected("GetSupplier")) {
        Log("GetSupplier -> " + ErrText(err));
        return err;
    }
    Drawing* drawing = DrawingOf(draw, &Drawing::draw);
    if (drawing == nullptr) {
        Log("GetSupplier -> " + ErrText(kBadParam));
        Problem("GetSupplier was given an unknown drawing reference");
        return kBadParam;
    }
    *supplier = reinterpret_cast<DRAWBOT_SupplierRef>(&drawing->supplier);
    Log("GetSupplier");
    return 0;
}

DRAWBOT_Err DrawbotHost::GetSurface(DRAWBOT_DrawRef draw, DRAWBOT_SurfaceRef* surface) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (const DRAWBOT_Err err = Injected("GetSurface")) {
        Log("GetSurface -> " + ErrText(err));
        return err;
    }
    Drawing* drawing = DrawingOf(draw, &Drawing::draw);
    if (drawing == nullptr) {
        Log("GetSurface -> " + ErrText(kBadParam));
        Problem("GetSurface was given an unknown drawing reference");
        return kBadParam;
    }
    *surface = reinterpret_cast<DRAWBOT_SurfaceRef>(&drawing->surface);
    Log("GetSurface");
    return 0;
}

DRAWBOT_Err DrawbotHost::NewPen(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color, float size,
                                DRAWBOT_PenRef* pen) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The arguments are formatted first, so success and each failure log the same prefix, for
    // example "NewPen 1 0 0 1 2 -> pen4".
    const std::string args = "NewPen " + ColorText(*color) + " " + Num(size);
    if (const DRAWBOT_Err err = Injected("NewPen")) {
        Log(args + " -> " + ErrText(err));
        return err;
    }
    if (DrawingOf(supplier, &Drawing::supplier) == nullptr) {
        Log(args + " -> " + ErrText(kBadParam));
        Problem("NewPen was given an unknown supplier");
        return kBadParam;
    }
    auto object = std::make_unique<Object>();
    object->kind = Kind::kPen;
    object->color = *color;
    object->size = size;
    *pen = reinterpret_cast<DRAWBOT_PenRef>(Adopt(std::move(object)));
    // mCreated is the number that Adopt just gave the pen, so the log line matches Name.
    Log(args + " -> pen" + std::to_string(mCreated));
    return 0;
}

DRAWBOT_Err DrawbotHost::NewBrush(DRAWBOT_SupplierRef supplier, const DRAWBOT_ColorRGBA* color,
                                  DRAWBOT_BrushRef* brush) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    const std::string args = "NewBrush " + ColorText(*color);
    if (const DRAWBOT_Err err = Injected("NewBrush")) {
        Log(args + " -> " + ErrText(err));
        return err;
    }
    if (DrawingOf(supplier, &Drawing::supplier) == nullptr) {
        Log(args + " -> " + ErrText(kBadParam));
        Problem("NewBrush was given an unknown supplier");
        return kBadParam;
    }
    auto object = std::make_unique<Object>();
    object->kind = Kind::kBrush;
    object->color = *color;
    *brush = reinterpret_cast<DRAWBOT_BrushRef>(Adopt(std::move(object)));
    Log(args + " -> brush" + std::to_string(mCreated));
    return 0;
}

DRAWBOT_Err DrawbotHost::NewPath(DRAWBOT_SupplierRef supplier, DRAWBOT_PathRef* path) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (const DRAWBOT_Err err = Injected("NewPath")) {
        Log("NewPath -> " + ErrText(err));
        return err;
    }
    if (DrawingOf(supplier, &Drawing::supplier) == nullptr) {
        Log("NewPath -> " + ErrText(kBadParam));
        Problem("NewPath was given an unknown supplier");
        return kBadParam;
    }
    auto object = std::make_unique<Object>();
    object->kind = Kind::kPath;
    *path = reinterpret_cast<DRAWBOT_PathRef>(Adopt(std::move(object)));
    Log("NewPath -> path" + std::to_string(mCreated));
    return 0;
}

// which serves both as the key for injected failures and as the name in the log.
DRAWBOT_Err DrawbotHost::PixelLayoutQuery(const char* which, DRAWBOT_SupplierRef supplier, DRAWBOT_Boolean* answer) {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (const DRAWBOT_Err err = Injected(which)) {
        Log(std::string(which) + " -> " + ErrText(err));
        return err;
    }
    if (DrawingOf(supplier, &Drawing::supplier) == nullptr) {
        Log(std::string(which) + " -> " + ErrText(kBadParam));
        Problem(std::string(which) + " was given an unknown supplier");
        return kBadParam;
    }
    // A name that matches none of the four queries answers false.
    const std::string w = which;
    bool value = false;
    if (w == "SupportsPixelLayoutBGRA") {
        value = mLayouts.supportsBGRA;
    } else if (w == "PrefersPixelLayoutBGRA") {
        value = mLayouts.prefersBGRA;
    } else if (w == "SupportsPixelLayoutARGB") {
        value = mLayouts.supportsARGB;
    } else if (w == "PrefersPixelLayoutARGB") {
        value = mLayouts.prefersARGB;
    }
    *answer = value;
    Log(w + (value ? " -> true" : " -> false"));
    return 0;
}

}  // namespace lumispan::host
