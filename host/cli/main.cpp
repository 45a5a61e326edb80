// lumispan-host: loads the effect module and plays the host application for it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ControlsCommand.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/Module.h"

namespace {

#ifdef LUMISPAN_DEFAULT_MODULE
const char* const kDefaultModule = LUMISPAN_DEFAULT_MODULE;
#else
const char* const kDefaultModule = nullptr;
#endif

enum ExitStatus { kOk = 0, kFailed = 1, kBadArguments = 2 };

void PrintHelp() {
    std::printf(
        "usage: lumispan-host [--module PATH] COMMAND\n"
        "\n"
        "Loads the Lumispan effect module and plays the host application for it.\n"
        "\n"
        "commands:\n"
        "  info            load the module and print what it registers with the host: name,\n"
        "                  match name, category, entry point, kind, effect API version and\n"
        "                  reserved info\n"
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
    std::printf("kind            '%s' (0x%08X)\n", FourCharCode(r.kind).c_str(), static_cast<unsigned>(r.kind));
    std::printf("effect API      %d.%d\n", static_cast<int>(r.apiVersion), static_cast<int>(r.apiSubversion));
    std::printf("reserved info   %d\n", static_cast<int>(r.reservedInfo));
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::string modulePath = kDefaultModule != nullptr ? kDefaultModule : "";
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return kOk;
        }
        if (arg == "--module") {
            if (i + 1 >= argc) {
                return BadArguments("--module needs a path");
            }
            modulePath = argv[++i];
        } else if (arg.rfind("--", 0) == 0 && positional.empty()) {
            return BadArguments("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.empty()) {
        return BadArguments("no command");
    }
    const std::string& command = positional[0];
    // Options after the command's name are the command's own.
    const std::vector<std::string> commandArgs(positional.begin() + 1, positional.end());
    if (command == "controls") {
        return modulePath.empty() ? BadArguments("no module: give --module PATH")
                                  : lumispan::cli::Controls(modulePath, commandArgs);
    }
    if (command != "info") {
        return BadArguments("unknown command " + command);
    }
    if (positional.size() > 1) {
        return BadArguments("info takes no arguments");
    }
    if (modulePath.empty()) {
        return BadArguments("no module: give --module PATH");
    }
    return Info(modulePath);
}
