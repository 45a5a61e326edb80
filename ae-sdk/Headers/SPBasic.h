// The PICA basic suite: every other suite is acquired through it by name and version.
#pragma once

#include "A.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t SPErr;
#define kSPNoError 0
#define kSPSuiteNotFoundError ((SPErr)0x53216e66) /* 'S!nf' */

typedef struct SPBasicSuite {
    SPErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    SPErr (*ReleaseSuite)(const char* name, int32_t version);
    int32_t (*IsEqual)(const char* token1, const char* token2);
    SPErr (*AllocateBlock)(size_t size, void** block);
    SPErr (*FreeBlock)(void* block);
    SPErr (*ReallocateBlock)(void* block, size_t newSize, void** newblock);
    SPErr (*Undefined)(void);
} SPBasicSuite;

#define kSPBasicSuite "SP Basic Suite"
#define kSPBasicSuiteVersion 4

#ifdef __cplusplus
}
#endif
