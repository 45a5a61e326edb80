// The renderer's utilities around its two passes: the host's pixel format as a GL type, the layer
// and the two 2048-sample lookups as textures, the blend state, the buffer-sized quad, the output
// pass, the framebuffer check and the read-back into the host's output world. Everything runs on
// the rendering host thread with that thread's render context current.
#pragma once

#include <glbinding/gl/types.h>

#include <cstdint>
#include <memory>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "GL_base.h"
#include "Gradient.h"
#include "Ramp.h"

enum TextureClampMode { ClampToEdge = 0, Repeat = 1 };

enum TextureGenerateMipMaps { GenerateMipMaps = 0, NoMipMaps = 1 };

enum BlendMode { AlphaBlend = 1, AdditiveBlend = 2, NoBlend = 3 };

// The refcon of the two float pixel functions: the read-back buffer and a world whose width and
// height are the buffer's (its width is the buffer's row length in pixels).
struct PixelCopyRefcon {
    PF_PixelFloat* mBuffer;
    PF_LayerDef* mWorld;
};

// Bytes per pixel, GL component type and 16-bit scale of a host pixel format; Exception 516 for
// a format the renderer does not know.
void TextureConfig(int pixelFormat, std::uint64_t& bytesPerPixel, gl::GLenum& glType, float& multiplier16bit);

gl::GLenum TextureClampModeToGLMode(TextureClampMode mode);

// The world's pixels as an RGBA32F texture, uploaded straight from the host's rows. A pixel
// callback's error is thrown as an int (nothing of the texture is left behind).
gl::GLuint UploadLayerTexture(PF_InData* in_data, PF_LayerDef* world, TextureClampMode clampMode,
                              TextureGenerateMipMaps mipMaps);
// The float pixels of a world through "PF Pixel Data Suite"; a missing suite throws the host
// error value 516 (not an int).
PF_Err GetFloatPixels(PF_InData* in_data, PF_LayerDef* world, PF_PixelFloat** pixels);
// 2048 x 1 lookups: texel i holds the value at i / 2047.
gl::GLuint UploadGradientTexture(PF_InData* in_data, Gradient& gradient, bool invert, TextureClampMode clampMode);
gl::GLuint UploadRampTexture(PF_InData* in_data, Ramp& ramp, TextureClampMode clampMode);

void SetupBlendMode(BlendMode mode);
// Draws the quad of the bound vertex array from the given vertex buffer.
void RenderQuad(gl::GLuint vertexBuffer);
// The output pass: un-premultiplies the gradient pass's texture, reorders the channels to the
// host's ARGB and takes the 16-bit scale back out, into the bound framebuffer.
void RenderOutputGL(const std::shared_ptr<AESDK_OpenGL::AESDK_OpenGL_EffectRenderData>& renderData, int width,
                    int height, gl::GLuint sourceTexture, float multiplier16bit);
// Reads the output texture back into the output world. Where the output reaches past the buffer
// (the input's size) it is written as transparent black.
void DownloadTexture(const std::shared_ptr<AESDK_OpenGL::AESDK_OpenGL_EffectRenderData>& renderData,
                     AEGP_SuiteHandler& suites, PF_LayerDef* input, PF_LayerDef* output, PF_InData* in_data,
                     int pixelFormat, std::uint64_t bytesPerPixel, gl::GLenum glType);
// Writes the status of the bound framebuffer to the host and throws Exception 4 unless it is "OK".
void ReportIfErrorFramebuffer(PF_InData* in_data, PF_OutData* out_data);

// Float pixel functions (PF_IteratePixelFloatFunc) between the buffer of a PixelCopyRefcon and a
// world: Out fills the output pixel from the buffer (zero outside it), In stores the input pixel.
PF_Err CopyPixelFloatOut(void* refcon, A_long x, A_long y, PF_PixelFloat* in, PF_PixelFloat* out);
PF_Err CopyPixelFloatIn(void* refcon, A_long x, A_long y, PF_PixelFloat* in, PF_PixelFloat* out);

// Copies a whole texture into the bound framebuffer, optionally with a five-tap average.
void RenderTexturedQuad(AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData, int width, int height,
                        gl::GLuint texture, BlendMode blendMode, bool antialias);
