/*
 * Supplies the OpenGL steps a render is built from. These map the host's pixel format to a GL
 * type, upload the layer and the gradient and opacity lookups as textures, set blend modes and
 * draw the shared quad. They also run the premultiplied output pass and read the framebuffer back
 * into the host's output world. Upload functions make a texture through UploadedTexture and hand
 * back its bare name, so the caller owns it from then on. Calls that allocate or read texture or
 * framebuffer storage are serialised across threads by the common data's GL mutex. Failures are
 * thrown, mostly as Exception carrying a host error code.
 */
#include "RenderUtils.h"

#include <glbinding/gl/gl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "AEGPObjects.h"
#include "AE_EffectSuites.h"
#include "vmath.hpp"

using namespace gl;

namespace {

// This is the texel count of each lookup texture. Samples run from 0 to 1 in steps of 1/2047, so
// the first texel holds position 0 and the last holds position 1.
constexpr int kLookupSize = 2048;
// TextureConfig hands this on as multiplier16bit for 16-bit worlds only; every other format gets
// 1.
constexpr float kMultiplier16bit = 1.999969482421875f;  // 65535 / 32768, exact in float

using Lock = std::lock_guard<std::mutex>;
std::mutex& GLMutex() { return AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex; }

// A texture made by an upload: deleted (with the unpack row length back at 0 and the 2D target
// unbound) unless handed out with Release().
class UploadedTexture {
public:
    // Binding at once makes the filter, wrap and image calls that follow act on this texture.
    UploadedTexture() {
        glGenTextures(1, &mName);
        glBindTexture(GL_TEXTURE_2D, mName);
    }
    ~UploadedTexture() {
        if (mName != 0) {
            // The row length is reset because the layer upload sets it to the world's row stride,
            // and a leftover value would skew the next upload on this context.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDeleteTextures(1, &mName);
        }
    }
    UploadedTexture(const UploadedTexture&) = delete;
    UploadedTexture& operator=(const UploadedTexture&) = delete;

    // Leaves the unpack row length at 0 and no texture bound, and gives up the name.
    GLuint Release() {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        const GLuint name = mName;
        mName = 0;
        return name;
    }

private:
    GLuint mName = 0;
};

void SetFiltersAndWrap(GLenum minFilter, TextureClampMode clampMode) {
    // Magnification is always linear; the min filter comes from the caller, and one wrap mode
    // covers both axes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    const GLint wrap = static_cast<GLint>(TextureClampModeToGLMode(clampMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// translation(-1, -1, 0) * scale(2 / w, 2 / h, 1): the buffer's pixels onto the clip square.
Vectormath::Aos::Matrix4 PixelsToClip(int width, int height) {
    using namespace Vectormath::Aos;
    // For width 200, pixel x 0 maps to -1, 100 to 0 and 200 to 1; y works the same way.
    return Matrix4::translation(Vector3(-1.0f, -1.0f, 0.0f)) *
           Matrix4::scale(Vector3(2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height), 1.0f));
}

void SetMatrix(GLuint program, const Vectormath::Aos::Matrix4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, "ModelviewProjection"), 1, GL_FALSE,
                       reinterpret_cast<const GLfloat*>(&m));
}

// The read-back buffer: a host handle, locked while it lives, unlocked and disposed on every path.
class ReadbackHandle {
public:
    ReadbackHandle(const PF_HandleSuite1* suite, std::uint64_t size) : mSuite(suite) {
        // A null handle means no memory was given. A null lock means there is nothing to read
        // into, so the handle is freed before the throw, because the destructor of a half-built
        // object never runs.
        mHandle = mSuite->host_new_handle(size);
        if (mHandle == nullptr) {
            throw Exception(PF_Err_OUT_OF_MEMORY);
        }
        mData = mSuite->host_lock_handle(mHandle);
        if (mData == nullptr) {  // nothing to read into
            Free();
            throw Exception(PF_Err_OUT_OF_MEMORY);
        }
    }
    ~ReadbackHandle() { Free(); }
    ReadbackHandle(const ReadbackHandle&) = delete;
    ReadbackHandle& operator=(const ReadbackHandle&) = delete;

    void* Data() const { return mData; }

private:
    // The constructor's failure path and the destructor both use this; it unlocks before it
    // disposes.
    void Free() {
        mSuite->host_unlock_handle(mHandle);
        mSuite->host_dispose_handle(mHandle);
    }

    const PF_HandleSuite1* mSuite;
    PF_Handle mHandle = nullptr;
    void* mData = nullptr;
};

// Row by row into an 8- or 16-bit world: the part the buffer covers, transparent black elsewhere.
void CopyRowsOut(const unsigned char* buffer, std::uint64_t bufferWidth, std::uint64_t bufferHeight,
                 std::uint64_t bytesPerPixel, unsigned char* base, const PF_LayerDef* output) {
    // Negative output sizes count as 0, and then no rows are written.
    const std::uint64_t outWidth = static_cast<std::uint64_t>(std::max<A_long>(output->width, 0));
    const std::uint64_t outHeight = static_cast<std::uint64_t>(std::max<A_long>(output->height, 0));
    const std::uint64_t rowBytes = outWidth * bytesPerPixel;
    // For example, output width 100 and buffer width 80 at 8 bytes a pixel give rows of 800 bytes:
    // 640 are copied and 160 zeroed. Output rows at or past bufferHeight are zeroed whole.
    const std::uint64_t copied = std::min(outWidth, bufferWidth) * bytesPerPixel;
    for (std::uint64_t y = 0; y < outHeight; ++y) {
        // Output rows step by the world's rowbytes, which can exceed the pixel width; buffer rows
        // are packed at bufferWidth times bytesPerPixel.
        unsigned char* row = base + static_cast<std::ptrdiff_t>(y) * output->rowbytes;
        std::uint64_t done = 0;
        if (y < bufferHeight) {
            std::memcpy(row, buffer + y * bufferWidth * bytesPerPixel, copied);
            done = copied;
        }
        std::memset(row + done, 0, rowBytes - done);
    }
}

}  // namespace

void TextureConfig(int pixelFormat, std::uint64_t& bytesPerPixel, GLenum& glType, float& multiplier16bit) {
    // Set first, so every format but 16-bit leaves it at 1.
    multiplier16bit = 1.0f;
    switch (pixelFormat) {
        case PF_PixelFormat_ARGB128:
            // A pixel takes 16 bytes for float, 8 for 16-bit and 4 for 8-bit.
            bytesPerPixel = sizeof(PF_PixelFloat);
            glType = GL_FLOAT;
            break;
        case PF_PixelFormat_ARGB64:
            bytesPerPixel = sizeof(PF_Pixel16);
            glType = GL_UNSIGNED_SHORT;
            multiplier16bit = kMultiplier16bit;
            break;
        case PF_PixelFormat_ARGB32:
            bytesPerPixel = sizeof(PF_Pixel8);
            glType = GL_UNSIGNED_BYTE;
            break;
        default:
            // Any other format throws, so callers never go on to read back with an unset type.
            throw Exception(PF_Err_BAD_CALLBACK_PARAM);
    }
}

GLenum TextureClampModeToGLMode(TextureClampMode mode) { return mode == Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

GLuint UploadLayerTexture(PF_InData* in_data, PF_LayerDef* world, TextureClampMode clampMode,
                          TextureGenerateMipMaps mipMaps) {
    UploadedTexture texture;
    // Mipmaps need the mipmap min filter; without them, a plain linear filter avoids sampling
    // levels that do not exist.
    SetFiltersAndWrap(mipMaps == GenerateMipMaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, clampMode);

    PF_Err err = PF_Err_NONE;
    const void* pixels = nullptr;
    GLenum type = GL_FLOAT;  // when no callback gives pixels: storage without contents
    if ((world->world_flags & PF_WorldFlag_DEEP) != 0) {
        // The unpack row length is in pixels: rowbytes 8192 over an 8-byte 16-bit pixel gives
        // 1024.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, world->rowbytes / static_cast<A_long>(sizeof(PF_Pixel16)));
        PF_Pixel16* deep = nullptr;
        err = in_data->utils->get_pixel_data16(world, nullptr, &deep);
        pixels = deep;
        type = GL_UNSIGNED_SHORT;
    } else {
        PF_Pixel8* bytes = nullptr;
        // This first fetch only tests for 8-bit data; a null pointer sends the upload to the float
        // suite instead.
        in_data->utils->get_pixel_data8(world, nullptr, &bytes);
        if (bytes != nullptr) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, world->rowbytes / static_cast<A_long>(sizeof(PF_Pixel8)));
            err = in_data->utils->get_pixel_data8(world, nullptr, &bytes);
            pixels = bytes;
            type = GL_UNSIGNED_BYTE;
        } else {
            PF_PixelFloat* floats = nullptr;
            // GetFloatPixels throws if the pixel data suite cannot be had; the suite's own error
            // comes back through err.
            err = GetFloatPixels(in_data, world, &floats);
            if (floats != nullptr) {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, world->rowbytes / static_cast<A_long>(sizeof(PF_PixelFloat)));
                type = GL_FLOAT;
                pixels = floats;
            }
        }
    }
    // Nothing is read from a pointer that came with an error.
    if (err != PF_Err_NONE) {
        pixels = nullptr;
    }
    {
        Lock lock(GLMutex());
        // Storage is RGBA32F whatever the source type, so the passes sample floats. With a null
        // pointer, the storage is allocated but its contents are undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_RGBA32F), world->width, world->height, 0, GL_RGBA, type,
                     pixels);
    }
    if (mipMaps == GenerateMipMaps) {
        Lock lock(GLMutex());
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    // Clears the GL error flag, so an error left by this upload is not picked up by a later check.
    glGetError();
    if (err != PF_Err_NONE) {
        throw static_cast<int>(err);  // the texture goes with `texture`
    }
    // From here on the caller owns the texture name.
    return texture.Release();
}

PF_Err GetFloatPixels(PF_InData* in_data, PF_LayerDef* world, PF_PixelFloat** pixels) {
    const void* suite = nullptr;
    // The suite is acquired through the basic suite for this one call and released straight after
    // it.
    const SPErr acquired = in_data->pica_basicP->AcquireSuite(kPFPixelDataSuite, kPFPixelDataSuiteVersion1, &suite);
    if (acquired != kSPNoError || suite == nullptr) {
        // A host that says yes but hands back nothing still counts the acquisition.
        if (acquired == kSPNoError) {
            in_data->pica_basicP->ReleaseSuite(kPFPixelDataSuite, kPFPixelDataSuiteVersion1);
        }
        // Thrown as the bare enum value, after any acquisition that did succeed has been released.
        throw PF_ErrEnum_BAD_CALLBACK_PARAM;
    }
    const PF_Err err = static_cast<const PF_PixelDataSuite1*>(suite)->get_pixel_data_float(world, nullptr, pixels);
    in_data->pica_basicP->ReleaseSuite(kPFPixelDataSuite, kPFPixelDataSuiteVersion1);
    return err;
}

GLuint UploadGradientTexture(PF_InData*, Gradient& gradient, bool invert, TextureClampMode clampMode) {
    UploadedTexture texture;
    SetFiltersAndWrap(GL_LINEAR, clampMode);
    {
        Lock lock(GLMutex());
        // Storage is first allocated with no data, then filled below by a sub-image upload.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_RGBA32F), kLookupSize, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    Gradient::Color colors[kLookupSize];
    for (int i = 0; i < kLookupSize; ++i) {
        // Position i/2047 runs from 0 at i 0 to 1 at i 2047. With invert, the colour for position
        // 0 lands in the last texel, so sampling at 1 returns it.
        const Gradient::Color c = gradient.GetValueAt(static_cast<float>(i) / 2047.0f, nullptr);
        colors[invert ? kLookupSize - 1 - i : i] = c;
    }
    // The row length is set to the lookup's width for this one-row upload; Release puts it back to
    // 0.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, kLookupSize);
    {
        Lock lock(GLMutex());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kLookupSize, 1, GL_RGBA, GL_FLOAT, colors);
    }
    return texture.Release();
}

GLuint UploadRampTexture(PF_InData*, Ramp& ramp, TextureClampMode clampMode) {
    UploadedTexture texture;
    SetFiltersAndWrap(GL_LINEAR, clampMode);
    float values[kLookupSize];
    for (int i = 0; i < kLookupSize; ++i) {
        // One float per texel, at the same positions as the gradient lookup.
        values[i] = ramp.GetValueAt(static_cast<float>(i) / 2047.0f);
    }
    {
        Lock lock(GLMutex());
        // A single-channel R32F texture, so the value is read as the red component.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_R32F), kLookupSize, 1, 0, GL_RED, GL_FLOAT, values);
    }
    return texture.Release();
}

void SetupBlendMode(BlendMode mode) {
    switch (mode) {
        // Straight-alpha over: colour is src times its alpha plus dst times one minus src alpha,
        // and alpha is src plus dst times one minus src alpha.
        case AlphaBlend:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            break;
        // Additive: colour is src times its alpha plus dst unchanged; alpha is as in AlphaBlend.
        case AdditiveBlend:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            break;
        case NoBlend:
            glDisable(GL_BLEND);
            break;
        // Any other value leaves the blend state as it was.
        default:
            break;
    }
}

void RenderQuad(GLuint vertexBuffer) {
    // Each vertex is 5 floats (20 bytes): a 3-float attribute 0 at offset 0 and a 2-float
    // attribute 1 at offset 12.
    constexpr GLsizei kStride = 5 * sizeof(float);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(3 * sizeof(float)));
    // Four vertices as a triangle strip make the two triangles of the quad; the caller binds the
    // vertex array object beforehand.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Attributes are disabled and the buffer unbound again, so later draws start without them.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void RenderOutputGL(const std::shared_ptr<AESDK_OpenGL::AESDK_OpenGL_EffectRenderData>& renderData, int width,
                    int height, GLuint sourceTexture, float multiplier16bit) {
    // Premultiplied over: the source colour is taken as is and the target is scaled by one minus
    // source alpha. Onto a target cleared to transparent black, the result equals the source.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    const GLuint program = renderData->mOutputProgram;
    glUseProgram(program);
    SetMatrix(program, PixelsToClip(width, height));
    // The same factor TextureConfig chose for this render's pixel format.
    glUniform1f(glGetUniformLocation(program, "multiplier16bit"), multiplier16bit);
    AESDK_OpenGL::AESDK_OpenGL_BindTextureToTarget(program, static_cast<int>(sourceTexture), "inputTexture", 0);
    glBindVertexArray(renderData->mQuadVAO);
    RenderQuad(renderData->mQuadVBO);
    glBindVertexArray(0);
}

void DownloadTexture(const std::shared_ptr<AESDK_OpenGL::AESDK_OpenGL_EffectRenderData>& renderData,
                     AEGP_SuiteHandler& suites, PF_LayerDef* input, PF_LayerDef* output, PF_InData* in_data,
                     int pixelFormat, std::uint64_t bytesPerPixel, GLenum glType) {
    const std::uint64_t bufferWidth = renderData->mBufferWidth;
    const std::uint64_t bufferHeight = renderData->mBufferHeight;
    // The size in bytes comes from the render data's buffer, e.g. 16 x 1920 x 1080 = 33,177,600
    // for float.
    ReadbackHandle buffer(suites.HandleSuite1(), bytesPerPixel * bufferWidth * bufferHeight);

    // Reads the colour attachment of whatever framebuffer is bound; RenderGL has left the output
    // texture there.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    {
        Lock lock(GLMutex());
        // glReadPixels takes the GL type chosen by TextureConfig, so the buffer holds pixels in
        // the host's own format.
        glReadPixels(0, 0, renderData->mBufferWidth, renderData->mBufferHeight, GL_RGBA, glType, buffer.Data());
    }

    switch (pixelFormat) {
        case PF_PixelFormat_ARGB128: {
            // The buffer as a world of its own size: the pixel function's row length and bounds.
            PF_LayerDef bufferWorld = *input;
            bufferWorld.width = renderData->mBufferWidth;
            bufferWorld.height = renderData->mBufferHeight;
            PixelCopyRefcon refcon{static_cast<PF_PixelFloat*>(buffer.Data()), &bufferWorld};
            // The iteration covers input rows 0 to input->height, with output as the destination.
            // Each output pixel is filled from the buffer at the same x and y, or made
            // transparent.
            const PF_Err err = suites.IterateFloatSuite1()->iterate(in_data, 0, input->height, input, nullptr, &refcon,
                                                                    CopyPixelFloatOut, output);
            if (err != PF_Err_NONE) {
                throw Exception(err);
            }
            break;
        }
        case PF_PixelFormat_ARGB64:
        case PF_PixelFormat_ARGB32: {
            unsigned char* base = nullptr;
            PF_Err err = PF_Err_NONE;
            if (pixelFormat == PF_PixelFormat_ARGB64) {
                PF_Pixel16* deep = nullptr;
                err = in_data->utils->get_pixel_data16(output, nullptr, &deep);
                base = reinterpret_cast<unsigned char*>(deep);
            } else {
                PF_Pixel8* bytes = nullptr;
                err = in_data->utils->get_pixel_data8(output, nullptr, &bytes);
                base = reinterpret_cast<unsigned char*>(bytes);
            }
            // A null base throws with the callback's error, or with a bad-parameter error if it
            // reported none.
            if (base == nullptr) {
                throw Exception(err != PF_Err_NONE ? err : PF_Err_BAD_CALLBACK_PARAM);
            }
            CopyRowsOut(static_cast<const unsigned char*>(buffer.Data()), bufferWidth, bufferHeight, bytesPerPixel,
                        base, output);
            break;
        }
        default:
            throw Exception(PF_Err_BAD_CALLBACK_PARAM);
    }
}

void ReportIfErrorFramebuffer(PF_InData* in_data, PF_OutData* out_data) {
    const std::string status = AESDK_OpenGL::CheckFramebufferStatus();
    // CheckFramebufferStatus gives "OK" for a complete framebuffer. Any other text becomes the
    // host's error message, and the render stops with an out-of-memory error.
    if (status != "OK") {
        out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
        in_data->utils->ansi.sprintf(out_data->return_msg, "%s", status.c_str());
        throw Exception(PF_Err_OUT_OF_MEMORY);
    }
}

PF_Err CopyPixelFloatOut(void* refcon, A_long x, A_long y, PF_PixelFloat*, PF_PixelFloat* out) {
    const auto* copy = static_cast<const PixelCopyRefcon*>(refcon);
    const A_long width = copy->mWorld->width;
    // The buffer index is y times width plus x, so width 80 and pixel (3, 2) give 163. Pixels
    // outside the buffer come out transparent black.
    if (x >= 0 && y >= 0 && x < width && y < copy->mWorld->height) {
        *out = copy->mBuffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    } else {
        *out = PF_PixelFloat{0.0f, 0.0f, 0.0f, 0.0f};
    }
    return PF_Err_NONE;
}

PF_Err CopyPixelFloatIn(void* refcon, A_long x, A_long y, PF_PixelFloat* in, PF_PixelFloat*) {
    const auto* copy = static_cast<const PixelCopyRefcon*>(refcon);
    const A_long width = copy->mWorld->width;
    // The reverse copy: a pixel inside the buffer's bounds is stored, and one outside is dropped.
    if (x >= 0 && y >= 0 && x < width && y < copy->mWorld->height) {
        copy->mBuffer[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = *in;
    }
    return PF_Err_NONE;
}

void RenderTexturedQuad(AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData, int width, int height,
                        GLuint texture, BlendMode blendMode, bool antialias) {
    SetupBlendMode(blendMode);
    // The antialiased program also needs px, half a texel in texture coordinates; width 200 gives
    // 0.0025.
    const GLuint program = antialias ? renderData.mTextureAAProgram : renderData.mTextureProgram;
    glUseProgram(program);
    SetMatrix(program, PixelsToClip(width, height));
    if (antialias) {
        glUniform2f(glGetUniformLocation(program, "px"), 0.5f / static_cast<float>(width),
                    0.5f / static_cast<float>(height));
    }
    AESDK_OpenGL::AESDK_OpenGL_BindTextureToTarget(program, static_cast<int>(texture), "inputTexture", 0);
    glBindVertexArray(renderData.mQuadVAO);
    RenderQuad(renderData.mQuadVBO);
    glBindVertexArray(0);
    // Leaves no program in use and blending off, whatever mode was set.
    glUseProgram(0);
    glDisable(GL_BLEND);
}
