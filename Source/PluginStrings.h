// The effect's string table.
#pragma once

#include "AE_Effect.h"

enum {
    StrID_NONE = 0,
    StrID_Description,  // the maker's notice, shown in the About text
    StrID_Dependencies_All,
    StrID_Dependencies_Missing,
    StrID_Err_LoadSuite,
    StrID_Err_FreeSuite,
    StrID_NUMTYPES
};

struct TableString {
    unsigned long index;
    A_char str[256];
};

extern TableString g_strs[StrID_NUMTYPES];

#ifdef __cplusplus
extern "C" {
#endif

// The text of entry `strNum`.
const char* GetStringPtr(int strNum);

#ifdef __cplusplus
}
#endif
