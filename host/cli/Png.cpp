// PNG in and out through libpng, values as the file holds them (no gamma or premultiplication).
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <cstdio>
#include <memory>

#include "Image.h"

namespace lumispan::cli {

namespace {

// Each return of ReadPng and WritePng closes the handle through this destructor, including the
// returns from the setjmp error branches; f stays null when fopen fails.
struct File {
    explicit File(const std::string& path, const char* mode) : f(std::fopen(path.c_str(), mode)) {}
    ~File() {
        if (f != nullptr) {
            std::fclose(f);
        }
    }
    std::FILE* f;
};

// PNG stores 16-bit samples big-endian. This probe tells whether the machine stores the low byte
// first, which decides whether png_set_swap is needed to turn samples into native uint16_t values.
bool LittleEndian() {
    const std::uint16_t probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 1;
}

}  // namespace

bool ReadPng(const std::string& path, Image* image, std::string* error) {
    File file(path, "rb");
    unsigned char signature[8] = {};
    // The signature is checked before any libpng set-up, so a missing, short or non-PNG file gets
    // its own message; png_set_sig_bytes later tells libpng those 8 bytes are already consumed.
    if (file.f == nullptr || std::fread(signature, 1, 8, file.f) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        *error = path + ": not a readable PNG file";
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // info stays null both when the read struct could not be made and when the info struct could
    // not, so this one check covers both allocations.
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = "out of memory reading " + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    std::vector<png_bytep> rows;
    // libpng reports a damaged stream by jumping back here from any later libpng call; the structs
    // are freed and the function fails with that message.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = path + ": damaged PNG file";
        return false;
    }
    png_init_io(png, file.f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // The depth is taken before any transform: depths below 16 become 8-bit output, and 16 stays
    // 16.
    const int bits = png_get_bit_depth(png, info) == 16 ? 16 : 8;
    png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
    png_set_gray_to_rgb(png);
    // The filler is only added where the expanded data has no alpha, and it is fully opaque for
    // the depth, so every pixel comes out as four samples.
    png_set_add_alpha(png, bits == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    if (bits == 16 && LittleEndian()) {
        png_set_swap(png);
    }
    // This applies the transforms to info, so the width and row size read below describe the
    // transformed rows rather than the file's.
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The row-size test confirms the transforms gave exactly four samples of bits/8 bytes per
    // pixel; for example, 640 pixels at 16 bits must give 5120 bytes. The 16384 limit bounds the
    // buffer and matches the render command's --size limit.
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || rowBytes != std::size_t{w} * 4 * (bits / 8)) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = path + ": unsupported PNG size or layout";
        return false;
    }
    bytes.resize(rowBytes * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) {
        // Row pointers index one contiguous buffer, so sample i of the image sits at byte i
        // (8-bit) or bytes 2i..2i+1 (16-bit).
        rows[y] = bytes.data() + y * rowBytes;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    image->width = static_cast<int>(w);
    image->height = static_cast<int>(h);
    image->bits = bits;
    image->rgba.resize(std::size_t{w} * h * 4);
    for (std::size_t i = 0; i < image->rgba.size(); ++i) {
        if (bits == 16) {
            std::uint16_t v;
            // memcpy avoids an unaligned read; the bytes are already in native order because of
            // the swap set above.
            std::memcpy(&v, bytes.data() + 2 * i, 2);
            image->rgba[i] = v;
        } else {
            image->rgba[i] = bytes[i];
        }
    }
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    File file(path, "wb");
    if (file.f == nullptr) {
        *error = path + ": can't be written";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        *error = "out of memory writing " + path;
        return false;
    }
    const std::size_t bytesPerValue = image.bits == 16 ? 2 : 1;
    // Samples are packed into bytes here, with 16-bit values copied in native order; libpng swaps
    // them back to big-endian on little-endian machines.
    std::vector<unsigned char> bytes(image.rgba.size() * bytesPerValue);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        if (image.bits == 16) {
            std::memcpy(bytes.data() + 2 * i, &image.rgba[i], 2);
        } else {
            // An 8-bit image holds values from 0 to 255, so this narrowing keeps them unchanged.
            bytes[i] = static_cast<unsigned char>(image.rgba[i]);
        }
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = path + ": writing failed";
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), image.bits,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The swap is requested after png_write_info and before any row is written, so it applies to
    // every row.
    if (image.bits == 16 && LittleEndian()) {
        png_set_swap(png);
    }
    // A row is width × 4 samples of 1 or 2 bytes; for example, 640 wide at 16 bits is 5120 bytes.
    const std::size_t rowBytes = std::size_t(image.width) * 4 * (image.bits == 16 ? 2 : 1);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, bytes.data() + std::size_t(y) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace lumispan::cli
