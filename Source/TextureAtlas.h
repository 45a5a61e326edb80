// The frames of a layer packed into one OpenGL 2D array texture: a grid of equally sized frames
// on each array layer, as many array layers as the frames need, and the texture rectangle and
// array layer of any frame. Filled either from one layer image that already holds the grid
// (InitFromLayer) or from every frame of the layer a layer parameter of the effect points to
// (InitFromLayerAnimation). The macOS build carries it; the Windows build does not.
//
// Every call that touches OpenGL expects the render data's context to be current. The array
// texture stays bound to GL_TEXTURE_2D_ARRAY from CreateTextureArray on, and CopyLayerPixels
// writes into whatever is bound there.
//
// Refusals (Exception 512 with a message, before anything of the atlas changes): a frame larger
// than the largest texture (CheckSize), a grid with no columns or no rows, a layer or frame of no
// size, an animation of no frames, and more array layers than the context has.
#pragma once

#include <glbinding/gl/types.h>

#include <cstdint>

#include "AE_Effect.h"
#include "GL_base.h"
#include "PixelDataSuite.h"

class TextureAtlas {
public:
    // A frame's rectangle in texture coordinates, each in [0, 1], and its array layer.
    struct FrameUVI {
        float uMin;
        float vMin;
        float uMax;
        float vMax;
        float layer;
    };

    // How an animation of `frames` frames of one size lies in the array texture: as many columns
    // and rows as fit in the largest texture, as many array layers as needed; when all fit on one
    // layer the grid shrinks to them (full rows of `columns`, or one row). Frame i lies on layer
    // i / perLayer. Refusals as the fills make them.
    struct AnimationGrid {
        std::int32_t columns;
        std::int32_t rows;
        std::int32_t depth;
        std::int32_t perLayer;
    };
    static AnimationGrid LayOutAnimation(const AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData, int frameWidth,
                                         int frameHeight, int frames);

    TextureAtlas() = default;
    // Deletes the array texture; never throws.
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // One array layer from a layer that already holds a grid of columns x rows frames; frameCount
    // 0 means every cell, and is held to [0, columns x rows]. A texture of an earlier fill is
    // deleted.
    void InitFromLayer(PF_InData* in_data, const AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData,
                       PF_LayerDef* layer, int columns, int rows, int frameCount);
    // Every frame, at the effect's frame rate, of the layer the layer parameter `paramIndex` points
    // to, checked out one at a time (and each checked back in). A checkout error is thrown as
    // Exception with the host's code; frames copied by then stay in the texture.
    void InitFromLayerAnimation(PF_InData* in_data, const AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData,
                                int paramIndex);

    // Checks the size and creates the array texture for the current members, deleting any
    // texture held before; the new one stays bound.
    void CreateTextureArray(const AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData);
    // Copies one layer image into the bound array texture at the offsets, under the GL mutex.
    void CopyLayerPixels(PF_InData* in_data, const PixelDataSuite& pixels, PF_LayerDef* layer, int xOffset, int yOffset,
                         int zOffset);
    // Exception 512 when either side is larger than the context's largest texture.
    static void CheckSize(const AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData, int width, int height);

    // The frame's rectangle and layer, the frame held to the frames there are. An atlas with no
    // frames or no grid gives the empty rectangle at (0, 0) on layer 0.
    FrameUVI GetFrameUVI(int frame) const;

    std::int32_t Columns() const { return mColumns; }
    std::int32_t Rows() const { return mRows; }
    std::int32_t FrameCount() const { return mFrameCount; }
    std::int32_t TextureWidth() const { return mTextureWidth; }
    std::int32_t TextureHeight() const { return mTextureHeight; }
    std::int32_t TextureDepth() const { return mTextureDepth; }
    gl::GLuint Texture() const { return mTexture; }

private:
    // Everything CreateTextureArray refuses, for a texture of that size.
    static void CheckTextureArray(const AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData, int width, int height,
                                  int depth);

    std::int32_t mColumns = 0;
    std::int32_t mRows = 0;
    std::int32_t mFrameCount = 0;
    std::int32_t mTextureWidth = 0;
    std::int32_t mTextureHeight = 0;
    std::int32_t mTextureDepth = 0;
    gl::GLuint mTexture = 0;
};
