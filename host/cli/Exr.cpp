// Float RGBA EXR files through OpenEXR.
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>

#include <exception>

#include "Image.h"

namespace lumispan::cli {

bool WriteExr(const std::string& path, const FloatImage& image, std::string* error) {
    try {
        Imf::Header header(image.width, image.height);
        const char* names[4] = {"R", "G", "B", "A"};
        for (const char* name : names) {
            header.channels().insert(name, Imf::Channel(Imf::FLOAT));
        }
        Imf::OutputFile file(path.c_str(), header);
        Imf::FrameBuffer frame;
        // Each pixel holds four interleaved floats in R, G, B, A order, so each channel's slice
        // starts at offset c in the first pixel and steps 16 bytes per pixel and width × 16 bytes
        // per row; for example, a width of 640 gives a row stride of 10240 bytes.
        const std::size_t pixel = 4 * sizeof(float);
        for (int c = 0; c < 4; ++c) {
            char* base = reinterpret_cast<char*>(const_cast<float*>(image.rgba.data() + c));
            frame.insert(names[c], Imf::Slice(Imf::FLOAT, base, pixel, pixel * std::size_t(image.width)));
        }
        file.setFrameBuffer(frame);
        // writePixels takes a row count, so passing image.height sends the whole frame buffer in
        // one call.
        file.writePixels(image.height);
        return true;
    } catch (const std::exception& e) {
        *error = path + ": " + e.what();
        return false;
    }
}

}  // namespace lumispan::cli
