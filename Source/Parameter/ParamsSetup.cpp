// The effect's parameter list as the host stores it in projects: position, persistent id, name,
// kind, flags, ranges and default of each parameter, in registration order.
#include <cassert>
#include <cstdint>

#include "AEGPObjects.h"
#include "GradientControlArb.h"
#include "Parameters.h"
#include "RampControlArb.h"

namespace {

// The largest finite float: the float sliders accept any value the host can store.
constexpr float kFloatMax = 3.4028235e38f;
// Curve tolerance that Float gives every float slider it adds.
constexpr float kCurveTolerance = 0.05f;
// The arbitrary defaults are made in handles of this size.
constexpr A_u_longlong kDefaultHandleSize = 16;

// Pixel sizes requested for the two custom controls: the gradient control is 150 by 50 and the
// ramp control 150 by 140.
constexpr short kGradientControlWidth = 150;
constexpr short kGradientControlHeight = 50;
constexpr short kRampControlWidth = 150;
constexpr short kRampControlHeight = 140;
// UI flags of both arbitrary parameters: PF_PUI_CONTROL gives each one a custom control in the
// effect panel, and PF_PUI_DONT_ERASE_CONTROL keeps the host from erasing that area before the
// control draws.
constexpr PF_ParamUIFlags kCustomControl = PF_PUI_CONTROL | PF_PUI_DONT_ERASE_CONTROL;

// A point default: a percentage of the layer size as Fixed 16.16.
constexpr PF_Fixed Percent(A_long percent) { return static_cast<PF_Fixed>(percent << 16); }

// Bounds and displayed precision of one float slider; Float copies the five fields into the
// definition's fs_d part as they are.
struct FloatRange {
    float validMin;
    float validMax;
    float sliderMin;
    float sliderMax;
    // Number of decimal places shown for the value.
    A_short precision;
};
// The range Float uses when none is given: any finite value is valid, the slider spans 0 to 100,
// and one decimal place is shown.
constexpr FloatRange kPercentRange{-kFloatMax, kFloatMax, 0.0f, 100.0f, 1};
// Scattering accepts no negative value; its slider spans 0 to 10 with two decimal places.
constexpr FloatRange kScatteringRange{0.0f, kFloatMax, 0.0f, 10.0f, 2};

// The default value of an arbitrary parameter in a new host handle. Until add_param takes it the
// handle is ours: a value that never reaches the host is destroyed and its handle disposed.
template <typename ValuePtr>
class DefaultValue {
public:
    // Allocates kDefaultHandleSize bytes through the host's handle suite; the value's own data is
    // built into it later by the Build functions.
    explicit DefaultValue(const AEGP_SuiteHandler& suites)
        : mSuites(suites), mHandle(suites.HandleSuite1()->host_new_handle(kDefaultHandleSize)) {
        if (mHandle == nullptr) {
            throw PF_ErrEnum_OUT_OF_MEMORY;  // what the handle lock reports for a missing handle
        }
    }
    // After Release the handle is null and nothing happens; otherwise the value is destroyed first
    // (only if it was built) and the handle disposed. Errors are swallowed because this runs while
    // an Exception from Add unwinds, and a throw from a destructor then would terminate.
    ~DefaultValue() {
        if (mHandle == nullptr) {
            return;
        }
        // An unbuilt handle holds no value, so only a handle marked by MarkBuilt is wrapped and
        // destroyed.
        if (mBuilt) {
            try {
                ValuePtr value(mSuites, mHandle);
                value->Destroy();
            } catch (...) {
            }
        }
        try {
            mSuites.HandleSuite1()->host_dispose_handle(mHandle);
        } catch (...) {
        }
    }
    // Copies are forbidden because two owners would dispose the same handle twice.
    DefaultValue(const DefaultValue&) = delete;
    DefaultValue& operator=(const DefaultValue&) = delete;

    // Returns null once Release has been called.
    PF_Handle Get() const { return mHandle; }
    // The value's heap part exists: it must be destroyed with the handle.
    void MarkBuilt() { mBuilt = true; }
    // add_param took the definition: the handle is the host's now.
    void Release() { mHandle = nullptr; }

private:
    // Held by reference, so the suite handler must outlive this object; in ParamsSetup it is a
    // local declared before every DefaultValue.
    const AEGP_SuiteHandler& mSuites;
    // Null after Release, which turns the destructor into a no-op.
    PF_Handle mHandle;
    bool mBuilt = false;
};

// Adds the parameters one at a time, in the host's order, each as a zero-filled definition.
class ParamAdder {
public:
    explicit ParamAdder(PF_InData* in_data) : mInData(in_data) {}

    // The value and the default are both 1, the first item, because popup choices count from 1;
    // `items` is a "|"-separated list and `count` must match the number of names in it.
    void Popup(ParamIndexes index, DiskIDs id, const char* name, const char* items, A_short count,
               PF_ParamFlags flags = 0) {
        PF_ParamDef def = Begin(index, id, name, flags, 0);
        def.u.pd.value = 1;
        def.u.pd.dephault = 1;
        def.u.pd.num_choices = count;
        def.u.pd.u.namesptr = items;
        Add(def, PF_Param_POPUP);
    }

    // Every float slider is shown as a percent; only the range differs, kPercentRange unless one
    // is passed.
    void Float(ParamIndexes index, DiskIDs id, const char* name, float dephault,
               const FloatRange& range = kPercentRange) {
        PF_ParamDef def = Begin(index, id, name, 0, 0);
        def.u.fs_d.value = dephault;
        def.u.fs_d.dephault = dephault;
        def.u.fs_d.valid_min = range.validMin;
        def.u.fs_d.valid_max = range.validMax;
        def.u.fs_d.slider_min = range.sliderMin;
        def.u.fs_d.slider_max = range.sliderMax;
        def.u.fs_d.precision = range.precision;
        def.u.fs_d.display_flags = PF_ValueDisplayFlag_PERCENT;
        def.u.fs_d.curve_tolerance = kCurveTolerance;
        Add(def, PF_Param_FLOAT_SLIDER);
    }

    // An integer slider whose value and default are 0 and whose lower bounds are 0; the valid and
    // slider maxima are set separately.
    void Slider(ParamIndexes index, DiskIDs id, const char* name, A_long validMax, A_long sliderMax) {
        PF_ParamDef def = Begin(index, id, name, 0, 0);
        def.u.sd.value = 0;
        def.u.sd.dephault = 0;
        def.u.sd.valid_min = 0;
        def.u.sd.valid_max = validMax;
        def.u.sd.slider_min = 0;
        def.u.sd.slider_max = sliderMax;
        Add(def, PF_Param_SLIDER);
    }

    void Checkbox(ParamIndexes index, DiskIDs id, const char* name) {
        PF_ParamDef def = Begin(index, id, name, 0, 0);
        def.u.bd.value = 0;
        def.u.bd.dephault = 0;
        // An empty label, so no text appears beside the box.
        def.u.bd.u.nameptr = "";
        Add(def, PF_Param_CHECKBOX);
    }

    // `x` and `y` are Fixed 16.16 values; restrict_bounds 0 lets the point leave the layer.
    void Point(ParamIndexes index, DiskIDs id, const char* name, PF_Fixed x, PF_Fixed y) {
        PF_ParamDef def = Begin(index, id, name, 0, 0);
        def.u.td.x_value = x;
        def.u.td.x_dephault = x;
        def.u.td.y_value = y;
        def.u.td.y_dephault = y;
        def.u.td.restrict_bounds = 0;
        Add(def, PF_Param_POINT);
    }

    void Angle(ParamIndexes index, DiskIDs id, const char* name) {
        PF_ParamDef def = Begin(index, id, name, 0, 0);
        def.u.ad.value = 0;
        def.u.ad.dephault = 0;
        Add(def, PF_Param_ANGLE);
    }

    // `refcon` is stored in refconPV as a pointer-sized integer. Release runs only after Add
    // succeeds, so if add_param fails and Add throws, the DefaultValue still owns the handle and
    // disposes it.
    template <typename ValuePtr>
    void Arbitrary(ParamIndexes index, DiskIDs id, const char* name, PF_ParamFlags flags, short width, short height,
                   std::uint64_t refcon, DefaultValue<ValuePtr>& dephault) {
        PF_ParamDef def = Begin(index, id, name, flags, kCustomControl);
        def.ui_width = width;
        def.ui_height = height;
        def.u.arb_d.id = 0;
        def.u.arb_d.pad = 0;
        def.u.arb_d.dephault = dephault.Get();
        // A new definition carries only its default; the host makes the value.
        def.u.arb_d.value = nullptr;
        def.u.arb_d.refconPV = reinterpret_cast<void*>(static_cast<std::uintptr_t>(refcon));
        Add(def, PF_Param_ARBITRARY_DATA);
        dephault.Release();
    }

    void GroupStart(ParamIndexes index, DiskIDs id, const char* name) {
        PF_ParamDef def = Begin(index, id, name, 0, 0);
        Add(def, PF_Param_GROUP_START);
    }

    // A group end carries its id and type only.
    void GroupEnd(ParamIndexes index, DiskIDs id) {
        // With a null name Begin skips the copy, so the zero-filled name stays empty.
        PF_ParamDef def = Begin(index, id, nullptr, 0, 0);
        Add(def, PF_Param_GROUP_END);
    }

private:
    // Every definition starts from zero. `uu.id` carries the persistent id the host stores in
    // projects. The assertion requires indexes to arrive one after another; since it disappears in
    // release builds, `index` is cast to void there.
    PF_ParamDef Begin(ParamIndexes index, DiskIDs id, const char* name, PF_ParamFlags flags, PF_ParamUIFlags uiFlags) {
        assert(static_cast<A_long>(index) == mNext && "parameters are added in index order");
        (void)index;
        PF_ParamDef def{};
        def.uu.id = static_cast<A_long>(id);
        if (name != nullptr) {
            // Copies with the host's string utility, so `name` must fit in def.name.
            mInData->utils->ansi.strcpy(def.name, name);
        }
        def.flags = flags;
        def.ui_flags = uiFlags;
        return def;
    }

    // Index -1 appends the parameter at the end of the list. A failure throws before mNext
    // advances, so the counter only counts parameters the host accepted.
    void Add(PF_ParamDef& def, PF_ParamType type) {
        def.param_type = type;
        const PF_Err err = mInData->inter.add_param(mInData->effect_ref, -1, &def);
        if (err != PF_Err_NONE) {
            throw Exception(err);
        }
        ++mNext;
    }

    PF_InData* mInData;
    // The first index expected by Begin; each successful Add moves it on by one.
    A_long mNext = static_cast<A_long>(ParamIndexes::GradientType);
};

// Two opaque white "sin" stops at 0 and 1.
void BuildGradientDefault(const AEGP_SuiteHandler& suites, DefaultValue<GradientPtr>& dephault) {
    // MarkBuilt follows Create immediately, so if any later step throws, the destructor also
    // destroys the value's heap data.
    GradientPtr gradient(suites, dephault.Get());
    gradient->Create();
    dephault.MarkBuilt();
    Gradient::KeyMap& keys = gradient->Keys();
    // Clears whatever keys Create made, which leaves exactly the two stops set below.
    keys.clear();
    Gradient::Key white;
    white.type = Gradient::kSin;
    white.color = Gradient::Color{1.0f, 1.0f, 1.0f, 1.0f};
    keys[0.0f] = white;
    keys[1.0f] = white;
}

// Type "all", interpolation "sin", full opacity at 0 and 1.
void BuildRampDefault(const AEGP_SuiteHandler& suites, DefaultValue<RampPtr>& dephault) {
    // As with the gradient, the ramp is marked built straight after CreateKeys so its keys are
    // destroyed with the handle if setup fails.
    RampPtr ramp(suites, dephault.Get());
    ramp->CreateKeys();
    dephault.MarkBuilt();
    ramp->type = Ramp::kAll;
    ramp->interpolation = Ramp::kSin;
    ramp->Keys()[0.0f] = 1.0f;
    ramp->Keys()[1.0f] = 1.0f;
}

}  // namespace

void Parameters::ParamsSetup(PF_InData* in_data, PF_OutData* out_data) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    // The host is told the parameter count before any parameter is added.
    out_data->num_params = static_cast<A_long>(ParamIndexes::ParamCount);

    using I = ParamIndexes;
    using D = DiskIDs;
    ParamAdder add(in_data);
    add.Popup(I::GradientType, D::GradientType, "Gradient Type", "Linear|Radial", 2);
    {
        DefaultValue<GradientPtr> gradient(suites);
        BuildGradientDefault(suites, gradient);
        add.Arbitrary(I::Gradient, D::Gradient, "Gradient", 0, kGradientControlWidth, kGradientControlHeight,
                      kGradientArbRefcon, gradient);
    }
    add.Float(I::GradientOffset, D::GradientOffset, "Gradient Offset", 0.0f);
    add.Float(I::GradientScale, D::GradientScale, "Gradient Scale", 100.0f);
    add.Checkbox(I::GradientLoop, D::GradientLoop, "Gradient Loop");
    add.Checkbox(I::GradientInvert, D::GradientInvert, "Gradient Invert");

    add.GroupStart(I::ScatteringGroupStart, D::ScatteringGroupStart, "Scattering");
    add.Float(I::Scattering_value, D::Scattering_value, "Scattering Value", 0.0f, kScatteringRange);
    // Any seed from 0 up to the largest 32-bit signed integer is valid, while the slider only
    // spans 0 to 100.
    add.Slider(I::Scattering_seed, D::Scattering_seed, "Scattering Seed", 2147483647, 100);
    add.GroupEnd(I::ScatteringGroupEnd, D::ScatteringGroupEnd);

    add.GroupStart(I::OpacityGroupStart, D::OpacityGroupStart, "Opacity");
    {
        DefaultValue<RampPtr> ramp(suites);
        BuildRampDefault(suites, ramp);
        // PF_ParamFlag_START_COLLAPSED shows the ramp's twirl closed in a new effect instance.
        add.Arbitrary(I::Opacity_ramp, D::Opacity_ramp, "Opacity Ramp", PF_ParamFlag_START_COLLAPSED, kRampControlWidth,
                      kRampControlHeight, kRampArbRefcon, ramp);
    }
    add.Float(I::Opacity_offset, D::Opacity_offset, "Opacity Offset", 0.0f);
    add.Float(I::Opacity_scale, D::Opacity_scale, "Opacity Scale", 100.0f);
    add.Checkbox(I::Opacity_loop, D::Opacity_loop, "Opacity Loop");
    add.GroupEnd(I::OpacityGroupEnd, D::OpacityGroupEnd);

    // CANNOT_TIME_VARY allows no keyframes on the mode, and SUPERVISE makes the host report each
    // change of it to the effect.
    add.Popup(I::DefinitionMode, D::DefinitionMode, "Definition Mode", "2 Points|Parametric", 2,
              PF_ParamFlag_CANNOT_TIME_VARY | PF_ParamFlag_SUPERVISE);
    // Percent(50) is 50 << 16 = 3276800, which is 50.0 in 16.16, so Start sits at the left edge
    // halfway down and End at the right edge.
    add.Point(I::Start, D::Start, "Start", Percent(0), Percent(50));
    add.Point(I::End, D::End, "End", Percent(100), Percent(50));
    add.Popup(I::Orientation, D::Orientation, "Orientation", "Horizontal|Vertical", 2);
    add.Float(I::StartPart, D::StartPart, "Start Part", 0.0f);
    add.Float(I::EndPart, D::EndPart, "End Part", 100.0f);
    add.Angle(I::Angle, D::Angle, "Angle");
    add.Float(I::CenterXPart, D::CenterXPart, "Center X Part", 50.0f);
    add.Float(I::CenterYPart, D::CenterYPart, "Center Y Part", 50.0f);
    add.Float(I::RadiusPart, D::RadiusPart, "Radius Part", 100.0f);
    add.Popup(I::ColorMode, D::ColorMode, "Color Mode", "Normal|Add|Multiply", 3);
    add.Popup(I::OpacityMode, D::OpacityMode, "Opacity Mode", "Affect Gradient|Affect Result", 2);

    // Registers custom UI for events in the effect controls panel, which the two custom controls
    // above depend on; a failure throws like add_param does.
    PF_CustomUIInfo ui{};
    ui.events = PF_CustomEFlag_EFFECT;
    const PF_Err err = in_data->inter.register_ui(in_data->effect_ref, &ui);
    if (err != PF_Err_NONE) {
        throw Exception(err);
    }
}
