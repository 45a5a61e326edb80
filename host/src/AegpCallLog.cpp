/*
 * Records each call the AEGP suites receive and lets a test make chosen functions fail. Fail arms
 * or disarms an error per function name, Enter logs every call before checking for an armed error,
 * and Calls and Names read the log back in call order. One mutex guards both the log and the armed
 * errors.
 */
#include "lumispan_host/AegpCallLog.h"

namespace lumispan::host {

void AegpCallLog::Fail(const std::string& function, A_Err err, int skip) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (err == A_Err_NONE) {
        mInjected.erase(function);
    } else {
        mInjected[function] = Injection{err, skip};
    }
}

A_Err AegpCallLog::Enter(const char* function, int version, const std::string& arguments) {
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.push_back(Call{function, version, arguments});
    auto it = mInjected.find(function);
    if (it == mInjected.end()) {
        return A_Err_NONE;
    }
    // With skip 2, the first two calls pass and every later call returns err, since the entry
    // stays until Fail(function, A_Err_NONE) removes it.
    if (it->second.skip > 0) {
        --it->second.skip;
        return A_Err_NONE;
    }
    return it->second.err;
}

std::vector<std::string> AegpCallLog::Calls() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> calls;
    for (const Call& c : mCalls) {
        calls.push_back(c.function + "@" + std::to_string(c.version) + "(" + c.arguments + ")");
    }
    return calls;
}

std::vector<std::string> AegpCallLog::Names() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> names;
    for (const Call& c : mCalls) {
        names.push_back(c.function);
    }
    return names;
}

void AegpCallLog::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the log is emptied; armed errors stay in force.
    mCalls.clear();
}

}  // namespace lumispan::host
