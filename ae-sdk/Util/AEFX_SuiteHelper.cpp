/*
 * Wraps the host's basic suite so a suite that cannot be acquired or released comes back as an
 * error code with a message shown to the user, never as a throw. Every failure goes through
 * ReportSuiteFailure, which sets the display-error flag and writes the text into the command's
 * return message. The Drawbot pair acquires four suites in a fixed order, stopping at the first
 * failure, and releases the same four names and versions.
 */
#include "AEFX_SuiteHelper.h"

namespace {

// The text is the format itself, with no further arguments: callers pass fixed texts only.
void ReportSuiteFailure(PF_InData* in_data, PF_OutData* out_data, const char* textZ) {
    out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
    in_data->utils->ansi.sprintf(out_data->return_msg, textZ);
}

}  // namespace

extern "C" PF_Err AEFX_AcquireSuite(PF_InData* in_data, PF_OutData* out_data, const char* name, int32_t version,
                                    const char* error_stringPC0, void** suite) {
    PF_Err err = PF_Err_NONE;
    // Without a basic suite nothing is acquired and *suite keeps whatever the caller put there.
    if (in_data->pica_basicP != nullptr) {
        in_data->pica_basicP->AcquireSuite(name, version, const_cast<const void**>(suite));
        // Success is judged by the pointer written back; the acquire call's own return value is
        // not read.
        if (*suite == nullptr) {
            err = PF_Err_BAD_CALLBACK_PARAM;
        }
    } else {
        err = PF_Err_BAD_CALLBACK_PARAM;
    }
    if (err == PF_Err_BAD_CALLBACK_PARAM) {
        // A null error_stringPC0 falls back to a generic text, so every failure shows some
        // message.
        ReportSuiteFailure(in_data, out_data, error_stringPC0 != nullptr ? error_stringPC0
                                                                           : "Not able to acquire AEFX Suite.");
    }
    return err;
}

extern "C" PF_Err AEFX_ReleaseSuite(PF_InData* in_data, PF_OutData* out_data, const char* name, int32_t version,
                                    const char* error_stringPC0) {
    if (in_data->pica_basicP != nullptr) {
        in_data->pica_basicP->ReleaseSuite(name, version);
        return PF_Err_NONE;
    }
    ReportSuiteFailure(in_data, out_data,
                       error_stringPC0 != nullptr ? error_stringPC0 : "Not able to release AEFX Suite.");
    return PF_Err_BAD_CALLBACK_PARAM;
}

extern "C" PF_Err AEFX_AcquireDrawbotSuites(PF_InData* in_data, PF_OutData* out_data, DRAWBOT_Suites* suiteP) {
    if (suiteP == nullptr) {
        ReportSuiteFailure(in_data, out_data, "NULL suite pointer passed to AEFX_AcquireDrawbotSuites");
        return PF_Err_UNRECOGNIZED_PARAM_TYPE;
    }
    // Each acquisition runs only if all before it succeeded, so a failure leaves the later fields
    // of suiteP unwritten. Passing nullptr as the text gives every failure the generic acquire
    // message.
    PF_Err err = AEFX_AcquireSuite(in_data, out_data, kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuite_Version1, nullptr,
                                   reinterpret_cast<void**>(&suiteP->drawbot_suiteP));
    if (!err) {
        err = AEFX_AcquireSuite(in_data, out_data, kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuite_Version1, nullptr,
                                reinterpret_cast<void**>(&suiteP->supplier_suiteP));
    }
    if (!err) {
        err = AEFX_AcquireSuite(in_data, out_data, kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuite_Version2, nullptr,
                                reinterpret_cast<void**>(&suiteP->surface_suiteP));
    }
    if (!err) {
        err = AEFX_AcquireSuite(in_data, out_data, kDRAWBOT_PathSuite, kDRAWBOT_PathSuite_Version1, nullptr,
                                reinterpret_cast<void**>(&suiteP->path_suiteP));
    }
    return err;
}

// All four are released whichever were acquired, each result is ignored and no error is ever
// returned; without a basic suite the message is written four times, each overwriting the last.
extern "C" PF_Err AEFX_ReleaseDrawbotSuites(PF_InData* in_data, PF_OutData* out_data) {
    AEFX_ReleaseSuite(in_data, out_data, kDRAWBOT_DrawSuite, kDRAWBOT_DrawSuite_Version1, nullptr);
    AEFX_ReleaseSuite(in_data, out_data, kDRAWBOT_SupplierSuite, kDRAWBOT_SupplierSuite_Version1, nullptr);
    AEFX_ReleaseSuite(in_data, out_data, kDRAWBOT_SurfaceSuite, kDRAWBOT_SurfaceSuite_Version2, nullptr);
    AEFX_ReleaseSuite(in_data, out_data, kDRAWBOT_PathSuite, kDRAWBOT_PathSuite_Version1, nullptr);
    return PF_Err_NONE;
}
