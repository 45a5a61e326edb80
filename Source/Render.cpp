/*
 * Drives one smart render through OpenGL and owns the renderer's contexts. SetupRender makes one
 * plug-in-wide common context. Each host thread that renders then gets its own render data, made
 * on its first use and started against that common context, and kept in a map by a per-thread
 * index under a recursive mutex. Render checks out the parameters, input, output and world suite,
 * runs RenderGL (the gradient pass through RenderSample, then the output pass and read-back),
 * checks for abort and hands everything back, keeping the first error. SetdownRender drops every
 * render data before it shuts the common context down.
 */
#include "Render.h"

#include <glbinding/gl/gl.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "AEFX_SuiteHelper.h"
#include "AEGP_SuiteHandler.h"
#include "ErrorBoundary.h"
#include "GL_base.h"
#include "GradientControlArb.h"
#include "Parameters.h"
#include "RampControlArb.h"
#include "RenderUtils.h"
#include "vmath.hpp"

using namespace gl;
using AESDK_OpenGL::AESDK_OpenGL_EffectCommonData;
using AESDK_OpenGL::AESDK_OpenGL_EffectRenderData;

namespace {

// Render data of every host thread that has rendered, by thread index; removed only at teardown.
std::map<int, std::shared_ptr<AESDK_OpenGL_EffectRenderData>> S_render_contexts;
// Guards S_render_contexts and the handing out of thread indexes.
std::recursive_mutex S_mutex;
// The plug-in-wide root context; every render context shares its objects.
std::shared_ptr<AESDK_OpenGL_EffectCommonData> S_GLator_EffectCommonData;
// The next thread index; indexes are never reused.
std::atomic<int> S_cnt{0};
// This thread's index into S_render_contexts, -1 until its first render.
thread_local int t_thread = -1;

// The input's pixels are checked out under the id pre-render used.
constexpr A_long kInputCheckoutId = 0;

float DegToRad(double degrees) {
    constexpr double kPi = 3.141592653589793;
    return static_cast<float>(kPi * degrees / 180.0);
}

// This thread's render data, made (not started) on the thread's first render.
std::shared_ptr<AESDK_OpenGL_EffectRenderData> GetCurrentRenderContext() {
    // The lock covers both the index hand-out and the map lookup, since two threads inserting into
    // a std::map at once would race. A thread takes its index once and keeps it for life, so later
    // renders on that thread find the same entry.
    std::lock_guard<std::recursive_mutex> lock(S_mutex);
    if (t_thread == -1) {
        t_thread = S_cnt.fetch_add(1);
    }
    // operator[] inserts an empty pointer for a new index, which the next step fills. The returned
    // copy keeps the data alive for this render even if SetdownRender clears the map meanwhile.
    std::shared_ptr<AESDK_OpenGL_EffectRenderData>& entry = S_render_contexts[t_thread];
    if (!entry) {
        entry = std::make_shared<AESDK_OpenGL_EffectRenderData>();
    }
    return entry;
}

// One texture of the gradient pass, deleted when the pass ends or fails part-way.
class PassTexture {
public:
    explicit PassTexture(GLuint name) : mName(name) {}
    ~PassTexture() { Delete(); }
    PassTexture(const PassTexture&) = delete;
    PassTexture& operator=(const PassTexture&) = delete;

    GLuint Name() const { return mName; }
    // Deleting sets the name to 0, so the explicit deletes at the end of the pass and the
    // destructor that follows never delete the same name twice.
    void Delete() {
        if (mName != 0) {
            glDeleteTextures(1, &mName);
            mName = 0;
        }
    }

private:
    GLuint mName;
};

// A nonzero loop flag wraps the lookup, so positions past its ends repeat; zero clamps them to the
// end texels.
TextureClampMode ClampFor(std::uint8_t loop) { return loop != 0 ? Repeat : ClampToEdge; }

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Start and end of the gradient in buffer pixels (layer coordinates less the output's origin).
// A definition mode or gradient type outside the popups' values leaves both at (0, 0).
void StartAndEnd(const PF_InData* in_data, const Parameters& p, float dsx, float dsy, float ox, float oy,
                 Point& start, Point& end) {
    // W and H are the layer's full size scaled by downsampling, e.g. a 1920 by 1080 layer at half
    // resolution gives 960 by 540.
    const double W = static_cast<float>(in_data->width) * dsx;
    const double H = static_cast<float>(in_data->height) * dsy;
    // Mode 1 takes the two points as they stand and only shifts them by the output origin.
    if (p.mDefinitionMode == 1) {
        start = {p.mStartX - ox, p.mStartY - oy};
        end = {p.mEndX - ox, p.mEndY - oy};
    } else if (p.mDefinitionMode == 2 && p.mGradientType == 1) {
        const double a = DegToRad(p.mAngle);
        const double c = std::cos(a);
        const double s = std::sin(a);
        // "Horizontal" spans the height, "Vertical" the width.
        const double J = p.mOrientation == 2 ? W : H;
        // Parts are percentages about the centre: 0 gives -0.5 and 100 gives 0.5. With W 1920, H
        // 1080, angle 0, orientation not 2 and parts 0 to 100, J is 1080, so start is (420, 540)
        // and end is (1500, 540) before the origin is taken off.
        const double sp = 0.01 * p.mStartPart - 0.5;
        const double ep = 0.01 * p.mEndPart - 0.5;
        start = {J * c * sp + 0.5 * W - ox, J * s * sp + 0.5 * H - oy};
        end = {J * c * ep + 0.5 * W - ox, J * s * ep + 0.5 * H - oy};
    } else if (p.mDefinitionMode == 2 && p.mGradientType == 2) {
        // The radial end lies straight right of the centre, at the radius as a percentage of half
        // the width: centre 50/50 and radius 100 on 1920 by 1080 give start (960, 540) and end
        // (1920, 540), less the origin.
        start = {W * p.mCenterXPart * 0.01 - ox, H * p.mCenterYPart * 0.01 - oy};
        end = {start.x + 0.5 * W * p.mRadiusPart * 0.01, start.y};
    }
}

// The OpenGL work of one render, on this thread's own context (steps after the check-outs).
void RenderGL(PF_InData* in_data, PF_OutData* out_data, AEGP_SuiteHandler& suites, const Parameters& params,
              PF_WorldSuite2* worldSuite, PF_LayerDef* input, PF_LayerDef* output) {
    AESDK_OpenGL::SaveRestoreOGLContext hostContext;
    // Declared after the guard: the render data is let go before the host's context comes back.
    std::shared_ptr<AESDK_OpenGL_EffectRenderData> renderData = GetCurrentRenderContext();
    // Each render data is started once, on the thread that owns it, sharing objects with the
    // common context; the flag keeps later renders on this thread from starting it again.
    if (!renderData->mInitialized) {
        AESDK_OpenGL::AESDK_OpenGL_Startup(*renderData, S_GLator_EffectCommonData.get());
        renderData->mInitialized = true;
    }
    // Everything below draws on this thread's context; the saved host context comes back when
    // hostContext is destroyed at the end.
    renderData->SetPluginContext();

    const A_long w = input->width;
    const A_long h = input->height;
    // Sizes the render data's buffers to the input for this render.
    AESDK_OpenGL::AESDK_OpenGL_InitResources(in_data, out_data, *renderData, static_cast<unsigned short>(w),
                                             static_cast<unsigned short>(h), true);

    PF_PixelFormat format = PF_PixelFormat_INVALID;
    const PF_Err formatErr = worldSuite->PF_GetPixelFormat(input, &format);
    if (formatErr != PF_Err_NONE) {
        throw Exception(formatErr);
    }
    std::uint64_t bytesPerPixel = 0;
    GLenum glType = GL_NONE;
    float multiplier16bit = 1.0f;
    // Throws for any pixel format other than 8-bit, 16-bit or float, before anything is drawn.
    TextureConfig(format, bytesPerPixel, glType, multiplier16bit);

    // First pass: checks that the framebuffer is complete, clears it to transparent black, then
    // draws the gradient into mRenderTexture.
    AESDK_OpenGL::AESDK_OpenGL_MakeReadyToRender(*renderData, renderData->mRenderTexture, 0);
    ReportIfErrorFramebuffer(in_data, out_data);
    glViewport(0, 0, w, h);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderSample(in_data, out_data, suites, *renderData, input, output, params, multiplier16bit);

    // Second pass: reads mRenderTexture and draws into mOutputTexture. The read-back then copies
    // from whatever this pass leaves bound, so the order of the two passes matters.
    AESDK_OpenGL::AESDK_OpenGL_MakeReadyToRender(*renderData, renderData->mOutputTexture, 0);
    ReportIfErrorFramebuffer(in_data, out_data);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderOutputGL(renderData, w, h, renderData->mRenderTexture, multiplier16bit);
    DownloadTexture(renderData, suites, input, output, in_data, format, bytesPerPixel, glType);

    // Leaves no framebuffer or texture bound, so the next render on this context starts from
    // defaults.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Hands the snapshot's checked-out parameters back on every way out of a render. The render checks
// them in itself to take the result; a way out that skips that (the suite cache refusing) leaves
// them to the destructor. A snapshot already checked in has nothing left to hand back.
class ParamsCheckin {
public:
    ParamsCheckin(Parameters& params, PF_InData* in_data) : mParams(params), mInData(in_data) {}
    ~ParamsCheckin() {
        try {
            // Errors and exceptions are swallowed here, because a destructor may run while another
            // exception is already in flight.
            mParams.CheckinParams(mInData);
        } catch (...) {
        }
    }
    ParamsCheckin(const ParamsCheckin&) = delete;
    ParamsCheckin& operator=(const ParamsCheckin&) = delete;

    // This is the explicit hand-back on the normal path, and Render keeps its error.
    PF_Err Checkin() { return mParams.CheckinParams(mInData); }

private:
    Parameters& mParams;
    PF_InData* mInData;
};

// Keeps the first error: a later one becomes the result only when there is none yet.
void KeepFirst(PF_Err& err, PF_Err next) {
    // For example, an abort code followed by a failed suite release returns the abort code.
    if (err == PF_Err_NONE) {
        err = next;
    }
}

}  // namespace

PF_Err SetupRender(PF_InData* in_data) {
    // Runs under ReturnCodeOf, whose code is returned. The host's current context is saved for the
    // scope and put back after the common context has been made and started with no share partner.
    return ReturnCodeOf([&] {
        AESDK_OpenGL::SaveRestoreOGLContext hostContext;
        AEGP_SuiteHandler suites(in_data->pica_basicP);
        S_GLator_EffectCommonData = std::make_shared<AESDK_OpenGL_EffectCommonData>();
        AESDK_OpenGL::AESDK_OpenGL_Startup(*S_GLator_EffectCommonData, nullptr);
        return PF_Err_NONE;
    });
}

PF_Err Render(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra) {
    Parameters params(in_data);
    // A failed checkout skips every later step, but the guard is still made, so the parameters go
    // back on every path.
    PF_Err err = params.CheckoutParams();
    ParamsCheckin checkin(params, in_data);
    AEGP_SuiteHandler suites(in_data->pica_basicP);

    PF_LayerDef* input = nullptr;
    PF_LayerDef* output = nullptr;
    PF_WorldSuite2* worldSuite = nullptr;
    bool inputCheckedOut = false;
    if (!err) {
        // The flag records a successful checkout, so the input is checked back in only if it was
        // taken.
        err = extra->cb->checkout_layer_pixels(in_data->effect_ref, kInputCheckoutId, &input);
        inputCheckedOut = err == PF_Err_NONE;
    }
    if (!err) {
        err = extra->cb->checkout_output(in_data->effect_ref, &output);
    }
    if (!err) {
        err = AEFX_AcquireSuite(in_data, out_data, kPFWorldSuite, kPFWorldSuiteVersion2, "Couldn't load suite.",
                                reinterpret_cast<void**>(&worldSuite));
    }
    if (!err) {
        // RenderGL reports failures by throwing. The call goes through ReturnCodeOf, and the code
        // that comes back becomes err.
        err = ReturnCodeOf([&] {
            RenderGL(in_data, out_data, suites, params, worldSuite, input, output);
            return PF_Err_NONE;
        });
    }
    if (!err) {
        // Abort is asked only after a successful render, so a user's cancel is returned in place
        // of a finished frame.
        err = in_data->inter.abort(in_data->effect_ref);
    }
    // Hand-backs run in this order: suite, parameters, input. Each runs only if its item was
    // taken, and KeepFirst keeps the earliest failure.
    if (worldSuite != nullptr) {
        KeepFirst(err, AEFX_ReleaseSuite(in_data, out_data, kPFWorldSuite, kPFWorldSuiteVersion2,
                                         "Couldn't release suite."));
    }
    KeepFirst(err, checkin.Checkin());
    if (inputCheckedOut) {
        KeepFirst(err, extra->cb->checkin_layer_pixels(in_data->effect_ref, kInputCheckoutId));
    }
    return err;
}

PF_Err SetdownRender(PF_InData*) {
    PF_Err err = PF_Err_NONE;
    // The teardown runs on a new thread that is joined before returning, so any context made
    // current while deleting is current on that thread only. err is written by that thread and
    // read only after the join.
    std::thread teardown([&err] {
        err = ReturnCodeOf([] {
            AESDK_OpenGL::SaveRestoreOGLContext savedContext;
            {
                // Each render data whose last reference goes deletes its objects on its own context.
                std::lock_guard<std::recursive_mutex> lock(S_mutex);
                // Render data still held by a render in progress outlives this clear until that
                // render drops its copy.
                S_render_contexts.clear();
            }
            // The common context goes only after the render data that share with it. A set-down
            // with no set-up before it finds the pointer null and skips the shutdown.
            if (S_GLator_EffectCommonData) {
                AESDK_OpenGL::AESDK_OpenGL_Shutdown(*S_GLator_EffectCommonData);
            }
            S_GLator_EffectCommonData.reset();
            return PF_Err_NONE;
        });
    });
    teardown.join();
    return err;
}

void RenderSample(PF_InData* in_data, PF_OutData*, AEGP_SuiteHandler& suites, AESDK_OpenGL_EffectRenderData& rd,
                  PF_LayerDef* input, PF_LayerDef* output, const Parameters& params, float multiplier16bit) {
    // The downsample factors become floats, e.g. 1/2 gives 0.5; they scale the layer size in
    // StartAndEnd.
    const float dsx = static_cast<float>(in_data->downsample_x.num) / static_cast<float>(in_data->downsample_x.den);
    const float dsy = static_cast<float>(in_data->downsample_y.num) / static_cast<float>(in_data->downsample_y.den);
    const float ox = static_cast<float>(output->origin_x);
    const float oy = static_cast<float>(output->origin_y);
    const A_long w = input->width;
    const A_long h = input->height;

    // Each texture is wrapped as soon as it is made, so a throw from a later upload deletes the
    // ones already made.
    PassTexture layer(UploadLayerTexture(in_data, input, ClampToEdge, NoMipMaps));
    GradientPtr gradient(suites, params.mGradient);
    PassTexture gradientTexture(
        UploadGradientTexture(in_data, *gradient, params.mGradientInvert != 0, ClampFor(params.mGradientLoop)));
    RampPtr ramp(suites, params.mOpacityRamp);
    PassTexture rampTexture(UploadRampTexture(in_data, *ramp, ClampFor(params.mOpacityLoop)));

    SetupBlendMode(NoBlend);
    using namespace Vectormath::Aos;
    // Maps pixel coordinates onto clip space: for w 200, x 0 goes to -1, 100 to 0 and 200 to 1.
    const Matrix4 mvp = Matrix4::translation(Vector3(-1.0f, -1.0f, 0.0f)) *
                        Matrix4::scale(Vector3(2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h), 1.0f));

    const GLuint program = rd.mGradientProgram;
    glUseProgram(program);
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    glUniformMatrix4fv(at("ModelviewProjection"), 1, GL_FALSE, reinterpret_cast<const GLfloat*>(&mvp));
    glUniform1f(at("multiplier16bit"), multiplier16bit);
    glUniform2f(at("screenSize"), static_cast<float>(w), static_cast<float>(h));
    glUniform1i(at("colorMode"), params.mColorMode);
    glUniform1i(at("opacityMode"), params.mOpacityMode);
    glUniform1i(at("gradientType"), params.mGradientType);
    // Percent parameters are passed as fractions, e.g. an offset of 25 becomes 0.25; the
    // scattering seed is scaled up by 10000.
    glUniform1f(at("gradientOffset"), static_cast<float>(params.mGradientOffset * 0.01));
    glUniform1f(at("gradientScale"), static_cast<float>(params.mGradientScale * 0.01));
    glUniform1i(at("gradientLoop"), params.mGradientLoop != 0 ? 1 : 0);
    glUniform1f(at("gradientScattering"), static_cast<float>(params.mScatteringValue * 0.01));
    glUniform1f(at("gradientScatteringSeed"), static_cast<float>(params.mScatteringSeed * 10000.0));
    glUniform1f(at("opacityOffset"), static_cast<float>(params.mOpacityOffset * 0.01));
    glUniform1f(at("opacityScale"), static_cast<float>(params.mOpacityScale * 0.01));
    glUniform1i(at("opacityLoop"), params.mOpacityLoop != 0 ? 1 : 0);

    // The layer, gradient and opacity lookups go to texture units 0, 1 and 2, under the sampler
    // names the program reads.
    AESDK_OpenGL::AESDK_OpenGL_BindTextureToTarget(program, static_cast<int>(layer.Name()), "sourceTexture", 0);
    AESDK_OpenGL::AESDK_OpenGL_BindTextureToTarget(program, static_cast<int>(gradientTexture.Name()),
                                                   "gradientTexture", 1);
    AESDK_OpenGL::AESDK_OpenGL_BindTextureToTarget(program, static_cast<int>(rampTexture.Name()),
                                                   "opacityRampTexture", 2);

    Point start;
    Point end;
    StartAndEnd(in_data, params, dsx, dsy, ox, oy, start, end);
    glUniform2f(at("start"), static_cast<float>(start.x), static_cast<float>(start.y));
    glUniform2f(at("end"), static_cast<float>(end.x), static_cast<float>(end.y));

    // One quad covers the buffer, and each fragment works out its value from start, end and the
    // uniforms above.
    glBindVertexArray(rd.mQuadVAO);
    RenderQuad(rd.mQuadVBO);
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);

    // These are deleted on the normal path right after the draw; the destructors then find names
    // of 0 and do nothing.
    layer.Delete();
    gradientTexture.Delete();
    rampTexture.Delete();
}

// Standard rotation: with a of pi/2, (1, 0) becomes about (0, 1).
Vertex Vertex::rot(float a) const {
    const float c = std::cos(a);
    const float s = std::sin(a);
    Vertex r = *this;
    r.mX = mX * c - mY * s;
    r.mY = mY * c + mX * s;
    return r;
}

// other is taken by value, so the caller's copy is untouched; (1, 2, 0) plus (3, 4, 5) gives (4,
// 6, 5).
Vertex Vertex::add(Vertex other) const {
    other.mX += mX;
    other.mY += mY;
    other.mZ += mZ;
    return other;
}
