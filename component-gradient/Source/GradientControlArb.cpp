/*
 * Serves the host's arbitrary-data callbacks for the gradient parameter. HandleGradientArbitrary
 * sends each selector to a helper, which locks the handle or handles through GradientPtr for the
 * length of the call and works on the Gradient's stop map. Selectors that yield a new value (copy,
 * unflatten, interpolate, scan) first get a fresh handle holding the default stops from
 * CreateGradientArbitrary, then fill it. The flat form goes through PackTo and UnpackFrom, and the
 * text form through PrintGradient and ScanArb. Flatten and print expect exactly the buffer size
 * their size selector reported.
 */
#include "GradientControlArb.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <locale>
#include <sstream>

#include "HandleScope.h"
#include "TextBuffer.h"

namespace {

// Returns null for a type outside the three, so PrintGradient writes no keyword for that stop.
const char* KeywordOf(Gradient::KeyType type) {
    switch (type) {
    case Gradient::kLinear:
        return "linear";
    case Gradient::kSin:
        return "sin";
    case Gradient::kEdge:
        return "edge";
    }
    return nullptr;
}

// The keyword must match exactly, including case. When nothing matches, *typeP is left unwritten,
// so the caller must test the result before using the type.
bool TypeOfKeyword(const std::string& word, Gradient::KeyType* typeP) {
    for (Gradient::KeyType type : {Gradient::kLinear, Gradient::kSin, Gradient::kEdge}) {
        if (word == KeywordOf(type)) {
            *typeP = type;
            return true;
        }
    }
    return false;
}

PF_Err DisposeArb(PF_InData* in_data, PF_Handle arbH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    {
        // The lock lives in its own block so the handle is unlocked before it is disposed. Destroy
        // frees the stop map that the handle's bytes only point to.
        GradientPtr gradient(suites, arbH);
        gradient->Destroy();
    }
    suites.HandleSuite1()->host_dispose_handle(arbH);
    return PF_Err_NONE;
}

PF_Err CopyArb(PF_InData* in_data, PF_Handle srcH, PF_Handle dstH) {
    // A null handle ends the call with no error and nothing copied.
    if (srcH == nullptr || dstH == nullptr) {
        return PF_Err_NONE;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr src(suites, srcH);
    GradientPtr dst(suites, dstH);
    // Map assignment replaces the default stops the dispatcher put in dst with copies of src's
    // stops, so dst keeps its own stop map.
    dst->Keys() = src->Keys();
    return PF_Err_NONE;
}

PF_Err FlatSizeArb(PF_InData* in_data, PF_Handle arbH, A_u_long* sizeP) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, arbH);
    *sizeP = static_cast<A_u_long>(gradient->PackTo(nullptr));
    return PF_Err_NONE;
}

PF_Err FlattenArb(PF_InData* in_data, PF_Handle arbH, A_u_long bufSize, void* buf) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, arbH);
    // The buffer must be exactly the size FlatSizeArb reported (4 + 24 per stop, e.g. 52 bytes for
    // two stops). Any other size writes nothing and reports damage.
    if (static_cast<std::size_t>(bufSize) != gradient->PackTo(nullptr)) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    gradient->PackTo(buf);
    return PF_Err_NONE;
}

PF_Err UnflattenArb(PF_InData* in_data, A_u_long bufSize, const void* buf, PF_Handle arbH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, arbH);
    // bufSize is narrowed to int32 for UnpackFrom, which checks every field against it. A
    // truncated record gives PF_Err_INTERNAL_STRUCT_DAMAGED.
    if (!gradient->UnpackFrom(buf, static_cast<std::int32_t>(bufSize))) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    return PF_Err_NONE;
}

// Pairs stops by rank, not by position. Example: left stops at 0, 0.5 and 1, right stops at 0 and
// 1, t = 0.5. Ranks 0 and 1 blend to positions 0 and 0.75. The left's third stop then pairs with
// the right's last stop (1) and gives position 1. Colours mix with weights w = 1 - t and t, and
// each blended stop takes the left stop's type.
PF_Err InterpolateArb(PF_InData* in_data, PF_Handle leftH, PF_Handle rightH, PF_FpLong tF, PF_Handle dstH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr left(suites, leftH);
    GradientPtr right(suites, rightH);
    GradientPtr dst(suites, dstH);
    const float t = static_cast<float>(tF);
    const float w = 1.0f - t;

    const Gradient::KeyMap& a = left->Keys();
    const Gradient::KeyMap& b = right->Keys();
    Gradient::KeyMap& d = dst->Keys();
    // dst was made with the default stops; clearing them leaves only the blended stops.
    d.clear();

    using Stop = Gradient::KeyMap::value_type;
    // A blended position that is not a number (an infinite position weighted by 0, or two
    // opposite infinities) has no place in the stop order: that pair adds no stop.
    const auto blend = [&](float pa, const Gradient::Key& ka, float pb, const Gradient::Key& kb) {
        const float position = w * pa + t * pb;
        if (std::isnan(position)) {
            return;
        }
        Gradient::Key key;
        key.type = ka.type;
        key.color.r = w * ka.color.r + t * kb.color.r;
        key.color.g = w * ka.color.g + t * kb.color.g;
        key.color.b = w * ka.color.b + t * kb.color.b;
        key.color.a = w * ka.color.a + t * kb.color.a;
        // When two pairs blend to the same position, the later pair's stop replaces the earlier
        // one.
        d[position] = key;
    };
    // By Key's defaults this is type sin with r = g = b = 0 and a = 1. Blending a position with
    // itself keeps each stop's place, so only the colours fade toward or from opaque black. When
    // both sides are empty, d stays empty.
    const Gradient::Key missing;  // an empty side counts as a black "sin" stop

    if (a.empty()) {
        for (const Stop& sb : b) {
            blend(sb.first, missing, sb.first, sb.second);
        }
    } else if (b.empty()) {
        for (const Stop& sa : a) {
            blend(sa.first, sa.second, sa.first, missing);
        }
    } else {
        auto ia = a.begin();
        auto ib = b.begin();
        // These remember the last paired stop on each side, so the longer side's extra stops pair
        // with the shorter side's last stop. Both maps are non-empty here, so both iterators are
        // valid.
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

// The result is only ever EQUAL or NOT_EQUAL.
PF_Err CompareArb(PF_InData* in_data, PF_Handle aH, PF_Handle bH, PF_ArbCompareResult* resultP) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr ga(suites, aH);
    GradientPtr gb(suites, bH);
    *resultP = PF_ArbCompare_EQUAL;

    const Gradient::KeyMap& a = ga->Keys();
    const Gradient::KeyMap& b = gb->Keys();
    if (a.size() != b.size()) {
        *resultP = PF_ArbCompare_NOT_EQUAL;
        return PF_Err_NONE;
    }
    // Colour channels count as equal within 0.0001 (0.5 and 0.50005 match). Positions must match
    // exactly through find, and types must match exactly.
    const auto differs = [](float x, float y) { return std::fabs(x - y) > 0.0001f; };
    for (const auto& [position, ka] : a) {
        const auto it = b.find(position);
        if (it == b.end()) {
            *resultP = PF_ArbCompare_NOT_EQUAL;
            return PF_Err_NONE;
        }
        const Gradient::Key& kb = it->second;
        if (differs(ka.color.r, kb.color.r) || differs(ka.color.g, kb.color.g) ||
            differs(ka.color.b, kb.color.b) || differs(ka.color.a, kb.color.a) || ka.type != kb.type) {
            *resultP = PF_ArbCompare_NOT_EQUAL;
            return PF_Err_NONE;
        }
    }
    return PF_Err_NONE;
}

PF_Err PrintSizeArb(PF_InData* in_data, PF_Handle arbH, A_u_long* sizeP) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, arbH);
    *sizeP = static_cast<A_u_long>(PrintGradient(*gradient).size() + 1);
    return PF_Err_NONE;
}

// The print flags make no difference: every flag gets the same text.
PF_Err PrintArb(PF_InData* in_data, PF_Handle arbH, A_u_long bufSize, A_char* buf) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, arbH);
    const std::string text = PrintGradient(*gradient);
    // The text is built a second time here, so it must equal the one PrintSizeArb measured. A
    // buffer of any other size gets nothing written.
    if (static_cast<std::size_t>(bufSize) != text.size() + 1) {
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return PF_Err_NONE;
}

// Adds the stops of the text to the two default stops of arbH, replacing those at the same
// positions. A stop whose numbers do not all read is refused like any other unreadable text.
PF_Err ScanArb(PF_InData* in_data, const A_char* text, A_u_long length, PF_Handle arbH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    GradientPtr gradient(suites, arbH);

    TextBuffer buffer(text, length);
    std::istream in(&buffer);
    // The classic locale makes numbers read with '.', whatever the user's locale, matching
    // PrintGradient.
    in.imbue(std::locale::classic());

    std::string word;
    in >> word;
    // Empty text reads an empty word, so it is refused here too.
    if (word != "Gradient") {
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    // Each pass reads one whole stop of eleven tokens. The loop ends once a read has reached the
    // end of the text.
    while (!in.eof()) {
        std::string labels[5];
        std::string keyword;
        float position = 0.0f;
        Gradient::Color color;
        in >> labels[0] >> position >> keyword >> labels[1] >> color.r >> labels[2] >> color.g >> labels[3] >>
            color.b >> labels[4] >> color.a;
        if (labels[0] != "t" || labels[1] != "r" || labels[2] != "g" || labels[3] != "b" || labels[4] != "a") {
            return PF_Err_UNRECOGNIZED_PARAM_TYPE;
        }
        Gradient::KeyType type;
        // A number that fails to parse, or text that runs out partway through a stop, sets the
        // fail state. Later reads then stay empty, so this check or the label check refuses the
        // stop.
        if (!TypeOfKeyword(keyword, &type) || in.fail()) {
            return PF_Err_UNRECOGNIZED_PARAM_TYPE;
        }
        // A stop at a position already present replaces it, including the defaults at 0 and 1.
        gradient->Keys()[position] = Gradient::Key{type, color};
    }
    return PF_Err_NONE;
}

}  // namespace

GradientPtr::GradientPtr(const AEGP_SuiteHandler& suites, PF_Handle handle)
    : mSuites(suites), mHandle(handle), mGradient(nullptr) {
    // The lock's result is kept even when it is null; operator-> checks it on every access.
    mGradient = static_cast<Gradient*>(mSuites.HandleSuite1()->host_lock_handle(mHandle));
}

GradientPtr::~GradientPtr() {
    // Unlocks even when the lock gave null. Exceptions are swallowed because one escaping a
    // destructor, which is noexcept by default, would call std::terminate.
    try {
        mSuites.HandleSuite1()->host_unlock_handle(mHandle);
    } catch (...) {
    }
}

Gradient* GradientPtr::operator->() const {
    if (mGradient == nullptr) {
        throw PF_ErrEnum_OUT_OF_MEMORY;
    }
    return mGradient;
}

// Goes through operator->, so a null lock throws here as well.
Gradient& GradientPtr::operator*() const { return *operator->(); }

PF_Err CreateGradientArbitrary(PF_InData* in_data, PF_Handle* arbPH) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    // The handle holds only the Gradient object's own bytes, a single pointer.
    ScopedNewHandle handle(suites.HandleSuite1(), sizeof(Gradient));
    if (!handle) {
        return PF_Err_OUT_OF_MEMORY;
    }
    {
        GradientPtr gradient(suites, handle.get());
        // *arbPH is written only after Create has given the object its stop map. The lock ends
        // with the block, before the function returns.
        gradient->Create();
        *arbPH = handle.Release();
    }
    return PF_Err_NONE;
}

bool IsGradientArbitrary(const void* extra) {
    const auto* arb = static_cast<const PF_ArbParamsExtra*>(extra);
    // Every selector's parameters start with the refcon.
    return arb->which_function >= PF_Arbitrary_NEW_FUNC && arb->which_function <= PF_Arbitrary_SCAN_FUNC &&
           reinterpret_cast<std::uintptr_t>(arb->u.new_func_params.refconPV) == kGradientArbRefcon;
}

PF_Err HandleGradientArbitrary(PF_InData* in_data, PF_OutData*, PF_ParamDef*[], PF_LayerDef*,
                               PF_ArbParamsExtra* extra) {
    PF_Err err = PF_Err_NONE;
    switch (extra->which_function) {
    case PF_Arbitrary_NEW_FUNC:
        err = CreateGradientArbitrary(in_data, extra->u.new_func_params.arbPH);
        break;
    case PF_Arbitrary_DISPOSE_FUNC:
        err = DisposeArb(in_data, extra->u.dispose_func_params.arbH);
        break;
    case PF_Arbitrary_COPY_FUNC: {
        auto& p = extra->u.copy_func_params;
        err = CreateGradientArbitrary(in_data, p.dst_arbPH);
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
        err = CreateGradientArbitrary(in_data, p.arbPH);
        if (!err) {
            err = UnflattenArb(in_data, p.buf_sizeLu, p.flat_dataPV, *p.arbPH);
        }
        break;
    }
    case PF_Arbitrary_INTERP_FUNC: {
        auto& p = extra->u.interp_func_params;
        err = CreateGradientArbitrary(in_data, p.interpPH);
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
        err = CreateGradientArbitrary(in_data, p.arbPH);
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

std::string PrintGradient(const Gradient& gradient) {
    // Uses the classic locale and the stream's default precision of six significant digits. A
    // position of 0.1234567 prints as 0.123457, so a print-then-scan round trip can move stops
    // slightly.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "Gradient";
    for (const auto& [position, key] : gradient.Keys()) {
        out << " t " << position;
        // A type without a keyword prints nothing between the position and " r".
        if (const char* keyword = KeywordOf(key.type)) {
            out << " " << keyword << " ";
        }
        out << " r " << key.color.r << " g " << key.color.g << " b " << key.color.b << " a " << key.color.a;
    }
    return out.str();
}
