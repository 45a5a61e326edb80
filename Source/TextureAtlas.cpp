/*
 * Builds an RGBA32F 2D array texture holding either one layer's pixels or every frame of a layer
 * parameter, and maps frame numbers back to places in it. InitFromLayer stores a single image and
 * records a columns-by-rows grid over it. InitFromLayerAnimation checks the parameter out once per
 * frame, lays the frames out with LayOutAnimation as tiles filled row by row across as many array
 * layers as needed, and copies each in. CreateTextureArray must run before any CopyLayerPixels,
 * since the copies check against the stored sizes and write into the bound array texture.
 */
#include "TextureAtlas.h"

#include <glbinding/gl/gl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <string>

#include "AEGPObjects.h"

using namespace gl;
using AESDK_OpenGL::AESDK_OpenGL_EffectRenderData;

namespace {

// Every size and precondition failure leaves through here as an Exception carrying
// PF_Err_INTERNAL_STRUCT_DAMAGED and a message.
[[noreturn]] void Refuse(const std::string& message) { throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED, message); }

// A precondition of the copy, checked in every build: a broken one would hand OpenGL a null
// pointer or write nothing and say nothing.
void Require(bool holds, const char* condition) {
    if (!holds) {
        Refuse(std::string("Texture atlas: ") + condition + " does not hold");
    }
}

std::string Size(long long width, long long height) { return std::to_string(width) + "x" + std::to_string(height); }

double Seconds(const A_Time& t) { return static_cast<double>(t.value) / static_cast<double>(t.scale); }

// Whole frames of time_step / time_scale in a duration, toward zero, worked out exactly (in
// floating point a layer of 123 frames at 30 fps would hold 122); 0 without a frame duration.
long long FramesIn(const A_Time& duration, A_long time_step, A_u_long time_scale) {
    // Example: 150/30 s at time_step 1001 and time_scale 30000 gives 150 × 30000 = 4500000 over 30
    // × 1001 = 30030, that is 149 whole frames; a zero or negative denominator gives 0.
    const long long num = static_cast<long long>(duration.value) * static_cast<long long>(time_scale);
    const long long den = static_cast<long long>(duration.scale) * static_cast<long long>(time_step);
    return den > 0 ? num / den : 0;
}

// A parameter checked out at one time, checked back in when it goes (its result not looked at).
class CheckedOutParam {
public:
    CheckedOutParam(PF_InData* in_data, int index, A_long time) : mInData(in_data) {
        const PF_Err err = in_data->inter.checkout_param(in_data->effect_ref, index, time, in_data->time_step,
                                                         in_data->time_scale, &mDef);
        // A failed checkout throws from the constructor, so the destructor never runs and nothing
        // is checked in.
        if (err != PF_Err_NONE) {
            throw Exception(err);
        }
    }
    ~CheckedOutParam() {
        try {
            mInData->inter.checkin_param(mInData->effect_ref, &mDef);
        } catch (...) {
        }
    }
    CheckedOutParam(const CheckedOutParam&) = delete;
    CheckedOutParam& operator=(const CheckedOutParam&) = delete;

    PF_LayerDef* Layer() { return &mDef.u.ld; }

private:
    PF_InData* mInData;
    PF_ParamDef mDef{};
};

}  // namespace

// ---- sizes ---------------------------------------------------------------------------------

void TextureAtlas::CheckSize(const AESDK_OpenGL_EffectRenderData& renderData, int width, int height) {
    const std::int32_t max = renderData.mMaxTextureSize;
    // Only the upper bound is checked here; callers refuse sizes below 1 themselves.
    if (width > max || height > max) {
        throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to create texture of size " + Size(width, height) +
                                                            " which is bigger than maximum supported by GPU size of " +
                                                            Size(max, max));
    }
}

void TextureAtlas::CheckTextureArray(const AESDK_OpenGL_EffectRenderData& renderData, int width, int height,
                                     int depth) {
    CheckSize(renderData, width, height);
    if (width < 1 || height < 1 || depth < 1) {
        Refuse("Failed to create texture array of size " + Size(width, height) + "x" + std::to_string(depth));
    }
    if (depth > renderData.mMaxArrayTextureLayers) {
        Refuse("Failed to create texture array of " + std::to_string(depth) +
               " layers which is more than maximum supported by GPU of " +
               std::to_string(renderData.mMaxArrayTextureLayers) + " layers");
    }
}

TextureAtlas::AnimationGrid TextureAtlas::LayOutAnimation(const AESDK_OpenGL_EffectRenderData& renderData,
                                                          int frameWidth, int frameHeight, int frames) {
    if (frameWidth < 1 || frameHeight < 1) {
        Refuse("Failed to create texture atlas from a layer of size " + Size(frameWidth, frameHeight));
    }
    if (frames < 1) {
        Refuse("Failed to create texture atlas of " + std::to_string(frames) + " frames");
    }
    CheckSize(renderData, frameWidth, frameHeight);  // so at least one column and one row fit
    // Example: with a maximum of 8192 and 1920 x 1080 frames, 4 columns and 7 rows fit, 28 frames
    // per array layer.
    AnimationGrid grid{renderData.mMaxTextureSize / frameWidth, renderData.mMaxTextureSize / frameHeight, 0, 0};
    grid.perLayer = grid.columns * grid.rows;  // at most the largest texture's pixel count
    const std::int32_t full = frames / grid.perLayer;
    // 60 frames then give 2 full layers and a third for the 4 left over, depth 3.
    grid.depth = full + (frames % grid.perLayer != 0 ? 1 : 0);
    // Only an atlas that fits in one layer shrinks its grid to its frames: 10 frames in 4 columns
    // give 3 rows, and 3 frames give 3 columns and 1 row. Several layers keep the full grid,
    // matching the index math in InitFromLayerAnimation and GetFrameUVI.
    if (full == 0) {
        const std::int32_t q = frames / grid.columns;
        const std::int32_t r = frames % grid.columns;
        if (q != 0) {
            grid.rows = q + (r != 0 ? 1 : 0);
        } else {
            grid.columns = r;
            grid.rows = 1;
        }
    }
    // The shrunk grid is checked again at its final texture size, 7680 x 3240 for the 10-frame
    // example.
    CheckTextureArray(renderData, frameWidth * grid.columns, frameHeight * grid.rows, grid.depth);
    return grid;
}

// ---- the two fills -------------------------------------------------------------------------

void TextureAtlas::InitFromLayer(PF_InData* in_data, const AESDK_OpenGL_EffectRenderData& renderData,
                                 PF_LayerDef* layer, int columns, int rows, int frameCount) {
    if (columns < 1 || rows < 1) {
        Refuse("Failed to create texture atlas with a grid of " + Size(columns, rows));
    }
    CheckSize(renderData, layer->width, layer->height);
    if (layer->width < 1 || layer->height < 1) {
        Refuse("Failed to create texture atlas from a layer of size " + Size(layer->width, layer->height));
    }
    const long long cells = std::min<long long>(static_cast<long long>(columns) * rows, INT_MAX);
    const long long count = frameCount == 0 ? cells : frameCount;
    const PixelDataSuite pixels(in_data);

    mColumns = columns;
    mRows = rows;
    // A frameCount of 0 means every cell; others are clamped to 0..cells, so a 4 x 4 grid with
    // frameCount 20 holds 16, and one with -3 holds 0, which GetFrameUVI answers with an all-zero
    // rectangle.
    mFrameCount = static_cast<std::int32_t>(std::min(std::max(count, 0LL), cells));
    mTextureWidth = layer->width;
    mTextureHeight = layer->height;
    mTextureDepth = 1;
    CreateTextureArray(renderData);
    CopyLayerPixels(in_data, pixels, layer, 0, 0, 0);
}

void TextureAtlas::InitFromLayerAnimation(PF_InData* in_data, const AESDK_OpenGL_EffectRenderData& renderData,
                                          int paramIndex) {
    // Declared in this order, so the stream value goes first, then the stream, then the effect.
    AEGP::Effect effect(in_data);
    AEGP::Stream stream = effect.GetNewEffectStreamByIndex(paramIndex);
    AEGP::Layer effectLayer = effect.GetEffectLayer();
    const double effectOffset = Seconds(effectLayer.GetLayerOffset());

    // The source layer, and with it the frame count and start, come from the parameter's value at
    // layer time 0.
    const AEGP::StreamValue value = stream.GetNewStreamValue(AEGP_LTimeMode_LayerTime, A_Time{0, 1}, 1);
    AEGP::Comp comp = effectLayer.GetLayerParentComp();
    AEGP::Layer source = comp.GetLayerFromLayerID(value.GetVal()->layer_id);
    const double sourceOffset = Seconds(source.GetLayerOffset());
    const A_Time sourceDuration = source.GetLayerDuration(AEGP_LTimeMode_CompTime);

    const double frameDuration = static_cast<double>(in_data->time_step) / static_cast<double>(in_data->time_scale);
    const long long frames =
        std::min<long long>(FramesIn(sourceDuration, in_data->time_step, in_data->time_scale), INT_MAX);
    if (frames < 1) {
        Refuse("Failed to create texture atlas of " + std::to_string(frames) + " frames");
    }
    // Half a frame in, so every checkout falls inside its frame.
    const auto start = static_cast<A_long>((sourceOffset - effectOffset + frameDuration / 2.0) *
                                           static_cast<double>(in_data->time_scale));

    // Frame 0 gives the frame size, and with it the grid; nothing of the atlas changes before.
    std::int32_t width = 0;
    std::int32_t height = 0;
    AnimationGrid grid{};
    {
        // Start sits half a frame after the source layer begins, relative to the effect layer:
        // source at 2 s, effect at 0.5 s, time_step 100 and time_scale 3000 give (1.5 + 1/60) ×
        // 3000 = 4550. This block checks frame 0 back in before any later checkout, and a throw
        // from LayOutAnimation comes before any member changes.
        CheckedOutParam first(in_data, paramIndex, start);
        width = first.Layer()->width;
        height = first.Layer()->height;
        grid = LayOutAnimation(renderData, width, height, static_cast<int>(frames));
        mColumns = grid.columns;
        mRows = grid.rows;
        mFrameCount = static_cast<std::int32_t>(frames);
        mTextureWidth = width * grid.columns;
        mTextureHeight = height * grid.rows;
        mTextureDepth = grid.depth;
        CreateTextureArray(renderData);
        // Frame 0 goes to tile (0, 0) of array layer 0.
        CopyLayerPixels(in_data, PixelDataSuite(in_data), first.Layer(), 0, 0, 0);
    }
    for (std::int32_t i = 1; i < mFrameCount; ++i) {
        // The sum is formed in 64 bits before narrowing to A_long.
        const long long time = static_cast<long long>(start) + static_cast<long long>(i) * in_data->time_step;
        CheckedOutParam frame(in_data, paramIndex, static_cast<A_long>(time));
        // Frame i goes to array layer i / perLayer, at tile i % perLayer, filled row by row: with
        // 4 columns and 28 per layer, frame 33 lands on layer 1, column 1, row 1, at pixel (1920,
        // 1080).
        const std::int32_t rest = i % grid.perLayer;
        const std::int32_t column = rest % mColumns;
        const std::int32_t row = rest / mColumns;
        CopyLayerPixels(in_data, PixelDataSuite(in_data), frame.Layer(), column * width, row * height,
                        i / grid.perLayer);
    }
}

// ---- the texture ---------------------------------------------------------------------------

void TextureAtlas::CreateTextureArray(const AESDK_OpenGL_EffectRenderData& renderData) {
    CheckTextureArray(renderData, mTextureWidth, mTextureHeight, mTextureDepth);
    GLint nUnpackAlignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &nUnpackAlignment);
    // With pixels of 4, 8 or 16 bytes, an unpack alignment of 4 adds no padding after a row of
    // GL_UNPACK_ROW_LENGTH pixels, so the stride OpenGL reads equals row length times pixel size.
    Require(nUnpackAlignment == 4, "nUnpackAlignment == 4");

    // A texture from an earlier fill is deleted, so filling the atlas again replaces it.
    if (mTexture != 0) {
        glDeleteTextures(1, &mTexture);
        mTexture = 0;
    }
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, mTexture);
    // Immutable storage with one level, so the non-mipmap GL_LINEAR minification keeps the texture
    // complete.
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_RGBA32F, mTextureWidth, mTextureHeight, mTextureDepth);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, static_cast<GLint>(GL_CLAMP_TO_EDGE));
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, static_cast<GLint>(GL_CLAMP_TO_EDGE));
}

void TextureAtlas::CopyLayerPixels(PF_InData*, const PixelDataSuite& pixels, PF_LayerDef* layer, int xOffset,
                                   int yOffset, int zOffset) {
    const void* data = nullptr;
    GLenum type = GL_UNSIGNED_BYTE;
    A_long bytesPerPixel = 4;
    // Deep worlds are 16 bits per channel; otherwise an 8-bit request that returns null is taken
    // to mean a float world, whose request throws on failure.
    if ((layer->world_flags & PF_WorldFlag_DEEP) != 0) {
        data = pixels.GetPixelData16(layer, nullptr, PixelDataSuite::ThrowsOnError_Throw);
        type = GL_UNSIGNED_SHORT;
        bytesPerPixel = 8;
    } else {
        data = pixels.GetPixelData8(layer, nullptr, PixelDataSuite::ThrowsOnError_ReturnNull);
        if (data == nullptr) {
            data = pixels.GetPixelDataFloat(layer, nullptr, PixelDataSuite::ThrowsOnError_Throw);
            type = GL_FLOAT;
            bytesPerPixel = 16;
        }
    }
    Require(data != nullptr, "data != nullptr");
    Require(xOffset >= 0 && yOffset >= 0 && zOffset >= 0, "xOffset >= 0 && yOffset >= 0 && zOffset >= 0");
    // Example: a 1920-wide frame at xOffset 5760 fits a 7680-wide atlas exactly; a frame wider
    // than frame 0 fails here.
    Require(xOffset + layer->width <= mTextureWidth, "xOffset + layer->width <= mTextureWidth");
    Require(yOffset + layer->height <= mTextureHeight, "yOffset + layer->height <= mTextureHeight");
    Require(zOffset < mTextureDepth, "zOffset < mTextureDepth");

    // Rows can be longer than the width: an 8-bit world 1920 wide with rowbytes 7744 is read with
    // a row length of 1936 pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, layer->rowbytes / bytesPerPixel);  // left so afterwards
    // The mutex is a static member, so uploads from every user of it are serialized; it is held
    // only around the upload.
    std::lock_guard<std::mutex> lock(AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex);
    // Channels are stored in the host's order, so texel .r holds alpha.
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, xOffset, yOffset, zOffset, layer->width, layer->height, 1, GL_RGBA, type,
                    data);
}

TextureAtlas::FrameUVI TextureAtlas::GetFrameUVI(int frame) const {
    // An atlas never filled, or filled with no frames, answers with an all-zero rectangle.
    if (mColumns < 1 || mRows < 1 || mFrameCount < 1) {
        return FrameUVI{0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    const std::int64_t f = std::min<std::int64_t>(std::max(frame, 0), mFrameCount - 1);
    const std::int64_t perLayer = static_cast<std::int64_t>(mColumns) * mRows;
    const std::int64_t rest = f % perLayer;
    const auto column = static_cast<float>(rest % mColumns);
    const auto row = static_cast<float>(rest / mColumns);
    const auto columns = static_cast<float>(mColumns);
    const auto rows = static_cast<float>(mRows);
    const auto unit = [](float v) { return std::min(std::max(v, 0.0f), 1.0f); };
    // Example: in a 4 x 7 grid, frame 33 gives rest 5, column 1 and row 1, so u runs 0.25 to 0.5
    // and v 1/7 to 2/7, on layer 1.
    return FrameUVI{unit(column / columns), unit(row / rows), unit((column + 1.0f) / columns),
                    unit((row + 1.0f) / rows), static_cast<float>(f / perLayer)};
}

TextureAtlas::~TextureAtlas() {
    if (mTexture == 0) {
        return;
    }
    try {
        glDeleteTextures(1, &mTexture);
    } catch (...) {
        // A destructor lets nothing escape.
    }
}
