// The PiPL resource of the Windows module, byte for byte, written out by hand from the resource's
// layout: little-endian integers, four-character codes as 32-bit values (so 'kind' reads d n i k).
#pragma once

#include <cstddef>
#include <vector>

inline const std::vector<unsigned char>& ExpectedPiPL() {
    static const std::vector<unsigned char> bytes = {
        // header: reserved 1, PiPL version 0, 12 records
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,
        // @10 'kind', length 4: 'eFKT'
        'M', 'I', 'B', '8', 'd', 'n', 'i', 'k', 0, 0, 0, 0, 4, 0, 0, 0, 'T', 'K', 'F', 'e',
        // @30 'name', length 12: 8 "Lumispan", 3 zero bytes
        'M', 'I', 'B', '8', 'e', 'm', 'a', 'n', 0, 0, 0, 0, 12, 0, 0, 0,
        8, 'L', 'u', 'm', 'i', 's', 'p', 'a', 'n', 0, 0, 0,
        // @58 'catg', length 8: 6 "Orvane", 1 zero byte
        'M', 'I', 'B', '8', 'g', 't', 'a', 'c', 0, 0, 0, 0, 8, 0, 0, 0,
        6, 'O', 'r', 'v', 'a', 'n', 'e', 0,
        // @82 '8664', length 12: "EffectMain" and its zero, 1 zero byte
        'M', 'I', 'B', '8', '4', '6', '6', '8', 0, 0, 0, 0, 12, 0, 0, 0,
        'E', 'f', 'f', 'e', 'c', 't', 'M', 'a', 'i', 'n', 0, 0,
        // @110 'ePVR', length 4: 2, 0
        'M', 'I', 'B', '8', 'R', 'V', 'P', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0,
        // @130 'eSVR', length 4: 13, 27
        'M', 'I', 'B', '8', 'R', 'V', 'S', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 13, 0, 27, 0,
        // @150 'eVER', length 4: 0x00080600
        'M', 'I', 'B', '8', 'R', 'E', 'V', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x06, 0x08, 0x00,
        // @170 'eINF', length 2: 0, then two zero bytes the length leaves out
        'M', 'I', 'B', '8', 'F', 'N', 'I', 'e', 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
        // @190 'eGLO', length 4: 0x02008450
        'M', 'I', 'B', '8', 'O', 'L', 'G', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x50, 0x84, 0x00, 0x02,
        // @210 'eGL2', length 4: 0x08801406
        'M', 'I', 'B', '8', '2', 'L', 'G', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x06, 0x14, 0x80, 0x08,
        // @230 'eMNA', length 16: 15 "Orvane Lumispan"
        'M', 'I', 'B', '8', 'A', 'N', 'M', 'e', 0, 0, 0, 0, 16, 0, 0, 0,
        15, 'O', 'r', 'v', 'a', 'n', 'e', ' ', 'L', 'u', 'm', 'i', 's', 'p', 'a', 'n',
        // @262 'aeFL', length 4: 8
        'M', 'I', 'B', '8', 'L', 'F', 'e', 'a', 0, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0,
    };
    return bytes;
}

// The offset of the first byte where `actual` differs from `expected` (or where one of them
// ends), -1 when they are equal.
inline long FirstDifference(const std::vector<unsigned char>& actual, const std::vector<unsigned char>& expected) {
    const std::size_t n = actual.size() < expected.size() ? actual.size() : expected.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] != expected[i]) {
            return static_cast<long>(i);
        }
    }
    return actual.size() == expected.size() ? -1 : static_cast<long>(n);
}
