// What the AppKit/CGL stand-in lets tests see of how it was used, and the one failure they can
// ask of it.
#pragma once

#include <cstdint>
#include <vector>

namespace appkit_egl {

// The attribute list of the last initWithAttributes: as far as it was read: up to and including
// its terminator, or up to the first attribute or profile it does not know.
std::vector<std::uint32_t> LastPixelFormatAttributes();

// How many makeCurrentContext messages have been sent in this process.
long MakeCurrentContextCount();

// The next context creation fails, as on a system that cannot make the context asked for.
void FailNextContextCreation();

}  // namespace appkit_egl
