// The PiPL resource of the Windows module, built from the effect's registration values.
//
// Source/PiPL.cpp depends only on headers, so a small generator program built with the build
// machine's own compiler can write the same bytes for the resource compiler (Resources/).
#pragma once

#include <vector>

// The resource's bytes, little-endian, as the host reads them (282 bytes for this effect).
std::vector<unsigned char> BuildPiPL();
