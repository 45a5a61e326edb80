// What the host keeps of an effect instance's parameters: each definition with its current
// value, what the effect asked of the parameter callbacks, and the form a saved project holds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "AE_GeneralPlug.h"

namespace lumispan::host {

// One parameter: the definition the effect registered, holding the instance's current value.
// The texts a definition points at (popup items, checkbox label) are the host's own copies.
struct ParamRecord {
    PF_ParamDef def{};
    std::string items;  // popup items, "|"-separated, or the checkbox label
};

// One checkout_param call: which parameter, at which time.
struct ParamCheckoutCall {
    PF_ParamIndex index = 0;
    A_long whatTime = 0;
    A_long timeStep = 0;
    A_u_long timeScale = 0;
};

// One PF_UpdateParamUI call ("PF Param Utils Suite").
struct ParamUIUpdate {
    PF_ParamIndex index = 0;
    PF_ParamDef def{};
};

// One AEGP_SetDynamicStreamFlag call on a parameter's stream.
struct StreamFlagCall {
    PF_ParamIndex index = 0;
    AEGP_DynStreamFlags flag = 0;
    bool undoable = false;
    bool set = false;
};

// One parameter's value as a saved project holds it: plain values as their little-endian bytes
// (popup, slider, checkbox and angle 4 bytes, float slider an 8-byte double, point x then y),
// arbitrary data in the effect's flat form.
struct SavedParam {
    PF_ParamType type = PF_Param_RESERVED;
    std::vector<unsigned char> bytes;
};

// A saved instance: its values keyed by the parameters' persistent ids, and its flat sequence
// record.
struct SavedInstance {
    std::map<A_long, SavedParam> params;
    std::vector<unsigned char> sequence;
};

}  // namespace lumispan::host
