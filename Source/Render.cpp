#include "Render.h"

// The renderer is not in the tree yet: set-up and set-down succeed and a smart render draws
// nothing, so the command dispatch already runs end to end.
PF_Err SetupRender(PF_InData*) { return PF_Err_NONE; }

PF_Err Render(PF_InData*, PF_OutData*, PF_SmartRenderExtra*) { return PF_Err_NONE; }

PF_Err SetdownRender(PF_InData*) { return PF_Err_NONE; }
