// lumispan-host: loads the effect module and plays the host application for it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ControlsCommand.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/Module.h"
#ifdef LUMISPAN_HOST_RENDER
#include "Render.h"
#endif

namespace {

#ifdef LUMISPAN_DEFAULT_MODULE
// This is a build-time default module path; without it, --module is required.
const char* const kDefaultModule = LUMISPAN_DEFAULT_MODULE;
#else
const char* const kDefaultModule = nullptr;
#endif

enum ExitStatus { kOk = 0, kFailed = 1, kBadArguments = 2 };

void PrintHelp() {
    // The controls command's help text is spliced in through the first %s, and the default module
    // or a reminder to pass --module through the second.
    std::printf(
        "usage: lumispan-host [--module PATH] COMMAND\n"
        "\n"
        "Loads the Lumispan effect module and plays the host application for it.\n"
        "\n"
        "commands:\n"
        "  info            load the module and print what it registers with the host: name,\n"
        "                  match name, category, entry point, kind, effect API version and\n"
        "                  reserved info\n"
        "  render [--in IMAGE.png] --out OUT.(png|exr) [--depth 8|16|32] [--size WxH]\n"
        "         [--set \"Parameter Name=value\"]... [--gradient TEXT] [--ramp TEXT]\n"
        "         [--origin X,Y] [--downsample N/D] [--threads N] [--frames N]\n"
        "                  render frames through the module: global, sequence and parameter\n"
        "                  set-up, pre-render, a smart render per frame, set-downs. Without --in\n"
        "                  a built-in test image of --size (640x360). --set takes the effect's\n"
        "                  parameter names (popups: item number or text; sliders as shown;\n"
        "                  checkboxes 0/1; angle in degrees; points x,y in layer pixels);\n"
        "                  --gradient and --ramp the effect's text forms. PNG out is 8-bit for\n"
        "                  depth 8, else 16-bit; EXR is float RGBA. --threads N host threads\n"
        "                  render --frames N frames each and the time is printed\n"
        "%s"
        "\n"
        "options:\n"
        "  --module PATH   the effect module to load (default: %s)\n"
        "  --help          print this text\n"
        "\n"
        "exit status: 0 on success, 1 when the module can't be loaded or the effect reports an\n"
        "error, 2 for bad arguments.\n",
        lumispan::cli::kControlsHelp, kDefaultModule != nullptr ? kDefaultModule : "none; --module is required");
}

int BadArguments(const std::string& what) {
    std::fprintf(stderr, "lumispan-host: %s (see lumispan-host --help)\n", what.c_str());
    return kBadArguments;
}

// Renders the value as four characters, most significant byte first, with '?' for any byte outside
// printable ASCII; for example, 0x41424344 gives "ABCD".
std::string FourCharCode(A_long value) {
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<A_u_long>(value) >> shift) & 0xFF);
        code += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return code;
}

int Info(const std::string& modulePath) {
    lumispan::host::Host host;
    std::string error;
    std::unique_ptr<lumispan::host::Module> module = lumispan::host::Module::Load(host, modulePath, &error);
    if (module == nullptr) {
        std::fprintf(stderr, "lumispan-host: %s\n", error.c_str());
        return kFailed;
    }
    lumispan::host::Registration r;
    // The module is loaded first, then asked for its registration; either failure gives exit
    // status 1.
    const PF_Err err = module->ReadRegistration(&r);
    if (err != PF_Err_NONE) {
        std::fprintf(stderr, "lumispan-host: registration failed with error %d\n", static_cast<int>(err));
        return kFailed;
    }
    std::printf("module          %s\n", modulePath.c_str());
    std::printf("name            %s\n", r.name.c_str());
    std::printf("match name      %s\n", r.matchName.c_str());
    std::printf("category        %s\n", r.category.c_str());
    std::printf("entry point     %s\n", r.entryPoint.c_str());
    // The kind is shown both as characters and as hex, so the value can still be read when some
    // bytes print as '?'.
    std::printf("kind            '%s' (0x%08X)\n", FourCharCode(r.kind).c_str(), static_cast<unsigned>(r.kind));
    std::printf("effect API      %d.%d\n", static_cast<int>(r.apiVersion), static_cast<int>(r.apiSubversion));
    std::printf("reserved info   %d\n", static_cast<int>(r.reservedInfo));
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // The build-time default is used unless --module overrides it; an empty path is rejected after
    // the command is checked.
    std::string modulePath = kDefaultModule != nullptr ? kDefaultModule : "";
    std::vector<std::string> positional;
    std::vector<std::string> commandArgs;  // everything after "render" or "controls" belongs to it
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --help or -h ends parsing at once with status 0, even if later arguments would have been
        // errors.
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return kOk;
        }
        if (arg == "--module") {
            if (i + 1 >= argc) {
                return BadArguments("--module needs a path");
            }
            modulePath = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return BadArguments("unknown option " + arg);
        } else {
            positional.push_back(arg);
            // When render or controls is the first positional word, every later argument goes to
            // that command verbatim, so "render --help" reaches the render parser rather than this
            // loop.
            if ((arg == "render" || arg == "controls") && positional.size() == 1) {
                commandArgs.assign(argv + i + 1, argv + argc);
                break;
            }
        }
    }
    if (positional.empty()) {
        return BadArguments("no command");
    }
    const std::string& command = positional[0];
    if (command != "info" && command != "render" && command != "controls") {
        return BadArguments("unknown command " + command);
    }
    // info accepts no further words; the other two commands have already taken theirs.
    if (command == "info" && positional.size() > 1) {
        return BadArguments("info takes no arguments");
    }
    // The module path is checked after the command, so an unknown command is reported even when no
    // module is set.
    if (modulePath.empty()) {
        return BadArguments("no module: give --module PATH");
    }
    if (command == "render") {
#ifdef LUMISPAN_HOST_RENDER
        return lumispan::cli::RenderCommand(modulePath, commandArgs);
#else
        // A build without render reports a failure (status 1), not bad arguments.
        std::fprintf(stderr, "lumispan-host: this build has no render command (it needs libpng and OpenEXR)\n");
        return kFailed;
#endif
    }
    if (command == "controls") {
        return lumispan::cli::Controls(modulePath, commandArgs);
    }
    // Only info is left at this point.
    return Info(modulePath);
}
