// Text made of cells: cells are separated by a tab, a carriage return ends a line and is never
// part of a cell. A reading index into the text carries the position from one call to the next.
//
// Every failure is returned as one of the codes below; nothing throws. The text is outside data:
// no call reads past its terminating NUL, whether the index stands within the text, on its NUL or
// one past it (where a cell that closed on the NUL leaves it), and no call writes more than
// AEFX_CELL_SIZE bytes into a cell buffer. An index further out is the caller's fault: finding that
// out would take a walk over the text on every call.
#pragma once

#include "AE_Effect.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A cell holds at most 256 characters; a buffer that receives one needs room for its NUL too. */
#define AEFX_CELL_SIZE 257

enum {
    AEFX_ParseError_EXPECTING_MORE_DATA = 0xFEBE00, /* the index stands on a CR or past the text */
    AEFX_ParseError_APPEND_ERROR = 0xFEBE01,        /* appending would exceed the given size */
    AEFX_ParseError_EXPECTING_A_NUMBER = 0xFEBE02,  /* a number cell starts with neither digit, '.' nor '-' */
    AEFX_ParseError_MATCH_ERROR = 0xFEBE03          /* the cell differs and no match flag was asked for */
};

/* Appends srcAC to the string of exactly *current_indexPL characters in destAC, which holds
   dest_size + 1 bytes (a result of dest_size characters is accepted, its NUL at destAC[dest_size]).
   On success *current_indexPL becomes the new length; with no room nothing changes. */
A_u_long AEFX_AppendText(const A_char* srcAC, A_u_long dest_size, A_char* destAC, A_u_long* current_indexPL);

/* Reads the cell at *current_indexPL into bufAC (AEFX_CELL_SIZE bytes), without leading white space
   and trailing spaces. A closing tab or NUL is consumed, a closing CR is left unread; a cell longer
   than 256 characters gives its first 256 and the index stops right after them. in_data and def are
   not read. */
A_u_long AEFX_ParseCell(PF_InData* in_data, PF_ParamDef* def, const A_char* startcharPC, A_u_long* current_indexPL,
                        A_char* bufAC);

/* Reads a number cell with strtod (its longest valid prefix). */
A_u_long AEFX_ParseFpLong(PF_InData* in_data, PF_ParamDef* def, const A_char* startcharPC, A_u_long* current_indexPL,
                          A_FpLong* dPF);

/* Reads a cell and compares it byte for byte with strPC; a different cell stays unread. Without
   matchPB0 a different cell is an error; with it, *matchPB0 receives the result. */
A_u_long AEFX_MatchCell(PF_InData* in_data, PF_ParamDef* def, const A_char* strPC, const A_char* startcharPC,
                        A_u_long* current_indexPL, A_Boolean* matchPB0);

#ifdef __cplusplus
}
#endif
