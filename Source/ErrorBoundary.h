// Where a thrown failure becomes the PF_Err the host receives. Each boundary of the effect runs
// its body through one of these two ladders; nothing else catches on a command path.
#pragma once

#include <cstring>

#include "AEGPObjects.h"
#include "AE_Effect.h"

// Inside a command (the sequence handlers, the leftover sequence data at global set-down, the
// renderer's own guards): a thrown int is the result, anything else becomes 4, with no message.
template <typename Body>
PF_Err ReturnCodeOf(Body&& body) noexcept {
    try {
        return body();
    } catch (int err) {
        return err;
    } catch (...) {
        return PF_Err_OUT_OF_MEMORY;
    }
}

// Writes an Exception's message into return_msg, cut to the buffer's 255 characters, and asks
// the host to show it. An empty message writes nothing and leaves the out flags as they are.
inline void ReportExceptionMessage(PF_InData* in_data, PF_OutData* out_data, const Exception& e) noexcept {
    const char* message = e.what();
    if (message == nullptr || message[0] == '\0') {
        return;
    }
    char cut[PF_MAX_EFFECT_MSG_LEN + 1];
    std::strncpy(cut, message, PF_MAX_EFFECT_MSG_LEN);
    cut[PF_MAX_EFFECT_MSG_LEN] = '\0';
    in_data->utils->ansi.sprintf(out_data->return_msg, "%s", cut);
    out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

// At EffectMain's edge: an Exception gives its code (after its message, when it has one), a thrown
// int its value, anything else (the error enumeration of the handle locks, DRAWBOT_Exception, a
// failed allocation) 4. No exception gets past it.
template <typename Body>
PF_Err EntryReturnCodeOf(PF_InData* in_data, PF_OutData* out_data, Body&& body) noexcept {
    try {
        return body();
    } catch (const Exception& e) {
        ReportExceptionMessage(in_data, out_data, e);
        return e.GetErr();
    } catch (int err) {
        return err;
    } catch (...) {
        return PF_Err_OUT_OF_MEMORY;
    }
}
