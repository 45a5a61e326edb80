/*
 * Checks the plug-in's string table: each entry's index equals its position, GetStringPtr gives
 * that entry's own pointer, the fixed texts match, and the description notice carries a year and a
 * maker's name in at most 255 characters.
 */
#include "PluginStrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PluginStrings, SixEntriesEachAtItsOwnIndex) {
    // A nullptr marks an entry whose text is not compared here; only its index and pointer are
    // checked.
    const char* const texts[] = {"", nullptr, "All Dependencies requested.", "Missing Dependencies requested.",
                                 "Error loading suite.", "Error releasing suite."};
    ASSERT_EQ(std::size(g_strs), std::size(texts));
    for (int i = 0; i < StrID_NUMTYPES; ++i) {
        EXPECT_EQ(g_strs[i].index, static_cast<unsigned long>(i));
        EXPECT_EQ(GetStringPtr(i), g_strs[i].str);
        if (texts[i] != nullptr) {
            EXPECT_STREQ(GetStringPtr(i), texts[i]) << i;
        }
    }
}

TEST(PluginStrings, NoticeNamesTheYearAndTheMaker) {
    const char* notice = GetStringPtr(StrID_Description);
    EXPECT_NE(std::strstr(notice, "2026"), nullptr) << notice;
    EXPECT_NE(std::strstr(notice, "Orvane"), nullptr) << notice;
    EXPECT_LE(std::strlen(notice), 255u);
}

}  // namespace
