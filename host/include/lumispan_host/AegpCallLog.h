// What the host's AEGP suites were asked, in call order, and the errors a test makes them return.
//
// Every function of the project, memory and script suites enters here first: its call is logged
// as "AEGP_Name@version(arguments)", then it returns the error injected for it, if any, before it
// touches anything.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "A.h"

namespace lumispan::host {

class AegpCallLog {
public:
    // Every call of `function` after the next `skip` ones returns `err`; an err of 0 clears it.
    void Fail(const std::string& function, A_Err err, int skip = 0);

    // Logs the call and returns the error injected for it (A_Err_NONE for none).
    A_Err Enter(const char* function, int version, const std::string& arguments);

    // "AEGP_GetItemType@10(item 1)", one entry per call.
    std::vector<std::string> Calls() const;
    // The same calls, function names only.
    std::vector<std::string> Names() const;
    void Clear();

private:
    struct Injection {
        A_Err err = A_Err_NONE;
        int skip = 0;
    };
    struct Call {
        std::string function;
        int version;
        std::string arguments;
    };

    mutable std::mutex mMutex;
    std::map<std::string, Injection> mInjected;
    std::vector<Call> mCalls;
};

}  // namespace lumispan::host
