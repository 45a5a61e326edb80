// Basic scalar and record types shared by every part of the host API.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef char A_char;
typedef unsigned char A_u_char;
typedef uint8_t A_Boolean;
typedef int64_t A_longlong;
typedef uint64_t A_u_longlong;
typedef intptr_t A_intptr_t;
typedef double A_FpLong;
typedef float A_FpShort;
typedef A_long A_Err;

#define A_Err_NONE 0

/* A time value is value / scale seconds. */
typedef struct A_Time {
    A_long value;
    A_u_long scale;
} A_Time;

/* Four rows of four doubles; the host's transforms act on row vectors. */
typedef struct A_Matrix4 {
    A_FpLong mat[4][4];
} A_Matrix4;

#ifdef __cplusplus
}
#endif
