#include "AEFX_ArbParseHelper.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const std::size_t kMaxCellChars = AEFX_CELL_SIZE - 1;

// True when `index` stands one past the text's NUL, where a cell that closed on the NUL leaves it:
// reading there would leave the text. Only the character before the index is looked at, so that a
// whole parse stays linear in the text; any other index is within the text.
bool IsPastText(const A_char* text, A_u_long index) { return index > 0 && text[index - 1] == '\0'; }

// The C library's white space, without its dependence on the locale and on the sign of char.
bool IsWhiteSpace(A_char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool StartsANumber(A_char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

}  // namespace

extern "C" A_u_long AEFX_AppendText(const A_char* srcAC, A_u_long dest_size, A_char* destAC,
                                    A_u_long* current_indexPL) {
    // Summed wide: a sum that wrapped around 32 bits would pass the size check.
    const std::uint64_t newLength = static_cast<std::uint64_t>(std::strlen(srcAC)) + *current_indexPL;
    if (newLength > dest_size) {
        return AEFX_ParseError_APPEND_ERROR;
    }
    destAC[*current_indexPL] = '\0';
    std::strcat(destAC, srcAC);
    *current_indexPL = static_cast<A_u_long>(newLength);
    return A_Err_NONE;
}

extern "C" A_u_long AEFX_ParseCell(PF_InData*, PF_ParamDef*, const A_char* startcharPC, A_u_long* current_indexPL,
                                   A_char* bufAC) {
    A_u_long index = *current_indexPL;
    if (IsPastText(startcharPC, index) || startcharPC[index] == '\r' || startcharPC[index] == '\0') {
        return AEFX_ParseError_EXPECTING_MORE_DATA;
    }

    A_char cell[AEFX_CELL_SIZE];
    std::size_t stored = 0;
    while (stored < kMaxCellChars) {
        const A_char c = startcharPC[index++];
        if (c == '\0' || c == '\t') {
            break;
        }
        if (c == '\r') {
            --index;  // the line's end stays unread
            break;
        }
        cell[stored++] = c;
    }
    cell[stored] = '\0';
    *current_indexPL = index;

    std::size_t start = 0;
    while (start < stored && IsWhiteSpace(cell[start])) {
        ++start;
    }
    std::size_t length = stored - start;
    std::memcpy(bufAC, cell + start, length + 1);
    while (length > 0 && bufAC[length - 1] == ' ') {
        bufAC[--length] = '\0';
    }
    return A_Err_NONE;
}

extern "C" A_u_long AEFX_ParseFpLong(PF_InData* in_data, PF_ParamDef* def, const A_char* startcharPC,
                                     A_u_long* current_indexPL, A_FpLong* dPF) {
    A_char cell[AEFX_CELL_SIZE];
    const A_u_long err = AEFX_ParseCell(in_data, def, startcharPC, current_indexPL, cell);
    if (err != A_Err_NONE) {
        return err;
    }
    if (!StartsANumber(cell[0])) {
        return AEFX_ParseError_EXPECTING_A_NUMBER;
    }
    errno = 0;
    *dPF = std::strtod(cell, nullptr);
    return A_Err_NONE;
}

extern "C" A_u_long AEFX_MatchCell(PF_InData* in_data, PF_ParamDef* def, const A_char* strPC, const A_char* startcharPC,
                                   A_u_long* current_indexPL, A_Boolean* matchPB0) {
    const A_u_long start = *current_indexPL;
    bool match = false;
    A_u_long err = A_Err_NONE;
    if (!IsPastText(startcharPC, start) && startcharPC[start] == '\r') {
        err = AEFX_ParseError_EXPECTING_MORE_DATA;
    } else {
        A_char cell[AEFX_CELL_SIZE];
        err = AEFX_ParseCell(in_data, def, startcharPC, current_indexPL, cell);
        if (err == A_Err_NONE) {
            match = std::strcmp(cell, strPC) == 0;
            if (!match) {
                *current_indexPL = start;
            }
        }
    }
    if (err == A_Err_NONE && !match && matchPB0 == nullptr) {
        err = AEFX_ParseError_MATCH_ERROR;
    }
    if (matchPB0 != nullptr) {
        *matchPB0 = match;
    }
    return err;
}
