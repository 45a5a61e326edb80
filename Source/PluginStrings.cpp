#include "PluginStrings.h"

#include <cassert>

#include "PluginInfo.h"

TableString g_strs[StrID_NUMTYPES] = {
    {StrID_NONE, ""},
    {StrID_Description, LUMISPAN_NOTICE},
    {StrID_Dependencies_All, "All Dependencies requested."},
    {StrID_Dependencies_Missing, "Missing Dependencies requested."},
    {StrID_Err_LoadSuite, "Error loading suite."},
    {StrID_Err_FreeSuite, "Error releasing suite."},
};

extern "C" const char* GetStringPtr(int strNum) {
    // On the first call, builds with assertions check that every entry sits at its own index.
    static bool check = false;
    if (!check) {
        for (unsigned long i = 0; i < StrID_NUMTYPES; ++i) {
            assert(g_strs[i].index == i);
        }
        check = true;
    }
    assert(strNum >= 0 && strNum < StrID_NUMTYPES);
    return g_strs[strNum].str;
}
