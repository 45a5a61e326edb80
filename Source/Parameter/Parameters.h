// The parameter layer: registration, command routing, visibility, and the per-render snapshot.
#pragma once

#include "AE_Effect.h"

class Parameters {
public:
    // Offered every command before EffectMain's own dispatch; true when the command is handled.
    static bool HandleCommand(int cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                              PF_LayerDef* output, void* extra);
};
