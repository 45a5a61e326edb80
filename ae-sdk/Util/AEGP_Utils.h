// Small walks over the host's project through the AEGP suites.
#pragma once

#include "AE_GeneralPlug.h"
#include "SPBasic.h"

// The first layer of the first composition of the project, into *first_layerPH (written only when
// that composition has a layer). Returns the host's error code, 0 on success; a suite the host
// cannot give is thrown by the suite cache as the integer 516.
A_Err GetNewFirstLayerInFirstComp(SPBasicSuite* sP, AEGP_LayerH* first_layerPH);
