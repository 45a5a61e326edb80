// Custom-UI events as the host sends them: draw events into a canvas, clicks, and the drag events
// that follow a click whose event set send_drag, each carrying the continue_refcon words back.
#include <algorithm>
#include <iterator>
#include <string>

#include "lumispan_host/Instance.h"

namespace lumispan::host {

// An explicit frame set here overrides the one ControlFrame derives from the definition.
void Instance::SetControlFrame(PF_ParamIndex index, const PF_Rect& frame) { mControlFrames[index] = frame; }

PF_Rect Instance::ControlFrame(PF_ParamIndex index) const {
    auto it = mControlFrames.find(index);
    if (it != mControlFrames.end()) {
        return it->second;
    }
    // Without an explicit frame, index 0 and indexes past the end get an empty rectangle; any
    // other gets a frame at the origin sized ui_width by ui_height, e.g. 0,0,200,100.
    if (index <= 0 || index >= ParamCount()) {
        return PF_Rect{};
    }
    const PF_ParamDef& def = Param(index);
    return PF_Rect{0, 0, def.ui_width, def.ui_height};
}

PF_EventExtra Instance::NewEvent(PF_ParamIndex index, PF_EventType type, PF_EffectArea area) const {
    PF_EventExtra event{};
    event.e_type = type;
    event.effect_win.index = index;
    event.effect_win.area = area;
    event.effect_win.current_frame = ControlFrame(index);
    return event;
}

PF_Err Instance::SendEvent(PF_EventExtra* event) {
    const PF_ParamIndex index = event->effect_win.index;
    std::vector<PF_ParamDef> params = CommandParams();
    PF_Handle copy = nullptr;
    // An arbitrary parameter that has a value is handed to the event as a fresh copy, so the
    // effect can change it without touching the stored value.
    if (index > 0 && index < ParamCount() && Param(index).param_type == PF_Param_ARBITRARY_DATA &&
        Param(index).u.arb_d.value != nullptr) {
        const PF_Err err = ArbitraryCopy(index, Param(index).u.arb_d.value, &copy);
        if (err != PF_Err_NONE) {
            mModule.GetHost().AddProblem("the effect could not copy parameter " + std::to_string(index) +
                                         " for an event (error " + std::to_string(err) + ")");
            return err;
        }
        params[static_cast<std::size_t>(index)].u.arb_d.value = copy;
    }
    std::vector<PF_ParamDef*> pointers;
    for (PF_ParamDef& p : params) {
        pointers.push_back(&p);
    }

    PF_InData in = MakeInData();
    mLastOut = PF_OutData{};
    mLastOut.global_data = in.global_data;
    mLastOut.sequence_data = in.sequence_data;
    mLastOut.width = mLayer.Width();
    mLastOut.height = mLayer.Height();
    const PF_Err err = mModule.EffectMain(PF_Cmd_EVENT, &in, &mLastOut, pointers.data(), &mOutput, event);
    // A failed event changes nothing; otherwise the values the effect marked changed are kept.
    if (err == PF_Err_NONE) {
        TakeChangedValues(params);
    }
    // The copy is disposed unless TakeChangedValues stored it as the new value; after a failed
    // event it is disposed.
    if (copy != nullptr && Param(index).u.arb_d.value != copy) {
        ArbitraryDispose(index, copy);
    }
    // Kept whatever the result, so a test can read the flags and replies of the last event.
    mLastEvent = *event;
    return err;
}

PF_Err Instance::Draw(PF_ParamIndex index, DrawbotCanvas& canvas, PF_EffectArea area) {
    DrawbotHost& drawbot = mModule.GetHost().Drawbot();
    PF_EventExtra event = NewEvent(index, PF_Event_DRAW, area);
    // The whole control frame is marked for redraw.
    event.u.draw.update_rect = event.effect_win.current_frame;
    // Each event runs inside its own drawing context, opened on the canvas for a draw and on none
    // for clicks and drags, and ended after the event returns.
    event.contextH = drawbot.BeginContext(&canvas);
    const PF_Err err = SendEvent(&event);
    drawbot.EndContext(event.contextH);
    return err;
}

PF_Err Instance::Click(PF_ParamIndex index, PF_Point point, A_long clicks, PF_Modifiers modifiers, PF_EffectArea area) {
    DrawbotHost& drawbot = mModule.GetHost().Drawbot();
    PF_EventExtra event = NewEvent(index, PF_Event_DO_CLICK, area);
    event.u.do_click.screen_point = point;
    event.u.do_click.num_clicks = clicks;
    event.u.do_click.modifiers = modifiers;
    event.contextH = drawbot.BeginContext(nullptr);
    const PF_Err err = SendEvent(&event);
    drawbot.EndContext(event.contextH);

    // The host follows the mouse only for a click the effect handled and asked to follow.
    mDrag = DragState{};
    // Every click has just dropped any earlier drag, whether or not this click starts a new one.
    if (err == PF_Err_NONE && (event.evt_out_flags & PF_EO_HANDLED_EVENT) != 0 && event.u.do_click.send_drag) {
        mDrag.active = true;
        mDrag.index = index;
        mDrag.area = area;
        // The refcon words the effect wrote into the click are saved to hand to the first drag.
        std::copy(std::begin(event.u.do_click.continue_refcon), std::end(event.u.do_click.continue_refcon),
                  mDrag.continueRefcon);
    }
    return err;
}

PF_Err Instance::Drag(PF_Point point, bool lastTime) {
    if (!mDrag.active) {
        mModule.GetHost().AddProblem("a drag was sent with no click that asked for one");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    DrawbotHost& drawbot = mModule.GetHost().Drawbot();
    PF_EventExtra event = NewEvent(mDrag.index, PF_Event_DRAG, mDrag.area);
    event.u.do_click.screen_point = point;
    // A drag reports one click with send_drag set, and last_time marks the final event of the
    // gesture.
    event.u.do_click.num_clicks = 1;
    event.u.do_click.send_drag = true;
    event.u.do_click.last_time = lastTime;
    std::copy(std::begin(mDrag.continueRefcon), std::end(mDrag.continueRefcon), event.u.do_click.continue_refcon);
    event.contextH = drawbot.BeginContext(nullptr);
    const PF_Err err = SendEvent(&event);
    drawbot.EndContext(event.contextH);

    // Copied back after each drag, so words the effect changes reach the next one.
    std::copy(std::begin(event.u.do_click.continue_refcon), std::end(event.u.do_click.continue_refcon),
              mDrag.continueRefcon);
    // The gesture ends on the last event or on any error; a further Drag is then refused as a
    // problem.
    if (lastTime || err != PF_Err_NONE) {
        mDrag = DragState{};
    }
    return err;
}

}  // namespace lumispan::host
