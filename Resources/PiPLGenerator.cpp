// Writes the PiPL bytes of Source/PiPL.cpp to a file for the resource compiler. Built with the
// build machine's own compiler, also when the module itself is cross-compiled.
#include <cstdio>
#include <vector>

#include "PiPL.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> bytes = BuildPiPL();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "%s: write failed\n", argv[1]);
        return 1;
    }
    return 0;
}
