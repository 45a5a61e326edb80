/*
 * Implements the opacity ramp's arbitrary-data parameter. HandleRampArbitrary routes each host
 * selector to a callback, and each callback locks the handles it uses with RampPtr for the length
 * of the call before reading or writing the Ramp inside. Selectors that hand back a new handle
 * (new, copy, unflatten, interpolate, scan) first make a default ramp through CreateRampArbitrary
 * and then overwrite it. Flattening and printing each come in two calls, a size query and then a
 * fill, and the fill refuses any buffer that is not exactly the queried size. PrintRamp and
 * ScanArb use the same keyword tables and the classic locale.
 */
#include "RampControlArb.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <locale>
#include <sstream>

#include "HandleScope.h"
#include "TextBuffer.h"

namespace {

// Maps each enumerator to its text keyword. A value outside the switch gives nullptr, and
// PrintRamp then writes no keyword for it.
const char* KeywordOf(Ramp::RampType type) {
    switch (type) {
    case Ramp::kAll:
        return "all";
    case Ramp::kWithoutSin:
        return "withoutSin";
    }
    return nullptr;
}

const char* KeywordOf(Ramp::InterpolationType interpolation) {
    switch (interpolation) {
    case Ramp::kSin:
        return "sin";
    case Ramp::kLine:
        return "line";
    case Ramp::kStep:
        return "step";
    case Ramp::kBezier:
        return "bezier";
    }
    return nullptr;
}

// Stores the first of `values` whose keyword equals `word`. On no match *valueP keeps its old
// value and false is returned. Only the listed values are tried, so the caller decides which
// keywords a field accepts.
template <typename Enum, std::size_t N>
bool ValueOfKeyword(const std::string& word, const Enum (&values)[N], Enum* valueP) {
    for (Enum value : values) {
        if (word == KeywordOf(value)) {
            *valueP = value;
            return true;
        }
    }
    return false;
}

// Every handle the callbacks make holds the default ramp: type "all", "sin", keys 0 and 1 at 1.
PF_Err CreateDefault(PF_InData* in_data, PF_Handle* arbPH) {
    return CreateRampArbitrary(in_data, arbPH, Ramp::kAll, 1.0f, 1.0f);
}

// The Ramp is destroyed while locked. The inner scope ends the lock before the handle is disposed,
// so the unlock never reaches a disposed handle.
PF_Err DisposeArb(PF_InData* in_data, PF_Handle arbH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    {
        RampPtr ramp(suites, arbH);
        ramp->Destroy();
    }
    suites.HandleSuite1()->host_dispose_handle(arbH);
    return PF_Err_NONE;
}

// Replaces type, interpolation and the whole key map of dst with those of src. A missing handle on
// either side leaves dst as it is and still reports success.
PF_Err CopyArb(PF_InData* in_data, PF_Handle srcH, PF_Handle dstH) {
    if (srcH == nullptr || dstH == nullptr) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr src(suites, srcH);
    RampPtr dst(suites, dstH);
    dst->type = src->type;
    dst->interpolation = src->interpolation;
    dst->Keys() = src->Keys();
    return PF_Err_NONE;
}

PF_Err FlatSizeArb(PF_InData* in_data, PF_Handle arbH, A_u_long* sizeP) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, arbH);
    *sizeP = static_cast<A_u_long>(ramp->PackTo(nullptr));
    return PF_Err_NONE;
}

PF_Err FlattenArb(PF_InData* in_data, PF_Handle arbH, A_u_long bufSize, void* buf) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, arbH);
    // Any other buffer size, larger or smaller, is refused as damaged before anything is written.
    if (static_cast<std::size_t>(bufSize) != ramp->PackTo(nullptr)) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    ramp->PackTo(buf);
    return PF_Err_NONE;
}

PF_Err UnflattenArb(PF_InData* in_data, A_u_long bufSize, const void* buf, PF_Handle arbH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, arbH);
    // The host's unsigned length is narrowed to int32 for UnpackFrom. A false return reaches the
    // host as PF_Err_INTERNAL_STRUCT_DAMAGED.
    if (!ramp->UnpackFrom(buf, static_cast<std::int32_t>(bufSize))) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    return PF_Err_NONE;
}

// The in-between ramp takes the left keyframe's type and interpolation; the missing side of an
// empty keyframe counts as full opacity.
PF_Err InterpolateArb(PF_InData* in_data, PF_Handle leftH, PF_Handle rightH, PF_FpLong tF, PF_Handle dstH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr left(suites, leftH);
    RampPtr right(suites, rightH);
    RampPtr dst(suites, dstH);
    dst->type = left->type;
    dst->interpolation = left->interpolation;
    // t weights the right keyframe and w = 1 - t the left one. At t = 0.25, each blended value is
    // 0.75 of the left plus 0.25 of the right.
    const float t = static_cast<float>(tF);
    const float w = 1.0f - t;

    const Ramp::KeyMap& a = left->Keys();
    const Ramp::KeyMap& b = right->Keys();
    Ramp::KeyMap& d = dst->Keys();
    // The default keys put in by CreateDefault are dropped, so the result holds only blended keys.
    d.clear();

    // A blended position that is not a number (an infinite position weighted by 0, or two
    // opposite infinities) has no place in the key order: that pair adds no key.
    const auto blend = [&](float pa, float va, float pb, float vb) {
        const float position = w * pa + t * pb;
        if (!std::isnan(position)) {
            // When two pairs land on the same position, the later pair's opacity is kept.
            d[position] = w * va + t * vb;
        }
    };

    // Against an empty side, each key is paired with itself at opacity 1, so it keeps its position
    // and fades from or to full opacity. For example, with t = 0.5 a right key of opacity 0
    // becomes 0.5.
    if (a.empty()) {
        for (const auto& [pb, vb] : b) {
            blend(pb, 1.0f, pb, vb);
        }
    } else if (b.empty()) {
        for (const auto& [pa, va] : a) {
            blend(pa, va, pa, 1.0f);
        }
    } else {
        // Keys are paired by rank, not by position, and the extra keys of the longer side pair
        // with the other side's last key. Example at t = 0.25 with left {0: 1, 1: 1} and right {0:
        // 0.5}: rank 0 gives position 0 at opacity 0.875, then left key 1 meets right key 0,
        // giving position 0.75 at opacity 0.875.
        auto ia = a.begin();
        auto ib = b.begin();
        auto lastA = ia;
        auto lastB = ib;
        for (; ia != a.end() && ib != b.end(); ++ia, ++ib) {
            blend(ia->first, ia->second, ib->first, ib->second);
            lastA = ia;
            lastB = ib;
        }
        for (; ia != a.end(); ++ia) {
            blend(ia->first, ia->second, lastB->first, lastB->second);
        }
        for (; ib != b.end(); ++ib) {
            blend(lastA->first, lastA->second, ib->first, ib->second);
        }
    }
    return PF_Err_NONE;
}

PF_Err CompareArb(PF_InData* in_data, PF_Handle aH, PF_Handle bH, PF_ArbCompareResult* resultP) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ra(suites, aH);
    RampPtr rb(suites, bH);
    *resultP = PF_ArbCompare_EQUAL;

    const Ramp::KeyMap& a = ra->Keys();
    const Ramp::KeyMap& b = rb->Keys();
    // Equal needs the same type, the same interpolation and the same key count. Then every left
    // position must be found exactly in the right map, with an opacity within 0.0001. Positions
    // get no tolerance. Because counts match and map keys are unique, the two position sets are
    // then identical.
    if (a.size() != b.size() || ra->type != rb->type || ra->interpolation != rb->interpolation) {
        *resultP = PF_ArbCompare_NOT_EQUAL;
        return PF_Err_NONE;
    }
    for (const auto& [position, va] : a) {
        const auto it = b.find(position);
        if (it == b.end() || std::fabs(va - it->second) > 0.0001f) {
            *resultP = PF_ArbCompare_NOT_EQUAL;
            return PF_Err_NONE;
        }
    }
    return PF_Err_NONE;
}

PF_Err PrintSizeArb(PF_InData* in_data, PF_Handle arbH, A_u_long* sizeP) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, arbH);
    *sizeP = static_cast<A_u_long>(PrintRamp(*ramp).size() + 1);
    return PF_Err_NONE;
}

// The print flags make no difference: every flag gets the same text.
PF_Err PrintArb(PF_InData* in_data, PF_Handle arbH, A_u_long bufSize, A_char* buf) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, arbH);
    const std::string text = PrintRamp(*ramp);
    // Only the exact size PrintSizeArb reports, the text plus its NUL, is accepted.
    if (static_cast<std::size_t>(bufSize) != text.size() + 1) {
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return PF_Err_NONE;
}

// Sets type and interpolation from the text and adds its keys to the default keys of arbH,
// replacing those at the same positions. The text ends right after its last number: one that
// ends in blanks, or whose numbers do not all read, is refused like any other unreadable text.
PF_Err ScanArb(PF_InData* in_data, const A_char* text, A_u_long length, PF_Handle arbH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    RampPtr ramp(suites, arbH);

    TextBuffer buffer(text, length);
    std::istream in(&buffer);
    // The classic locale keeps '.' as the decimal point whatever the user's locale, matching
    // PrintRamp.
    in.imbue(std::locale::classic());

    std::string word;
    in >> word;
    if (word != "Ramp") {
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    // Cleared because an extraction that finds no more text leaves the string untouched. An empty
    // word then matches no keyword, instead of the previous word being read again.
    word.clear();
    in >> word;
    if (!ValueOfKeyword(word, {Ramp::kAll, Ramp::kWithoutSin}, &ramp->type)) {
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    word.clear();
    in >> word;
    if (!ValueOfKeyword(word, {Ramp::kLine, Ramp::kSin, Ramp::kStep, Ramp::kBezier}, &ramp->interpolation)) {
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    // Each round reads one "t <position> v <opacity>" group. Text that ends right after the
    // interpolation keyword sets eof here, so no keys are added and the default keys stay.
    while (!in.eof()) {
        std::string t;
        std::string v;
        float position = 0.0f;
        float opacity = 1.0f;
        in >> t >> position >> v >> opacity;
        if (t != "t" || v != "v" || in.fail()) {
            return PF_Err_UNRECOGNIZED_PARAM_TYPE;
        }
        ramp->Keys()[position] = opacity;
    }
    return PF_Err_NONE;
}

}  // namespace

RampPtr::RampPtr(const AEGP_SuiteHandler& suites, PF_Handle handle) : mSuites(suites), mHandle(handle), mRamp(nullptr) {
    mRamp = static_cast<Ramp*>(mSuites.HandleSuite1()->host_lock_handle(mHandle));
}

// Unlock errors are swallowed because destructors are implicitly noexcept, so an exception leaving
// this destructor would call std::terminate. That matters above all while the exception from
// operator-> is unwinding.
RampPtr::~RampPtr() {
    try {
        mSuites.HandleSuite1()->host_unlock_handle(mHandle);
    } catch (...) {
    }
}

Ramp* RampPtr::operator->() const {
    if (mRamp == nullptr) {
        throw PF_ErrEnum_OUT_OF_MEMORY;
    }
    return mRamp;
}

Ramp& RampPtr::operator*() const { return *operator->(); }

PF_Err CreateRampArbitrary(PF_InData* in_data, PF_Handle* arbPH, Ramp::RampType type, float opacityAt0,
                           float opacityAt1) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    // The handle is sizeof(Ramp) bytes, and Create then builds the Ramp inside it through the
    // lock.
    ScopedNewHandle handle(suites.HandleSuite1(), sizeof(Ramp));
    if (!handle) {
        return PF_Err_OUT_OF_MEMORY;
    }
    {
        // The handle is handed out only after Create returns. The lock taken here ends with this
        // scope, so the caller receives an unlocked handle.
        RampPtr ramp(suites, handle.get());
        ramp->Create(type, opacityAt0, opacityAt1);
        *arbPH = handle.Release();
    }
    return PF_Err_NONE;
}

// Both tests must pass: a ramp refcon under an out-of-range selector returns false, and so does
// another parameter's refcon.
bool IsRampArbitrary(const void* extra) {
    const auto* arb = static_cast<const PF_ArbParamsExtra*>(extra);
    // Every selector's parameters start with the refcon.
    return arb->which_function >= PF_Arbitrary_NEW_FUNC && arb->which_function <= PF_Arbitrary_SCAN_FUNC &&
           reinterpret_cast<std::uintptr_t>(arb->u.new_func_params.refconPV) == kRampArbRefcon;
}

PF_Err HandleRampArbitrary(PF_InData* in_data, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_ArbParamsExtra* extra) {
    PF_Err err = PF_Err_NONE;
    // For selectors that produce a handle, the default handle is stored through the out pointer
    // before it is filled. A failing fill therefore returns its error with that handle already
    // stored.
    switch (extra->which_function) {
    case PF_Arbitrary_NEW_FUNC:
        err = CreateDefault(in_data, extra->u.new_func_params.arbPH);
        break;
    case PF_Arbitrary_DISPOSE_FUNC:
        err = DisposeArb(in_data, extra->u.dispose_func_params.arbH);
        break;
    case PF_Arbitrary_COPY_FUNC: {
        auto& p = extra->u.copy_func_params;
        err = CreateDefault(in_data, p.dst_arbPH);
        if (!err) {
            err = CopyArb(in_data, p.src_arbH, *p.dst_arbPH);
        }
        break;
    }
    case PF_Arbitrary_FLAT_SIZE_FUNC:
        err = FlatSizeArb(in_data, extra->u.flat_size_func_params.arbH, extra->u.flat_size_func_params.flat_data_sizePLu);
        break;
    case PF_Arbitrary_FLATTEN_FUNC: {
        auto& p = extra->u.flatten_func_params;
        err = FlattenArb(in_data, p.arbH, p.buf_sizeLu, p.flat_dataPV);
        break;
    }
    case PF_Arbitrary_UNFLATTEN_FUNC: {
        auto& p = extra->u.unflatten_func_params;
        err = CreateDefault(in_data, p.arbPH);
        if (!err) {
            err = UnflattenArb(in_data, p.buf_sizeLu, p.flat_dataPV, *p.arbPH);
        }
        break;
    }
    case PF_Arbitrary_INTERP_FUNC: {
        auto& p = extra->u.interp_func_params;
        err = CreateDefault(in_data, p.interpPH);
        if (!err) {
            err = InterpolateArb(in_data, p.left_arbH, p.right_arbH, p.tF, *p.interpPH);
        }
        break;
    }
    case PF_Arbitrary_COMPARE_FUNC: {
        auto& p = extra->u.compare_func_params;
        err = CompareArb(in_data, p.a_arbH, p.b_arbH, p.compareP);
        break;
    }
    case PF_Arbitrary_PRINT_SIZE_FUNC:
        err = PrintSizeArb(in_data, extra->u.print_size_func_params.arbH, extra->u.print_size_func_params.print_sizePLu);
        break;
    case PF_Arbitrary_PRINT_FUNC: {
        auto& p = extra->u.print_func_params;
        err = PrintArb(in_data, p.arbH, p.print_sizeLu, p.print_bufferPC);
        break;
    }
    case PF_Arbitrary_SCAN_FUNC: {
        auto& p = extra->u.scan_func_params;
        err = CreateDefault(in_data, p.arbPH);
        if (!err) {
            err = ScanArb(in_data, p.bufPC, p.bytes_to_scanLu, *p.arbPH);
        }
        break;
    }
    default:
        break;
    }
    return err;
}

// Numbers use the classic locale and the stream's default six significant digits. The default ramp
// prints as "Ramp all  sin  t 0 v 1 t 1 v 1"; the doubled blanks come from the spaces on both
// sides of each keyword.
std::string PrintRamp(const Ramp& ramp) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Ramp";
    if (const char* keyword = KeywordOf(ramp.type)) {
        out << " " << keyword << " ";
    }
    if (const char* keyword = KeywordOf(ramp.interpolation)) {
        out << " " << keyword << " ";
    }
    for (const auto& [position, opacity] : ramp.Keys()) {
        out << " t " << position << " v " << opacity;
    }
    return out.str();
}
