// The images the render command reads and writes: RGBA rows, 8- or 16-bit, as a PNG holds them;
// and float RGBA for EXR.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumispan::cli {

struct Image {
    int width = 0;
    int height = 0;
    int bits = 8;                     // 8 or 16 per channel
    std::vector<std::uint16_t> rgba;  // width * height * 4 values, 0..255 or 0..65535
};

struct FloatImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
};

// False, with a one-line reason in *error, when the file can't be read or written. Reading gives
// 8- or 16-bit RGBA (RGB gets opaque alpha, grey becomes RGB, a palette is expanded).
bool ReadPng(const std::string& path, Image* image, std::string* error);
bool WritePng(const std::string& path, const Image& image, std::string* error);
// Full float R, G, B, A channels (OpenEXR, ZIP compression).
bool WriteExr(const std::string& path, const FloatImage& image, std::string* error);

}  // namespace lumispan::cli
