#include "AEGP_SuiteHandler.h"

// A missing suite travels as the bare int 516, not as an Exception, so no message reaches the user.
void AEGP_SuiteHandler::MissingSuiteError() const { throw static_cast<int>(PF_Err_BAD_CALLBACK_PARAM); }
