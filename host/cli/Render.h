// The render command of lumispan-host (see the design's RENDER-CLI): its arguments after
// "render"; the exit status (0 done, 1 a failure of the input, the module or the effect, 2 bad
// arguments).
#pragma once

#include <string>
#include <vector>

namespace lumispan::cli {

int RenderCommand(const std::string& modulePath, const std::vector<std::string>& args);

}  // namespace lumispan::cli
