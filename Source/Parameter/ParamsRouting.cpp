#include "Parameters.h"

// The parameter list and its routing are not in the tree yet: no command is claimed here.
bool Parameters::HandleCommand(int, PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, void*) { return false; }
