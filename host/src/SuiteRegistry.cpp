/*
 * Keeps suite pointers keyed by name and version, lets tests refuse a single version or every
 * version of a name, and counts each Acquire and Release per key under one mutex. Acquire fails
 * for a missing or refused key, and each successful Acquire and every Release is logged as "+name
 * vN" or "-name vN". Problems compares the two counts per key to report leaks and surplus
 * releases, and ResetCounts clears counts and log but keeps suites and refusals.
 */
#include "lumispan_host/SuiteRegistry.h"

namespace lumispan::host {

void SuiteRegistry::Add(const std::string& name, int version, const void* suite) {
    std::lock_guard<std::mutex> lock(mMutex);
    // A second Add for the same name and version replaces the pointer.
    mSuites[{name, version}] = suite;
}

void SuiteRegistry::Refuse(const std::string& name, int version, bool refuse) {
    std::lock_guard<std::mutex> lock(mMutex);
    // A negative version refuses or allows every version of the name; it is kept apart from
    // per-version refusals, so lifting one does not lift the other.
    if (version < 0) {
        if (refuse) {
            mRefusedAllVersions.insert(name);
        } else {
            mRefusedAllVersions.erase(name);
        }
    } else if (refuse) {
        mRefused.insert({name, version});
    } else {
        mRefused.erase({name, version});
    }
}

SPErr SuiteRegistry::Acquire(const char* name, int32_t version, const void** suite) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Key key{name == nullptr ? "" : name, version};
    auto it = mSuites.find(key);
    // Missing and refused keys give the same error, and a failed Acquire is neither counted nor
    // logged.
    if (it == mSuites.end() || mRefused.count(key) != 0 || mRefusedAllVersions.count(key.first) != 0) {
        if (suite != nullptr) {
            *suite = nullptr;
        }
        return kSPSuiteNotFoundError;
    }
    *suite = it->second;
    ++mAcquired[key];
    mLog.push_back("+" + key.first + " v" + std::to_string(version));
    return kSPNoError;
}

SPErr SuiteRegistry::Release(const char* name, int32_t version) {
    std::lock_guard<std::mutex> lock(mMutex);
    const Key key{name == nullptr ? "" : name, version};
    // Release is counted and logged even for an unknown key, so Problems reports a release that
    // had no acquire.
    ++mReleased[key];
    mLog.push_back("-" + key.first + " v" + std::to_string(version));
    return mSuites.count(key) != 0 ? kSPNoError : kSPSuiteNotFoundError;
}

int SuiteRegistry::AcquireCount(const std::string& name, int version) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mAcquired.find({name, version});
    return it == mAcquired.end() ? 0 : it->second;
}

int SuiteRegistry::ReleaseCount(const std::string& name, int version) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mReleased.find({name, version});
    return it == mReleased.end() ? 0 : it->second;
}

std::vector<std::string> SuiteRegistry::Log() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLog;
}

void SuiteRegistry::ClearLog() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLog.clear();
}

std::vector<std::string> SuiteRegistry::Problems() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> problems;
    std::map<Key, int> balance = mAcquired;
    for (const auto& [key, count] : mReleased) {
        balance[key] -= count;
    }
    for (const auto& [key, count] : balance) {
        if (count > 0) {
            problems.push_back("suite \"" + key.first + "\" v" + std::to_string(key.second) + " acquired " +
                               std::to_string(count) + " more time(s) than released");
        } else if (count < 0) {
            problems.push_back("suite \"" + key.first + "\" v" + std::to_string(key.second) + " released " +
                               std::to_string(-count) + " more time(s) than acquired");
        }
    }
    return problems;
}

void SuiteRegistry::ResetCounts() {
    std::lock_guard<std::mutex> lock(mMutex);
    mAcquired.clear();
    mReleased.clear();
    mLog.clear();
}

}  // namespace lumispan::host
