// Outside text through the text-cell functions. The first input byte steers the walk; the rest,
// up to its first NUL, is copied into a buffer that ends right at its NUL, so a read past the text
// or a write past a cell or append buffer lands outside an allocation.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AEFX_ArbParseHelper.h"

namespace {

const A_u_long kAppendSize = 64;  // the joined cells' text holds 64 characters and its NUL

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    const auto* body = reinterpret_cast<const A_char*>(data + 1);
    const std::size_t length = strnlen(body, size - 1);
    std::vector<A_char> text(body, body + length);
    text.push_back('\0');

    // Usually from the start; with the top bit, from the text's NUL or from one past it, where a
    // cell that closed on the NUL leaves the index.
    A_u_long index = (mode & 0x80) != 0 ? static_cast<A_u_long>(length + (mode & 0x01)) : 0;

    std::vector<A_char> cell(AEFX_CELL_SIZE, '\0');
    std::vector<A_char> joined(kAppendSize + 1, '\0');
    A_u_long joinedIndex = 0;

    for (unsigned step = 0; step < 4 * (length + 2); ++step) {
        A_u_long err = A_Err_NONE;
        switch ((mode + step) % 3) {
            case 0:
                err = AEFX_ParseCell(nullptr, nullptr, text.data(), &index, cell.data());
                if (err == A_Err_NONE) {
                    AEFX_AppendText(cell.data(), kAppendSize, joined.data(), &joinedIndex);
                    AEFX_AppendText("\t", kAppendSize, joined.data(), &joinedIndex);
                }
                break;
            case 1: {
                A_FpLong value = 0;
                err = AEFX_ParseFpLong(nullptr, nullptr, text.data(), &index, &value);
                break;
            }
            default: {
                // The last cell read as the expected string, so that matches happen too.
                A_Boolean match = 0;
                err = AEFX_MatchCell(nullptr, nullptr, cell.data(), text.data(), &index,
                                     (step & 4) != 0 ? &match : nullptr);
                break;
            }
        }
        if (err == AEFX_ParseError_EXPECTING_MORE_DATA) {
            // A line end is stepped over, as a reader of lines does; the text's end stops the walk.
            if (index < length && text[index] == '\r') {
                ++index;
                continue;
            }
            break;
        }
    }

    // The whole text appended at an index the input chooses, into a buffer of exactly size + 1.
    const A_u_long appendSize = mode & 0x3F;
    std::vector<A_char> dest(appendSize + 1, '\0');
    A_u_long destIndex = (mode & 0x40) != 0 ? 0xFFFFFFFFu - (mode & 0x07) : (mode >> 3) & 0x07;
    if (destIndex <= appendSize) {
        std::memset(dest.data(), 'a', destIndex);  // a string of exactly destIndex characters
    }
    AEFX_AppendText(text.data(), appendSize, dest.data(), &destIndex);
    return 0;
}
