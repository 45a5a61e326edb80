/*
 * Runs the CLI "controls" command. It parses --out-dir, --gradient and --ramp, loads the effect
 * module into a host and runs global set-up, then one instance's parameter and sequence set-up. It
 * then sets the two parameters from text if asked, and draws each control into a PNG. Each
 * set-down runs once its set-up has succeeded, whatever the drawing result. Problems the host
 * collected are printed last and turn the status to failure. The exit status is 0 on success, 1 on
 * any failure and 2 for bad arguments.
 */
#include "ControlsCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "lumispan_host/Host.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace lumispan::cli {

const char* const kControlsHelp =
    "  controls --out-dir DIR [--gradient TEXT] [--ramp TEXT]\n"
    "                  draw the \"Gradient\" and \"Opacity Ramp\" controls at their registered\n"
    "                  sizes, as the Effect Controls panel shows them, into DIR/gradient.png\n"
    "                  and DIR/opacity-ramp.png (DIR is made when missing); --gradient and\n"
    "                  --ramp set the values first, in the effect's text forms\n";

namespace {

enum ExitStatus { kOk = 0, kFailed = 1, kBadArguments = 2 };

// The indices handed to ControlFrame and Draw for the Gradient and Opacity Ramp controls; SetParam
// instead finds parameters by name.
constexpr PF_ParamIndex kGradientIndex = 2;
constexpr PF_ParamIndex kRampIndex = 12;

// Returns kFailed so callers can print and set their status in one step.
int Fail(const std::string& what) {
    std::fprintf(stderr, "lumispan-host: %s\n", what.c_str());
    return kFailed;
}

// The panel around a control is the host's background colour.
host::Rgba8 PanelColor(host::Host& hostRef) {
    // Keeps the high byte of each 16-bit channel, so 0x8080 becomes 0x80.
    const PF_App_Color bg = hostRef.App().background;
    return host::Rgba8{static_cast<std::uint8_t>(bg.red >> 8), static_cast<std::uint8_t>(bg.green >> 8),
                       static_cast<std::uint8_t>(bg.blue >> 8), 255};
}

int DrawControl(host::Host& hostRef, host::Instance& instance, PF_ParamIndex index, const std::filesystem::path& file) {
    const PF_Rect frame = instance.ControlFrame(index);
    // The canvas is exactly the control's frame, given the panel colour before the effect draws on
    // it.
    host::DrawbotCanvas canvas(frame.right - frame.left, frame.bottom - frame.top, PanelColor(hostRef));
    const PF_Err err = instance.Draw(index, canvas);
    if (err != PF_Err_NONE) {
        return Fail("drawing the control of parameter " + std::to_string(index) + " failed with error " +
                    std::to_string(err));
    }
    std::string error;
    if (!canvas.WritePng(file.string(), &error)) {
        return Fail(error);
    }
    std::printf("%s (%d x %d)\n", file.string().c_str(), canvas.Width(), canvas.Height());
    return kOk;
}

int Run(host::Host& hostRef, host::Module& module, const std::filesystem::path& outDir, const std::string* gradient,
        const std::string* ramp) {
    auto instance = std::make_unique<host::Instance>(module);
    PF_Err err = instance->ParamsSetup();
    if (err == PF_Err_NONE) {
        err = instance->SequenceSetup();
    }
    if (err != PF_Err_NONE) {
        return Fail("setting up an instance failed with error " + std::to_string(err));
    }
    int status = kOk;
    std::string error;
    // --gradient is applied before --ramp. A failure in either skips what follows, and the ramp
    // control is drawn only if the gradient control drew.
    if (gradient != nullptr && !instance->SetParam("Gradient", *gradient, &error)) {
        status = Fail("--gradient: " + error);
    } else if (ramp != nullptr && !instance->SetParam("Opacity Ramp", *ramp, &error)) {
        status = Fail("--ramp: " + error);
    } else {
        status = DrawControl(hostRef, *instance, kGradientIndex, outDir / "gradient.png");
        if (status == kOk) {
            status = DrawControl(hostRef, *instance, kRampIndex, outDir / "opacity-ramp.png");
        }
    }
    // Sequence set-down runs whatever the status. The instance is destroyed here, so it is gone
    // before the caller's GlobalSetdown.
    instance->SequenceSetdown();
    instance.reset();
    return status;
}

}  // namespace

int Controls(const std::string& modulePath, const std::vector<std::string>& args) {
    std::string outDir;
    std::string gradient, ramp;
    bool hasGradient = false, hasRamp = false;
    // Each option takes the next argument as its value, and a repeated option keeps its last
    // value. hasGradient and hasRamp tell an option given an empty value apart from one not given.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--out-dir" || arg == "--gradient" || arg == "--ramp") {
            if (!hasValue) {
                std::fprintf(stderr, "lumispan-host: %s needs a value (see lumispan-host --help)\n", arg.c_str());
                return kBadArguments;
            }
            const std::string& value = args[++i];
            if (arg == "--out-dir") {
                outDir = value;
            } else if (arg == "--gradient") {
                gradient = value, hasGradient = true;
            } else {
                ramp = value, hasRamp = true;
            }
        } else {
            std::fprintf(stderr, "lumispan-host: controls: unknown argument %s (see lumispan-host --help)\n",
                         arg.c_str());
            return kBadArguments;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "lumispan-host: controls needs --out-dir DIR (see lumispan-host --help)\n");
        return kBadArguments;
    }
    std::error_code ec;
    // An existing directory is accepted; only a failure to create one is reported.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        return Fail(outDir + ": " + ec.message());
    }

    host::Host hostRef;
    std::string error;
    std::unique_ptr<host::Module> module = host::Module::Load(hostRef, modulePath, &error);
    if (module == nullptr) {
        return Fail(error);
    }
    PF_Err err = module->GlobalSetup();
    if (err != PF_Err_NONE) {
        return Fail("global set-up failed with error " + std::to_string(err));
    }
    // GlobalSetdown runs even when Run failed, but its error replaces only a successful status.
    int status = Run(hostRef, *module, outDir, hasGradient ? &gradient : nullptr, hasRamp ? &ramp : nullptr);
    err = module->GlobalSetdown();
    if (err != PF_Err_NONE && status == kOk) {
        status = Fail("global set-down failed with error " + std::to_string(err));
    }
    module.reset();
    // Every host problem is printed and makes the command fail, even when every step returned
    // success.
    for (const std::string& problem : hostRef.Problems()) {
        std::fprintf(stderr, "lumispan-host: host problem: %s\n", problem.c_str());
        status = kFailed;
    }
    return status;
}

}  // namespace lumispan::cli
