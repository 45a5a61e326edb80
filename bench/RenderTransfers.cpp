// A 1920 x 1080 smart render through EffectMain against the bare cost of the same GL transfers
// (the frame uploaded into an RGBA32F texture, one trivial pass, the read-back with the same
// type), at 8, 16 and 32 bits; and 1, 2 and 4 host threads rendering at once against the bound
// that the transfers serialised under mGLMutex allow.
//
// Counters: full_ms and bare_ms per frame and their ratio; upload_ms and readback_ms, the part of
// a frame spent in the two locked calls; for the threaded runs frames per second (fps), the
// serialised bound min(threads / full, 1 / locked) and fps as a share of it.
#include <benchmark/benchmark.h>
#include <glbinding/gl/gl.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "GL_base.h"
#include "Plugin.h"
#include "RenderUtils.h"
#include "lumispan_host/Frame.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

using namespace gl;
using Clock = std::chrono::steady_clock;

namespace {

constexpr A_long kWidth = 1920;
constexpr A_long kHeight = 1080;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

GLenum TypeOf(int depth) { return depth == 8 ? GL_UNSIGNED_BYTE : depth == 16 ? GL_UNSIGNED_SHORT : GL_FLOAT; }

std::unique_ptr<lumispan::host::World> TestFrame(int depth) {
    auto world = std::make_unique<lumispan::host::World>(depth, kWidth, kHeight);
    const double unit = depth == 8 ? 255.0 : depth == 16 ? 32768.0 : 1.0;
    for (A_long y = 0; y < kHeight; ++y) {
        for (A_long x = 0; x < kWidth; ++x) {
            world->Set(x, y, {unit, unit * x / kWidth, unit * y / kHeight, unit * 0.5});
        }
    }
    return world;
}

// The effect loaded in-process, set up as the host sets it up, with a radial gradient.
struct Effect {
    lumispan::host::Host host;
    lumispan::host::Module module{host, PluginDataEntryFunction, EffectMain};
    std::unique_ptr<lumispan::host::Instance> instance;

    Effect() {
        module.GlobalSetup();
        instance = std::make_unique<lumispan::host::Instance>(module, kWidth, kHeight);
        instance->SequenceSetup();
        instance->ParamsSetup();
        std::string error;
        instance->SetParam("Definition Mode", "Parametric", &error);
        instance->SetParam("Gradient Type", "Radial", &error);
        instance->SetParam("Gradient", "Gradient t 0 linear r 1 g 0 b 0 a 1 t 1 sin r 0 g 0 b 1 a 1", &error);
    }
    ~Effect() {
        instance->SequenceSetdown();
        instance.reset();
        module.GlobalSetdown();
    }
};

// The bare transfers on a context of their own: the render resources of a render data (its
// framebuffer, colour textures, quad and texture program), nothing of the effect's passes.
struct BareTransfers {
    AESDK_OpenGL::SaveRestoreOGLContext guard;  // destroyed last: no dead context is left current
    AESDK_OpenGL::AESDK_OpenGL_EffectCommonData root;
    AESDK_OpenGL::AESDK_OpenGL_EffectRenderData rd;
    std::vector<unsigned char> readback;
    PF_InData in{};
    PF_OutData out{};

    explicit BareTransfers(lumispan::host::Host& host) {
        AESDK_OpenGL::AESDK_OpenGL_Startup(root, nullptr);
        AESDK_OpenGL::AESDK_OpenGL_Startup(rd, &root);
        in = host.MakeInData();
        AESDK_OpenGL::AESDK_OpenGL_InitResources(&in, &out, rd, kWidth, kHeight, true);
        readback.resize(std::size_t(kWidth) * kHeight * 16);
    }

    // One frame; the two locked calls' times go to upload and readbackTime.
    void Run(lumispan::host::World& frame, double& upload, double& readbackTime) {
        AESDK_OpenGL::SaveRestoreOGLContext saved;
        rd.SetPluginContext();
        const GLenum type = TypeOf(frame.Depth());
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GL_LINEAR));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.Def()->rowbytes / static_cast<GLint>(frame.BytesPerPixel()));
        auto t0 = Clock::now();
        {
            std::lock_guard<std::mutex> lock(AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_RGBA32F), kWidth, kHeight, 0, GL_RGBA, type,
                         frame.Def()->data);
        }
        upload += Ms(Clock::now() - t0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        AESDK_OpenGL::AESDK_OpenGL_MakeReadyToRender(rd, rd.mOutputTexture, 0);
        glViewport(0, 0, kWidth, kHeight);
        RenderTexturedQuad(rd, kWidth, kHeight, texture, NoBlend, false);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        t0 = Clock::now();
        {
            std::lock_guard<std::mutex> lock(AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex);
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, type, readback.data());
        }
        readbackTime += Ms(Clock::now() - t0);
        glDeleteTextures(1, &texture);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

void BM_RenderAgainstBareTransfers(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Effect effect;
    BareTransfers bare(effect.host);
    auto input = TestFrame(depth);
    lumispan::host::World output(depth, kWidth, kHeight);
    double full = 0, plain = 0, upload = 0, readback = 0;
    long n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (effect.instance->SmartRender({input.get(), &output}) != PF_Err_NONE) {
            state.SkipWithError("render failed");
            break;
        }
        full += Ms(Clock::now() - t0);
        t0 = Clock::now();
        bare.Run(*input, upload, readback);
        plain += Ms(Clock::now() - t0);
        ++n;
    }
    if (n > 0) {
        state.counters["full_ms"] = full / n;
        state.counters["bare_ms"] = plain / n;
        state.counters["ratio"] = full / plain;
        state.counters["upload_ms"] = upload / n;
        state.counters["readback_ms"] = readback / n;
    }
}

// Threads render 4 frames each at once; the locked share comes from single-thread bare runs.
void BM_ThreadedRenders(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    constexpr int kFrames = 4;
    Effect effect;
    double locked = 0, single = 0;
    {
        BareTransfers bare(effect.host);
        auto input = TestFrame(depth);
        lumispan::host::World output(depth, kWidth, kHeight);
        double upload = 0, readback = 0;
        constexpr int kRuns = 4;
        effect.instance->SmartRender({input.get(), &output});  // warm up this thread's context
        auto t0 = Clock::now();
        for (int i = 0; i < kRuns; ++i) {
            effect.instance->SmartRender({input.get(), &output});
        }
        single = Ms(Clock::now() - t0) / kRuns;
        for (int i = 0; i < kRuns; ++i) {
            bare.Run(*input, upload, readback);
        }
        locked = (upload + readback) / kRuns;
    }
    const auto make = [depth](int) {
        lumispan::host::OwnedFrame frame;
        frame.input = TestFrame(depth);
        frame.output = std::make_unique<lumispan::host::World>(depth, kWidth, kHeight);
        return frame;
    };
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        double wall = 0.0;
        lumispan::host::RenderOnThreads(*effect.instance, threads, kFrames, make, &wall);
        seconds += wall;
        frames += threads * kFrames;
    }
    const double fps = frames / seconds;
    const double bound = std::min(threads * 1000.0 / single, 1000.0 / locked);
    state.counters["fps"] = fps;
    state.counters["locked_ms"] = locked;
    state.counters["bound_fps"] = bound;
    state.counters["share_of_bound"] = fps / bound;
}

}  // namespace

BENCHMARK(BM_RenderAgainstBareTransfers)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ThreadedRenders)
    ->ArgsProduct({{8, 16, 32}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
