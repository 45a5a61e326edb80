// Smart render of an instance: the host's side of the smart-render callbacks and of the abort
// callback, and renders on several host threads at once.
#include <chrono>
#include <future>
#include <thread>

#include "InstanceCallbacks.h"

namespace lumispan::host {

namespace {

// The smart render running on this thread: its instance and frame, and what the callbacks saw.
struct RenderJob {
    // The instance whose callbacks may use this job; JobOf compares it with the instance that
    // effect_ref resolves to.
    Instance* instance = nullptr;
    const RenderFrame* frame = nullptr;
    // Counts of callback calls, copied to the caller's report when SmartRender returns.
    RenderReport report;
    // Input checkouts not yet checked in. A checkin at 0 is refused, and a nonzero count when
    // EffectMain returns is reported as a host problem.
    int openInputs = 0;
};

// Thread-local, so renders running at once on several threads each see only their own job. It is
// set only while SmartRender is inside EffectMain.
thread_local RenderJob* t_job = nullptr;

// The job of this thread's render, when effect_ref names its instance.
RenderJob* JobOf(PF_ProgPtr effect_ref) {
    RenderJob* job = t_job;
    // A callback outside a render, or one whose effect_ref names a different instance than the
    // render on this thread, gets null and so PF_Err_BAD_CALLBACK_PARAM.
    return job != nullptr && Instance::FromEffectRef(effect_ref) == job->instance ? job : nullptr;
}

}  // namespace

PF_Err InstanceCallbacks::Abort(PF_ProgPtr effect_ref) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Every call is counted, and the configured mAbortCode is returned, so a nonzero code reports
    // an abort to the effect.
    ++instance->mAbortCalls;
    return instance->mAbortCode;
}

PF_Err InstanceCallbacks::CheckoutLayerPixels(PF_ProgPtr effect_ref, A_long, PF_EffectWorld** pixels) {
    RenderJob* job = JobOf(effect_ref);
    if (job == nullptr || pixels == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // The call is counted before the failure check, so failed checkouts are counted too.
    ++job->report.layerCheckouts;
    *pixels = nullptr;
    // A configured failure returns with *pixels null and openInputs unchanged, so no checkin is
    // expected for it.
    if (const PF_Err err = job->instance->mLayerPixelsFailure) {
        return err;
    }
    *pixels = job->frame->input->Def();
    // Each successful checkout must be matched by one CheckinLayerPixels before the render
    // returns.
    ++job->openInputs;
    return PF_Err_NONE;
}

PF_Err InstanceCallbacks::CheckinLayerPixels(PF_ProgPtr effect_ref, A_long) {
    RenderJob* job = JobOf(effect_ref);
    if (job == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    ++job->report.layerCheckins;
    // A checkin with nothing checked out is recorded as a host problem and refused, leaving
    // openInputs at 0.
    if (job->openInputs == 0) {
        job->instance->mModule.GetHost().AddProblem("checkin_layer_pixels with no input pixels checked out");
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    --job->openInputs;
    return PF_Err_NONE;
}

PF_Err InstanceCallbacks::CheckoutOutput(PF_ProgPtr effect_ref, PF_EffectWorld** output) {
    RenderJob* job = JobOf(effect_ref);
    if (job == nullptr || output == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    ++job->report.outputCheckouts;
    *output = nullptr;
    // As with input pixels, a configured failure returns with *output null. Output checkouts are
    // counted but never need a checkin.
    if (const PF_Err err = job->instance->mOutputFailure) {
        return err;
    }
    *output = job->frame->output->Def();
    return PF_Err_NONE;
}

PF_Err Instance::SmartRender(const RenderFrame& frame, RenderReport* report) {
    PF_InData in = MakeInData();
    // Withholding the basic suite lets a render run with pica_basicP null.
    if (mWithholdBasicSuite) {
        in.pica_basicP = nullptr;
    }
    in.downsample_x = frame.downsampleX;
    in.downsample_y = frame.downsampleY;
    PF_OutData out{};
    // The effect's global and sequence data are passed back in out, as in the in_data.
    out.global_data = in.global_data;
    out.sequence_data = in.sequence_data;
    out.width = mLayer.Width();
    out.height = mLayer.Height();

    PF_SmartRenderInput input{};
    const PF_LayerDef* o = frame.output->Def();
    // The request is the whole output world. For example, origin (10, 20) with width 100 and
    // height 50 gives the rect {10, 20, 110, 70}.
    input.output_request.rect = PF_LRect{o->origin_x, o->origin_y, o->origin_x + o->width, o->origin_y + o->height};
    input.output_request.preserve_rgb_of_zero_alpha = 1;
    input.bitdepth = static_cast<short>(frame.output->Depth());
    PF_SmartRenderCallbacks callbacks{InstanceCallbacks::CheckoutLayerPixels, InstanceCallbacks::CheckinLayerPixels,
                                      InstanceCallbacks::CheckoutOutput};
    PF_SmartRenderExtra extra{&input, &callbacks};

    // params is not resized after this, so the pointers stay valid through EffectMain.
    std::vector<PF_ParamDef> params = CommandParams();
    std::vector<PF_ParamDef*> pointers;
    for (PF_ParamDef& p : params) {
        pointers.push_back(&p);
    }

    RenderJob job;
    job.instance = this;
    job.frame = &frame;
    // The enclosing job is saved and restored, so a SmartRender nested on the same thread leaves
    // the outer render's callbacks working afterwards.
    RenderJob* const outer = t_job;
    t_job = &job;
    const PF_Err err = mModule.EffectMain(PF_Cmd_SMART_RENDER, &in, &out, pointers.data(), nullptr, &extra);
    t_job = outer;

    if (job.openInputs != 0) {
        mModule.GetHost().AddProblem("smart render returned with its input pixels checked out");
    }
    // The report is filled even when EffectMain failed, including the out_data it returned.
    if (report != nullptr) {
        *report = job.report;
        report->out = out;
    }
    return err;
}

std::vector<ThreadRenders> RenderOnThreads(Instance& instance, int threads, int frames,
                                           const std::function<OwnedFrame(int)>& make, double* seconds) {
    std::vector<ThreadRenders> renders(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        // All frames are made on the calling thread before any worker starts.
        renders[static_cast<std::size_t>(t)].frame = make(t);
    }
    // All workers wait on one shared future, so they start rendering together once go is set.
    std::promise<void> go;
    const std::shared_future<void> started = go.get_future().share();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        // Each worker touches only its own renders slot, and renders is never resized once threads
        // exist, so the reference stays valid. All workers render through the same instance at
        // once.
        pool.emplace_back([&instance, &renders, started, frames, t] {
            ThreadRenders& mine = renders[static_cast<std::size_t>(t)];
            const RenderFrame frame = mine.frame.View();
            started.wait();
            for (int f = 0; f < frames; ++f) {
                // Each of the frames renders stores its error code, in order.
                mine.results.push_back(instance.SmartRender(frame));
            }
        });
    }
    // Timing starts just before release, so frame making and thread creation are not counted.
    const auto start = std::chrono::steady_clock::now();
    go.set_value();
    for (std::thread& thread : pool) {
        thread.join();
    }
    // seconds spans from release until the last worker has joined.
    if (seconds != nullptr) {
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return renders;
}

}  // namespace lumispan::host
