// The suites the stand-in host serves through its SPBasicSuite, by name and version, with a count
// of every acquisition and release.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SPBasic.h"

namespace lumispan::host {

class SuiteRegistry {
public:
    using Key = std::pair<std::string, int>;

    void Add(const std::string& name, int version, const void* suite);
    // Refuse a suite (every version when version is -1) until Refuse(..., false).
    void Refuse(const std::string& name, int version = -1, bool refuse = true);

    // SPBasicSuite behaviour: other versions and refused suites give kSPSuiteNotFoundError and
    // a null suite pointer.
    SPErr Acquire(const char* name, int32_t version, const void** suite);
    SPErr Release(const char* name, int32_t version);

    int AcquireCount(const std::string& name, int version) const;
    int ReleaseCount(const std::string& name, int version) const;
    // Every successful acquisition and every release, in call order ("+name v" / "-name v").
    std::vector<std::string> Log() const;
    void ClearLog();
    // Suites still held and releases of suites never acquired; empty when balanced.
    std::vector<std::string> Problems() const;
    void ResetCounts();

private:
    mutable std::mutex mMutex;
    std::map<Key, const void*> mSuites;
    std::set<Key> mRefused;
    std::set<std::string> mRefusedAllVersions;
    std::map<Key, int> mAcquired;
    std::map<Key, int> mReleased;
    std::vector<std::string> mLog;
};

}  // namespace lumispan::host
