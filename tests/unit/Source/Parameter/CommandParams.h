// The parameter array of a command, as the host hands it in: byte copies of an instance's 29
// definitions with their change flags clear. The arbitrary values are the instance's own handles,
// so what a command writes inside them is the instance's.
#pragma once

#include <cstring>
#include <vector>

#include "Parameters.h"
#include "lumispan_host/Instance.h"

class CommandParams {
public:
    explicit CommandParams(const lumispan::host::Instance& instance)
        : mDefs(static_cast<std::size_t>(instance.ParamCount())) {
        for (std::size_t i = 0; i < mDefs.size(); ++i) {
            std::memcpy(&mDefs[i], &instance.Param(static_cast<PF_ParamIndex>(i)), sizeof(PF_ParamDef));
            mDefs[i].uu.change_flags = PF_ChangeFlag_NONE;
        }
        for (PF_ParamDef& def : mDefs) {
            mPointers.push_back(&def);
        }
    }
    CommandParams(const CommandParams&) = delete;
    CommandParams& operator=(const CommandParams&) = delete;

    PF_ParamDef** Array() { return mPointers.data(); }
    std::size_t Size() const { return mDefs.size(); }
    PF_ParamDef& operator[](std::size_t index) { return mDefs[index]; }
    PF_ParamDef& operator[](ParamIndexes index) { return mDefs[static_cast<std::size_t>(index)]; }

    // Byte copies of the definitions as they are now, for comparing whole records later.
    std::vector<PF_ParamDef> Snapshot() const {
        std::vector<PF_ParamDef> copy(mDefs.size());
        std::memcpy(copy.data(), mDefs.data(), mDefs.size() * sizeof(PF_ParamDef));
        return copy;
    }

private:
    std::vector<PF_ParamDef> mDefs;
    std::vector<PF_ParamDef*> mPointers;
};

// Whether two definitions hold the same bytes.
inline bool SameBytes(const PF_ParamDef& a, const PF_ParamDef& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
