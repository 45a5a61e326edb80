// A 1920 x 1080 smart render through EffectMain against the bare cost of the same GL transfers
// (the frame uploaded into an RGBA32F texture, one trivial pass, the read-back with the same
// type), at 8, 16 and 32 bits; and 1, 2 and 4 host threads rendering at once against the bound
// that the transfers serialised under mGLMutex allow.
//
// Both sides are timed warm: each context has drawn a frame (llvmpipe compiles a shader on its
// first draw) before the clock starts, as in a host that renders frame after frame.
//
// Counters of BM_RenderAgainstBareTransfers, per frame: full_ms and bare_ms (wall) and their
// ratio; full_cpu_ms and bare_cpu_ms, the CPU time of the whole process (llvmpipe's threads
// included), and their cpu_ratio, which a loaded machine disturbs less than the wall time;
// upload_ms and readback_ms, the bare frame's two locked calls; load, the machine's one-minute
// load average when the run ended.
//
// Counters of BM_ThreadedRenders: fps of all threads together; locked_ms, the bare transfers
// under mGLMutex per frame (the serialised share); single_ms, one warm render alone;
// bound_fps = min(threads / single, 1 / locked) and share_of_bound = fps / bound_fps;
// effect_locked_ms, how long a render alone holds mGLMutex per frame (sampled: its read-back
// also waits there for the output pass, which llvmpipe draws only when the pixels are read);
// lock_busy, the share of the threaded run's wall time in which mGLMutex was held.
#include <benchmark/benchmark.h>
#include <glbinding/gl/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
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

// CPU time of the whole process in milliseconds: every thread, llvmpipe's included.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double LoadAverage() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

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

lumispan::host::OwnedFrame MakeFrame(int depth) {
    lumispan::host::OwnedFrame frame;
    frame.input = TestFrame(depth);
    frame.output = std::make_unique<lumispan::host::World>(depth, kWidth, kHeight);
    return frame;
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
    lumispan::host::OwnedFrame frame = MakeFrame(depth);
    const lumispan::host::RenderFrame view = frame.View();
    double full = 0, plain = 0, fullCpu = 0, plainCpu = 0, upload = 0, readback = 0;
    {
        double unusedUpload = 0, unusedReadback = 0;
        effect.instance->SmartRender(view);
        bare.Run(*frame.input, unusedUpload, unusedReadback);
    }
    long n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = CpuMs();
        if (effect.instance->SmartRender(view) != PF_Err_NONE) {
            state.SkipWithError("render failed");
            break;
        }
        full += Ms(Clock::now() - t0);
        fullCpu += CpuMs() - c0;
        t0 = Clock::now();
        c0 = CpuMs();
        bare.Run(*frame.input, upload, readback);
        plain += Ms(Clock::now() - t0);
        plainCpu += CpuMs() - c0;
        ++n;
    }
    if (n > 0) {
        state.counters["full_ms"] = full / n;
        state.counters["bare_ms"] = plain / n;
        state.counters["ratio"] = full / plain;
        state.counters["full_cpu_ms"] = fullCpu / n;
        state.counters["bare_cpu_ms"] = plainCpu / n;
        state.counters["cpu_ratio"] = fullCpu / plainCpu;
        state.counters["upload_ms"] = upload / n;
        state.counters["readback_ms"] = readback / n;
        state.counters["load"] = LoadAverage();
    }
}

// How much of the time mGLMutex is held, by sampling it from a thread of its own (a try_lock every
// 50 microseconds; a sample that finds it free holds it for a few nanoseconds).
class LockOccupancy {
public:
    LockOccupancy()
        : mThread([this] {
              std::mutex& m = AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex;
              while (!mStop.load()) {
                  if (m.try_lock()) {
                      m.unlock();
                  } else {
                      ++mHeld;
                  }
                  ++mSamples;
                  std::this_thread::sleep_for(std::chrono::microseconds(50));
              }
          }) {}
    ~LockOccupancy() { Stop(); }

    // The share of the samples that found the mutex held.
    double Stop() {
        if (mThread.joinable()) {
            mStop = true;
            mThread.join();
        }
        return mSamples > 0 ? static_cast<double>(mHeld) / static_cast<double>(mSamples) : 0.0;
    }

private:
    std::atomic<bool> mStop{false};
    long mHeld = 0;
    long mSamples = 0;
    std::thread mThread;
};

// Host render threads that live for the whole benchmark, as a host's do: each has rendered one
// frame on its own context before any round is timed. A round is `frames` renders on every thread
// at once; Round() returns its wall time.
class RenderThreads {
public:
    RenderThreads(lumispan::host::Instance& instance, int threads, int depth) : mInstance(instance) {
        for (int t = 0; t < threads; ++t) {
            mFrames.push_back(MakeFrame(depth));
        }
        for (int t = 0; t < threads; ++t) {
            mThreads.emplace_back([this, t] { Work(mFrames[static_cast<std::size_t>(t)].View()); });
        }
        Round(1);  // warm-up: every thread's context made and its shaders compiled
    }
    ~RenderThreads() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        for (std::thread& thread : mThreads) {
            thread.join();
        }
    }

    double Round(int frames) {
        std::unique_lock<std::mutex> lock(mMutex);
        mFramesPerRound = frames;
        mBusy = static_cast<int>(mThreads.size());
        const auto start = Clock::now();
        ++mRound;
        mWake.notify_all();
        mDone.wait(lock, [this] { return mBusy == 0; });
        return Ms(Clock::now() - start);
    }

    bool Failed() const { return mFailed; }

private:
    void Work(const lumispan::host::RenderFrame frame) {
        long seen = 0;
        for (;;) {
            int frames = 0;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                mWake.wait(lock, [&] { return mStop || mRound != seen; });
                if (mStop) {
                    return;
                }
                seen = mRound;
                frames = mFramesPerRound;
            }
            bool failed = false;
            for (int f = 0; f < frames; ++f) {
                failed = failed || mInstance.SmartRender(frame) != PF_Err_NONE;
            }
            std::lock_guard<std::mutex> lock(mMutex);
            mFailed = mFailed || failed;
            if (--mBusy == 0) {
                mDone.notify_all();
            }
        }
    }

    lumispan::host::Instance& mInstance;
    std::vector<lumispan::host::OwnedFrame> mFrames;
    std::vector<std::thread> mThreads;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    long mRound = 0;
    int mFramesPerRound = 0;
    int mBusy = 0;
    bool mStop = false;
    bool mFailed = false;
};

// Each round, every thread renders kFrames frames. A render alone is timed on a host thread of
// its own like the pool's; the serialised share comes from bare runs on this thread.
void BM_ThreadedRenders(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    constexpr int kFrames = 4;
    constexpr int kRuns = 8;
    Effect effect;
    double single = 0, effectLocked = 0;
    {
        RenderThreads alone(*effect.instance, 1, depth);
        LockOccupancy occupancy;
        single = alone.Round(kRuns) / kRuns;
        effectLocked = occupancy.Stop() * single;
    }
    double locked = 0;
    {
        BareTransfers bare(effect.host);
        lumispan::host::OwnedFrame frame = MakeFrame(depth);
        double upload = 0, readback = 0;
        bare.Run(*frame.input, upload, readback);  // warm up the bare context
        upload = readback = 0;
        for (int i = 0; i < kRuns; ++i) {
            bare.Run(*frame.input, upload, readback);
        }
        locked = (upload + readback) / kRuns;
    }
    RenderThreads pool(*effect.instance, threads, depth);
    double wall = 0;
    long frames = 0;
    LockOccupancy occupancy;
    for (auto _ : state) {
        wall += pool.Round(kFrames);
        frames += static_cast<long>(threads) * kFrames;
    }
    const double lockBusy = occupancy.Stop();
    if (pool.Failed()) {
        state.SkipWithError("render failed");
        return;
    }
    const double fps = frames * 1000.0 / wall;
    const double bound = std::min(threads * 1000.0 / single, 1000.0 / locked);
    state.counters["fps"] = fps;
    state.counters["single_ms"] = single;
    state.counters["locked_ms"] = locked;
    state.counters["bound_fps"] = bound;
    state.counters["share_of_bound"] = fps / bound;
    state.counters["effect_locked_ms"] = effectLocked;
    state.counters["lock_busy"] = lockBusy;
    state.counters["load"] = LoadAverage();
}

}  // namespace

BENCHMARK(BM_RenderAgainstBareTransfers)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ThreadedRenders)->ArgsProduct({{8, 16, 32}, {1, 2, 4}})->Unit(benchmark::kMillisecond)->Iterations(3);
