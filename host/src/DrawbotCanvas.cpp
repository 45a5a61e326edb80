// The canvas behind the Drawbot surface, rasterised by cairo: an ARGB32 image surface (cairo's
// premultiplied, native-endian pixels), read back as straight RGBA.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lumispan_host/Drawbot.h"

namespace lumispan::host {

namespace {

// Packs a straight colour into cairo's ARGB32 word, scaling each channel by alpha with rounding.
// For example, c=200 and a=128 give (200·128+127)/255 = 100.
std::uint32_t Premultiplied(const Rgba8& p) {
    const auto mul = [&](std::uint8_t c) { return static_cast<std::uint32_t>((c * p.a + 127) / 255); };
    return (static_cast<std::uint32_t>(p.a) << 24) | (mul(p.r) << 16) | (mul(p.g) << 8) | mul(p.b);
}

// Undoes Premultiplied with rounding. Zero alpha yields all zeros, and the cap at 255 keeps a
// channel larger than alpha from overflowing the byte. For example, c=128 and a=128 give
// (32640+64)/128 = 255.
Rgba8 Straight(std::uint32_t argb) {
    const std::uint8_t a = static_cast<std::uint8_t>(argb >> 24);
    const auto un = [&](std::uint32_t c) {
        return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    return Rgba8{un((argb >> 16) & 0xFF), un((argb >> 8) & 0xFF), un(argb & 0xFF), a};
}

void SetColor(cairo_t* cr, const DRAWBOT_ColorRGBA& c) { cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha); }

// Replaces the current cairo path with the given segments. Each kind must carry the values it
// reads: two for move and line, six for a Bézier, four (x, y, width, height) for a rectangle, and
// none for close.
void BuildPath(cairo_t* cr, const std::vector<DrawbotSegment>& path) {
    // Without this, a path left over from an earlier call would be drawn again.
    cairo_new_path(cr);
    for (const DrawbotSegment& s : path) {
        const std::vector<float>& v = s.values;
        switch (s.kind) {
            case DrawbotSegment::kMove:
                cairo_move_to(cr, v[0], v[1]);
                break;
            case DrawbotSegment::kLine:
                cairo_line_to(cr, v[0], v[1]);
                break;
            case DrawbotSegment::kBezier:
                cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]);
                break;
            case DrawbotSegment::kRect:
                cairo_rectangle(cr, v[0], v[1], v[2], v[3]);
                break;
            case DrawbotSegment::kClose:
                cairo_close_path(cr);
                break;
        }
    }
}

}  // namespace

// Owns the cairo surface and the context drawing into it; the context is destroyed before the
// surface it was created on.
struct DrawbotCanvas::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    ~Impl() {
        if (cr != nullptr) {
            cairo_destroy(cr);
        }
        if (surface != nullptr) {
            cairo_surface_destroy(surface);
        }
    }
    // Rows are addressed by cairo's stride, which may be larger than four bytes per pixel times
    // the width.
    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                static_cast<std::ptrdiff_t>(y) *
                                                    cairo_image_surface_get_stride(surface));
    }
};

// Sizes below one pixel are raised to 1, so Width and Height are always at least 1.
DrawbotCanvas::DrawbotCanvas(int width, int height, Rgba8 fill) : mImpl(std::make_unique<Impl>()) {
    mImpl->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    mImpl->cr = cairo_create(mImpl->surface);
    // cairo needs a flush before its pixels are written directly and mark_dirty afterwards, so
    // that its own drawing and the direct writes stay in step.
    cairo_surface_flush(mImpl->surface);
    const std::uint32_t value = Premultiplied(fill);
    for (int y = 0; y < Height(); ++y) {
        std::uint32_t* row = mImpl->Row(y);
        std::fill(row, row + Width(), value);
    }
    cairo_surface_mark_dirty(mImpl->surface);
}

DrawbotCanvas::~DrawbotCanvas() = default;

int DrawbotCanvas::Width() const { return cairo_image_surface_get_width(mImpl->surface); }
int DrawbotCanvas::Height() const { return cairo_image_surface_get_height(mImpl->surface); }

// Coordinates outside the canvas return a value-initialised Rgba8 instead of reading out of
// bounds.
Rgba8 DrawbotCanvas::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return Rgba8{};
    }
    // Flushes so that drawing still pending in cairo is present in the pixels read.
    cairo_surface_flush(mImpl->surface);
    return Straight(mImpl->Row(y)[x]);
}

bool DrawbotCanvas::WritePng(const std::string& path, std::string* error) const {
    cairo_surface_flush(mImpl->surface);
    const cairo_status_t status = cairo_surface_write_to_png(mImpl->surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

std::unique_ptr<DrawbotCanvas> DrawbotCanvas::ReadPng(const std::string& path, std::string* error) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns an error surface rather than null, and that surface still has to be
    // destroyed.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        *error = path + ": " + cairo_status_to_string(cairo_surface_status(png));
        cairo_surface_destroy(png);
        return nullptr;
    }
    // The canvas is made with the constructor's default fill, which the image then fully
    // overwrites.
    auto canvas =
        std::make_unique<DrawbotCanvas>(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    cairo_t* cr = canvas->mImpl->cr;
    cairo_save(cr);
    // SOURCE copies the PNG pixels, alpha included, instead of compositing them over the fill. The
    // save and restore keep this operator from affecting later drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(png);
    return canvas;
}

void DrawbotCanvas::Fill(const std::vector<DrawbotSegment>& path, const DRAWBOT_ColorRGBA& color,
                         DRAWBOT_FillType fillType) {
    cairo_t* cr = mImpl->cr;
    BuildPath(cr, path);
    // Only kDRAWBOT_FillType_EvenOdd selects the even-odd rule; every other value fills by
    // winding.
    cairo_set_fill_rule(cr, fillType == kDRAWBOT_FillType_EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    SetColor(cr, color);
    // cairo_fill and cairo_stroke consume the path, so each Fill or Stroke call rebuilds it with
    // BuildPath.
    cairo_fill(cr);
}

void DrawbotCanvas::Stroke(const std::vector<DrawbotSegment>& path, const DRAWBOT_ColorRGBA& color, float width) {
    cairo_t* cr = mImpl->cr;
    BuildPath(cr, path);
    cairo_set_line_width(cr, width);
    SetColor(cr, color);
    cairo_stroke(cr);
}

// Copies the straight-alpha image into a temporary premultiplied cairo surface and paints it at
// (x, y), scaled by alpha. image.pixels is read row by row with exactly width pixels per row.
void DrawbotCanvas::DrawImage(const DrawbotImage& image, float x, float y, float alpha) {
    cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    cairo_surface_flush(source);
    unsigned char* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int row = 0; row < image.height; ++row) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
        for (int col = 0; col < image.width; ++col) {
            out[col] = Premultiplied(image.pixels[static_cast<std::size_t>(row) * image.width + col]);
        }
    }
    cairo_surface_mark_dirty(source);
    cairo_t* cr = mImpl->cr;
    cairo_save(cr);
    cairo_set_source_surface(cr, source, x, y);
    // Nearest filtering keeps image pixels hard-edged at fractional origins instead of blending
    // neighbours.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(source);
}

}  // namespace lumispan::host
