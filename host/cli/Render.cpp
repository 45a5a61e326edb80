// lumispan-host render: one frame (or many, on several threads) through the real module.
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Image.h"
#include "lumispan_host/Frame.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace lumispan::cli {

namespace {

using host::World;

// The defaults give an 8-bit render of a 640×360 test image, at full resolution, with one thread
// and one frame.
struct Options {
    std::string in;
    std::string out;
    int depth = 8;
    int width = 640;
    int height = 360;
    // These are applied one by one in this order, so a later value for the same name is applied
    // after an earlier one.
    std::vector<std::pair<std::string, std::string>> sets;  // in the order given
    A_long originX = 0;
    A_long originY = 0;
    PF_RationalScale downsample{1, 1};
    int threads = 1;
    int frames = 1;
};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Fails on an empty string, on trailing characters, or on a value outside [min, max]; for example,
// "12x" fails because end points at 'x'.
bool ParseInt(const std::string& s, long min, long max, long* value) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || end == nullptr || *end != '\0' || v < min || v > max) {
        return false;
    }
    *value = v;
    return true;
}

// "A<sep>B" as two integers.
bool ParsePair(const std::string& s, char sep, long min, long max, long* a, long* b) {
    const auto at = s.find(sep);
    // The string is split at the first separator and both halves must parse: "640x360" gives 640
    // and 360, while "1x2x3" fails because "2x3" has trailing characters.
    return at != std::string::npos && ParseInt(s.substr(0, at), min, max, a) && ParseInt(s.substr(at + 1), min, max, b);
}

// Parses the render command's arguments; "" when they are fine, else what is wrong.
std::string Parse(const std::vector<std::string>& args, Options* o) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Every option takes a value, so a last argument left alone is an error: a trailing
        // "--size" needs a value, and a trailing "foo" is unexpected.
        if (i + 1 >= args.size()) {
            return arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unexpected argument " + arg;
        }
        const std::string& value = args[++i];
        long a = 0, b = 0;
        if (arg == "--in") {
            o->in = value;
        } else if (arg == "--out") {
            o->out = value;
        } else if (arg == "--depth") {
            // The range check keeps the value between 8 and 32, and the second test narrows it to
            // the three supported depths.
            if (!ParseInt(value, 8, 32, &a) || (a != 8 && a != 16 && a != 32)) {
                return "--depth takes 8, 16 or 32";
            }
            o->depth = static_cast<int>(a);
        } else if (arg == "--size") {
            if (!ParsePair(value, 'x', 1, 16384, &a, &b)) {
                return "--size takes WxH, 1 to 16384 each";
            }
            o->width = static_cast<int>(a);
            o->height = static_cast<int>(b);
        } else if (arg == "--set") {
            const auto eq = value.find('=');
            // eq == 0 rejects an empty parameter name; an empty value after '=' is accepted and
            // handed to SetParam.
            if (eq == std::string::npos || eq == 0) {
                return "--set takes \"Parameter Name=value\"";
            }
            o->sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (arg == "--gradient") {
            // --gradient and --ramp are shorthands for --set on those two parameter names, so they
            // join the same ordered list.
            o->sets.emplace_back("Gradient", value);
        } else if (arg == "--ramp") {
            o->sets.emplace_back("Opacity Ramp", value);
        } else if (arg == "--origin") {
            if (!ParsePair(value, ',', -1000000, 1000000, &a, &b)) {
                return "--origin takes X,Y";
            }
            o->originX = a;
            o->originY = b;
        } else if (arg == "--downsample") {
            // Requiring N ≤ D keeps the scale at or below 1, so the input world is never larger
            // than the image.
            if (!ParsePair(value, '/', 1, 1024, &a, &b) || a > b) {
                return "--downsample takes N/D with 1 <= N <= D";
            }
            o->downsample = PF_RationalScale{static_cast<A_long>(a), static_cast<A_u_long>(b)};
        } else if (arg == "--threads") {
            if (!ParseInt(value, 1, 64, &a)) {
                return "--threads takes 1 to 64";
            }
            o->threads = static_cast<int>(a);
        } else if (arg == "--frames") {
            if (!ParseInt(value, 1, 100000, &a)) {
                return "--frames takes 1 to 100000";
            }
            o->frames = static_cast<int>(a);
        } else {
            return "unknown render option " + arg;
        }
    }
    // The output checks run after the loop, so --out may appear anywhere among the options.
    if (o->out.empty()) {
        return "render needs --out OUT.png or OUT.exr";
    }
    if (!EndsWith(o->out, ".png") && !EndsWith(o->out, ".exr")) {
        return "--out must name a .png or .exr file";
    }
    return "";
}

// The built-in test image: colour ramps across and down, a checkerboard in blue, alpha falling
// off towards the right edge.
Image TestImage(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.bits = 16;
    image.rgba.resize(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // fx and fy run from 0 at the first column or row to 1 at the last; a single column or
            // row gets 0, which avoids dividing by zero.
            const double fx = w > 1 ? double(x) / (w - 1) : 0.0;
            const double fy = h > 1 ? double(y) / (h - 1) : 0.0;
            // The checker squares are 40 pixels on a side, and the check is counted from the
            // image's top-left corner.
            const bool check = ((x / 40) + (y / 40)) % 2 == 0;
            // Alpha goes from 1 at the left edge to 0.5 at the right, falling off quadratically
            // with fx.
            const double v[4] = {fx, fy, check ? 0.8 : 0.3, 1.0 - 0.5 * fx * fx};
            for (int c = 0; c < 4; ++c) {
                // Values are stored as 16-bit; for example, 0.8 becomes lround(52428.0) = 52428.
                image.rgba[(std::size_t(y) * w + x) * 4 + c] = static_cast<std::uint16_t>(std::lround(v[c] * 65535));
            }
        }
    }
    return image;
}

// The image's pixel (x, y) in the host's unit for the depth, alpha first.
std::array<double, 4> HostPixel(const Image& image, int x, int y, int depth) {
    const std::uint16_t* p = &image.rgba[(std::size_t(y) * image.width + x) * 4];
    const int order[4] = {3, 0, 1, 2};  // A, R, G, B from R, G, B, A
    std::array<double, 4> v{};
    for (int c = 0; c < 4; ++c) {
        const double s = p[order[c]];
        if (depth == 8) {
            // For 8-bit depth, a 16-bit source is rescaled: 65535 becomes 255, and 32768 becomes
            // round(127.50) = 128.
            v[c] = image.bits == 8 ? s : std::round(s * 255.0 / 65535.0);
        } else if (depth == 16) {
            const double wide = image.bits == 8 ? s * 257.0 : s;
            // The 16-bit unit is 32768. An 8-bit sample is first widened by 257 (255 becomes
            // 65535), so full scale in either source maps to 32768.
            v[c] = std::round(wide * 32768.0 / 65535.0);
        } else {
            // For float depth, full scale in either source maps to 1.0.
            v[c] = s / (image.bits == 8 ? 255.0 : 65535.0);
        }
    }
    return v;
}

// The layer at the render's resolution (nearest pixel), as an input world.
std::unique_ptr<World> InputWorld(const Image& image, const Options& o) {
    // For example, a downsample of 1/2 on a 640×360 image gives a scale of 0.5 and a 320×180
    // world; floor and the minimum of 1 keep tiny results at least one pixel.
    const double scale = double(o.downsample.num) / double(o.downsample.den);
    const A_long w = std::max<A_long>(1, static_cast<A_long>(std::floor(image.width * scale)));
    const A_long h = std::max<A_long>(1, static_cast<A_long>(std::floor(image.height * scale)));
    auto world = std::make_unique<World>(o.depth, w, h);
    for (A_long y = 0; y < h; ++y) {
        for (A_long x = 0; x < w; ++x) {
            // Each output pixel takes the source pixel under its centre: at scale 0.5, x = 0 reads
            // source 1 and x = 319 reads source 639; min guards against rounding past the edge.
            const int sx = std::min(image.width - 1, static_cast<int>((x + 0.5) / scale));
            const int sy = std::min(image.height - 1, static_cast<int>((y + 0.5) / scale));
            world->Set(x, y, HostPixel(image, sx, sy, o.depth));
        }
    }
    return world;
}

bool WriteOutput(const World& out, const std::string& path, std::string* error) {
    if (EndsWith(path, ".exr")) {
        FloatImage image{out.Width(), out.Height(), {}};
        // The divisor is the host's full-scale value for the depth, so the EXR holds 0..1 for full
        // range; a 16-bit value of 32768 becomes 1.0.
        const double unit = out.Depth() == 8 ? 255.0 : out.Depth() == 16 ? 32768.0 : 1.0;
        for (A_long y = 0; y < out.Height(); ++y) {
            for (A_long x = 0; x < out.Width(); ++x) {
                const std::array<double, 4> v = out.Get(x, y);
                // Host pixels are A, R, G, B, and this order writes them as R, G, B, A.
                for (int c : {1, 2, 3, 0}) {
                    image.rgba.push_back(static_cast<float>(v[c] / unit));
                }
            }
        }
        return WriteExr(path, image, error);
    }
    // Depth 8 is written as an 8-bit PNG; depths 16 and 32 are written as 16-bit PNGs.
    Image image{out.Width(), out.Height(), out.Depth() == 8 ? 8 : 16, {}};
    for (A_long y = 0; y < out.Height(); ++y) {
        for (A_long x = 0; x < out.Width(); ++x) {
            const std::array<double, 4> v = out.Get(x, y);
            for (int c : {1, 2, 3, 0}) {
                double p = v[c];
                if (out.Depth() == 16) {
                    // 16-bit host values (0..32768) are stretched to full 16-bit: 32768 becomes
                    // 65535, and anything above is capped.
                    p = std::min(65535.0, std::round(p * 65535.0 / 32768.0));
                } else if (out.Depth() == 32) {
                    // Float values are clamped to 0..1 before scaling, so out-of-range results
                    // saturate.
                    p = std::round(std::clamp(p, 0.0, 1.0) * 65535.0);
                }
                image.rgba.push_back(static_cast<std::uint16_t>(p));
            }
        }
    }
    return WritePng(path, image, error);
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "lumispan-host: %s\n", what.c_str());
    return 1;
}

int EffectFailed(const char* command, PF_Err err, const PF_OutData& out) {
    std::string line = std::string(command) + " failed with error " + std::to_string(err);
    // The effect's return message is appended only when it left one.
    if (out.return_msg[0] != '\0') {
        line += ": " + std::string(out.return_msg);
    }
    return Fail(line);
}

}  // namespace

int RenderCommand(const std::string& modulePath, const std::vector<std::string>& args) {
    Options o;
    // Argument errors return 2 before any image is read or module is loaded.
    const std::string bad = Parse(args, &o);
    if (!bad.empty()) {
        std::fprintf(stderr, "lumispan-host: %s (see lumispan-host --help)\n", bad.c_str());
        return 2;
    }
    Image image;
    std::string error;
    // The built-in image is used only without --in, so --size has an effect only then.
    if (o.in.empty()) {
        image = TestImage(o.width, o.height);
    } else if (!ReadPng(o.in, &image, &error)) {
        return Fail(error);
    }

    host::Host host;
    std::unique_ptr<host::Module> module = host::Module::Load(host, modulePath, &error);
    if (module == nullptr) {
        return Fail(error);
    }
    // A global set-up failure returns at once, without any set-down.
    if (const PF_Err err = module->GlobalSetup()) {
        return EffectFailed("global set-up", err, module->LastOut());
    }
    int status = 0;
    {
        // The instance is sized to the full image, even when the render is downsampled.
        host::Instance instance(*module, image.width, image.height);
        PF_Err err = instance.SequenceSetup();
        if (err == PF_Err_NONE) {
            err = instance.ParamsSetup();
            if (err != PF_Err_NONE) {
                status = EffectFailed("parameter set-up", err, instance.LastOut());
            }
        } else {
            status = EffectFailed("sequence set-up", err, instance.LastOut());
        }
        for (const auto& [name, value] : o.sets) {
            // SetParam runs only while status is 0, so a set-up failure or the first bad --set
            // stops the rest.
            if (status == 0 && !instance.SetParam(name, value, &error)) {
                status = Fail(error);
            }
        }
        // Each call builds a fresh frame with its own input and output worlds, so every render
        // gets separate buffers; the int argument is ignored.
        const auto make = [&](int) {
            host::OwnedFrame frame;
            frame.input = InputWorld(image, o);
            frame.output = std::make_unique<World>(o.depth, frame.input->Width(), frame.input->Height());
            frame.output->SetOrigin(o.originX, o.originY);
            frame.downsampleX = frame.downsampleY = o.downsample;
            return frame;
        };
        if (status == 0) {
            PF_PreRenderOutput pre{};
            PF_RenderRequest request{};
            // The request rectangle covers the image's full size, placed at the origin.
            request.rect = PF_LRect{o.originX, o.originY, o.originX + image.width, o.originY + image.height};
            err = instance.PreRender(request, &pre);
            if (err != PF_Err_NONE) {
                status = EffectFailed("smart pre-render", err, instance.LastOut());
            }
        }
        // The single-frame path keeps the render's own output record, so the effect's message can
        // reach the error line.
        if (status == 0 && o.threads == 1 && o.frames == 1) {
            // One frame: the render's own output record, with its message.
            host::OwnedFrame frame = make(0);
            host::RenderReport report;
            err = instance.SmartRender(frame.View(), &report);
            if (err != PF_Err_NONE) {
                status = EffectFailed("smart render", err, report.out);
            } else if (!WriteOutput(*frame.output, o.out, &error)) {
                status = Fail(error);
            }
        } else if (status == 0) {
            double seconds = 0.0;
            // Only the output of renders[0] is written to the file; the others serve the timing.
            const auto renders = host::RenderOnThreads(instance, o.threads, o.frames, make, &seconds);
            const int total = o.threads * o.frames;
            for (const auto& thread : renders) {
                for (PF_Err result : thread.results) {
                    if (status == 0 && result != PF_Err_NONE) {
                        // No output record is available here, so the error carries no message;
                        // only the first failing result is reported.
                        status = EffectFailed("smart render", result, PF_OutData{});
                    }
                }
            }
            if (status == 0) {
                // For example, 4 threads × 10 frames gives a total of 40, and the per-frame time
                // is the total time in milliseconds divided by 40.
                std::printf("%d frames rendered in %.3f s, %.2f ms per frame\n", total, seconds,
                            1000.0 * seconds / total);
                if (!WriteOutput(*renders[0].frame.output, o.out, &error)) {
                    status = Fail(error);
                }
            }
        }
        // Sequence set-down runs whatever the status, once sequence set-up has been attempted.
        instance.SequenceSetdown();
    }
    const PF_Err err = module->GlobalSetdown();
    // Global set-down always runs, but its error is reported only when nothing failed earlier.
    if (status == 0 && err != PF_Err_NONE) {
        status = EffectFailed("global set-down", err, module->LastOut());
    }
    // Host problems are printed but leave the exit status unchanged.
    for (const std::string& problem : host.Problems()) {
        std::fprintf(stderr, "lumispan-host: host problem: %s\n", problem.c_str());
    }
    return status;
}

}  // namespace lumispan::cli
