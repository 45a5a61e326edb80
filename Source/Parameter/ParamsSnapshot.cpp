// The parameter snapshot of one smart render: checked out for the frame's time, turned into plain
// values for the renderer, checked back in at the end of the render.
#include "Parameters.h"

namespace {

// One slot for each parameter index, reserved so the push_back calls below do not reallocate
// during a checkout.
constexpr std::size_t kRoomForDefinitions = static_cast<std::size_t>(ParamIndexes::ParamCount);

// Converts a 16.16 value; for example 3276800 / 65536 = 50.0.
double FixedToDouble(PF_Fixed value) { return static_cast<double>(value) / 65536.0; }

// Keeps only the low 8 bits of the checkbox value.
std::uint8_t LowByte(PF_ParamValue value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

Parameters::Parameters(PF_InData* in_data) : mInData(in_data) {}

// Checkouts stop at the first error, and that error is returned. Definitions already checked out
// stay in mParams, so CheckinParams must still run after a failure.
PF_Err Parameters::CheckoutParams() {
    mParams.reserve(kRoomForDefinitions);
    PF_Err err = PF_Err_NONE;

    // Checks one parameter out; on success keeps its definition and hands it to `take`.
    const auto checkout = [&](ParamIndexes index, auto take) {
        if (err != PF_Err_NONE) {
            return;
        }
        PF_ParamDef def{};
        // Each parameter is read at the frame's current time with the frame's time step and scale.
        err = mInData->inter.checkout_param(mInData->effect_ref, static_cast<PF_ParamIndex>(index),
                                            mInData->current_time, mInData->time_step, mInData->time_scale, &def);
        if (err == PF_Err_NONE) {
            // The copy in mParams is the definition CheckinParams later hands back to the host.
            mParams.push_back(def);
            take(mParams.back());
        }
    };
    // Each factory returns a setter bound to one member by reference; popup values keep their
    // 1-based numbering.
    const auto popup = [](A_long& field) { return [&field](const PF_ParamDef& d) { field = d.u.pd.value; }; };
    const auto number = [](double& field) { return [&field](const PF_ParamDef& d) { field = d.u.fs_d.value; }; };
    const auto checkbox = [](std::uint8_t& field) {
        return [&field](const PF_ParamDef& d) { field = LowByte(d.u.bd.value); };
    };
    // Keeps the host's arbitrary value handle itself; it belongs to the checked-out definition and
    // is only used until the check-in.
    const auto handle = [](PF_Handle& field) { return [&field](const PF_ParamDef& d) { field = d.u.arb_d.value; }; };

    using I = ParamIndexes;
    checkout(I::GradientType, popup(mGradientType));
    checkout(I::Gradient, handle(mGradient));
    checkout(I::GradientOffset, number(mGradientOffset));
    checkout(I::GradientScale, number(mGradientScale));
    checkout(I::GradientLoop, checkbox(mGradientLoop));
    checkout(I::GradientInvert, checkbox(mGradientInvert));
    // Group starts and ends hold no values and are not checked out.
    checkout(I::Scattering_value, number(mScatteringValue));
    checkout(I::Scattering_seed, [this](const PF_ParamDef& d) { mScatteringSeed = d.u.sd.value; });
    checkout(I::Opacity_ramp, handle(mOpacityRamp));
    checkout(I::Opacity_offset, number(mOpacityOffset));
    checkout(I::Opacity_scale, number(mOpacityScale));
    checkout(I::Opacity_loop, checkbox(mOpacityLoop));
    checkout(I::DefinitionMode, popup(mDefinitionMode));
    checkout(I::Start, [this](const PF_ParamDef& d) {
        mStartX = FixedToDouble(d.u.td.x_value);
        mStartY = FixedToDouble(d.u.td.y_value);
    });
    checkout(I::End, [this](const PF_ParamDef& d) {
        mEndX = FixedToDouble(d.u.td.x_value);
        mEndY = FixedToDouble(d.u.td.y_value);
    });
    checkout(I::Orientation, popup(mOrientation));
    checkout(I::StartPart, number(mStartPart));
    checkout(I::EndPart, number(mEndPart));
    // The angle is Fixed 16.16 like the points and is converted the same way.
    checkout(I::Angle, [this](const PF_ParamDef& d) { mAngle = FixedToDouble(d.u.ad.value); });
    checkout(I::CenterXPart, number(mCenterXPart));
    checkout(I::CenterYPart, number(mCenterYPart));
    checkout(I::RadiusPart, number(mRadiusPart));
    checkout(I::ColorMode, popup(mColorMode));
    checkout(I::OpacityMode, popup(mOpacityMode));
    return err;
}

// Checks definitions in, in checkout order, and stops at the first error. The list is cleared
// whatever the result, so a second call checks nothing in.
PF_Err Parameters::CheckinParams(PF_InData* in_data) {
    PF_Err err = PF_Err_NONE;
    for (PF_ParamDef& def : mParams) {
        if (err != PF_Err_NONE) {
            break;
        }
        err = in_data->inter.checkin_param(in_data->effect_ref, &def);
    }
    mParams.clear();
    return err;
}
