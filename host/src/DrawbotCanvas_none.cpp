// The canvas of a build without cairo (the Windows cross-build): it keeps its pixels and draws
// images into them, but fills and strokes no paths and reads and writes no PNG files. The Drawbot
// calls, their log and the object counts are the same as in the other builds.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "lumispan_host/Drawbot.h"

namespace lumispan::host {

struct DrawbotCanvas::Impl {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;
};

DrawbotCanvas::DrawbotCanvas(int width, int height, Rgba8 fill) : mImpl(std::make_unique<Impl>()) {
    mImpl->width = std::max(width, 1);
    mImpl->height = std::max(height, 1);
    mImpl->pixels.assign(static_cast<std::size_t>(mImpl->width) * mImpl->height, fill);
}

DrawbotCanvas::~DrawbotCanvas() = default;

int DrawbotCanvas::Width() const { return mImpl->width; }
int DrawbotCanvas::Height() const { return mImpl->height; }

Rgba8 DrawbotCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return Rgba8{};
    }
    return mImpl->pixels[static_cast<std::size_t>(y) * mImpl->width + x];
}

bool DrawbotCanvas::WritePng(const std::string& path, std::string* error) const {
    *error = path + ": this build of the host writes no PNG files (no cairo)";
    return false;
}

std::unique_ptr<DrawbotCanvas> DrawbotCanvas::ReadPng(const std::string& path, std::string* error) {
    *error = path + ": this build of the host reads no PNG files (no cairo)";
    return nullptr;
}

void DrawbotCanvas::Fill(const std::vector<DrawbotSegment>&, const DRAWBOT_ColorRGBA&, DRAWBOT_FillType) {}

void DrawbotCanvas::Stroke(const std::vector<DrawbotSegment>&, const DRAWBOT_ColorRGBA&, float) {}

// Opaque images at whole-pixel origins, as the controls draw them; alpha is not blended.
void DrawbotCanvas::DrawImage(const DrawbotImage& image, float x, float y, float) {
    const int left = static_cast<int>(x), top = static_cast<int>(y);
    for (int row = 0; row < image.height; ++row) {
        for (int col = 0; col < image.width; ++col) {
            const int px = left + col, py = top + row;
            if (px >= 0 && py >= 0 && px < Width() && py < Height()) {
                mImpl->pixels[static_cast<std::size_t>(py) * mImpl->width + px] =
                    image.pixels[static_cast<std::size_t>(row) * image.width + col];
            }
        }
    }
}

}  // namespace lumispan::host
