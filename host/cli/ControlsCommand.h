// lumispan-host controls: draws the effect's two custom controls into PNG files.
#pragma once

#include <string>
#include <vector>

namespace lumispan::cli {

// The command's help lines, for lumispan-host --help.
extern const char* const kControlsHelp;

// Runs `controls` with the arguments after the command's name. Exit status: 0, 1 when the effect
// or the host reports an error or a file can't be written, 2 for bad arguments.
int Controls(const std::string& modulePath, const std::vector<std::string>& args);

}  // namespace lumispan::cli
