/*
 * Tests the helpers that walk tab-separated text. AEFX_AppendText copies into a buffer of fixed
 * size and advances an index. AEFX_ParseCell reads one trimmed cell, AEFX_ParseFpLong reads a cell
 * as a double, and AEFX_MatchCell compares the next cell with an expected word. Each table row
 * gives the input and its start index, then the code returned, what was written and where the
 * index ends.
 */
#include "AEFX_ArbParseHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Zero is success. The other four are the helpers' own error codes.
const A_u_long kNone = 0;
const A_u_long kMoreData = AEFX_ParseError_EXPECTING_MORE_DATA;
const A_u_long kAppend = AEFX_ParseError_APPEND_ERROR;
const A_u_long kNumber = AEFX_ParseError_EXPECTING_A_NUMBER;
const A_u_long kMatch = AEFX_ParseError_MATCH_ERROR;

// The text on the heap with nothing after its NUL, so that a read past it is caught by ASan.
std::vector<A_char> Text(const std::string& s) { return std::vector<A_char>(s.c_str(), s.c_str() + s.size() + 1); }

// Pins the four codes to fixed, consecutive values.
TEST(TextCellsTest, ErrorCodes) {
    EXPECT_EQ(kMoreData, 0xFEBE00u);
    EXPECT_EQ(kAppend, 0xFEBE01u);
    EXPECT_EQ(kNumber, 0xFEBE02u);
    EXPECT_EQ(kMatch, 0xFEBE03u);
}

TEST(TextCellsTest, AppendText) {
    // Size counts characters without the NUL. Copying "abc" works at size 3 and fails at size 2.
    // Appending "cde" after "ab" needs 5, over the 4 allowed, so the destination and index stay as
    // they were. In the last row the index plus 3 wraps to 1, and the call must still refuse it.
    struct Row {
        std::string before;  // the destination's string; the index starts at its length
        A_u_long index;
        std::string src;
        A_u_long size;
        A_u_long code;
        std::string after;
        A_u_long indexAfter;
    };
    const Row rows[] = {
        {"", 0, "abc", 3, kNone, "abc", 3},
        {"", 0, "abc", 2, kAppend, "", 0},
        {"ab", 2, "cd", 8, kNone, "abcd", 4},
        {"ab", 2, "", 2, kNone, "ab", 2},
        {"ab", 2, "cde", 4, kAppend, "ab", 2},
        // an index so large that the new length would wrap around 32 bits
        {"", 0xFFFFFFFEu, "abc", 8, kAppend, "", 0xFFFFFFFEu},
    };
    for (const Row& row : rows) {
        // The call may use size + 1 bytes, and the last byte must stay '#', which shows nothing
        // was written past them.
        std::vector<A_char> dest(row.size + 2, '#');  // size + 1 bytes and a guard byte
        std::memcpy(dest.data(), row.before.c_str(), row.before.size() + 1);
        A_u_long index = row.index;
        EXPECT_EQ(AEFX_AppendText(row.src.c_str(), row.size, dest.data(), &index), row.code) << row.src;
        EXPECT_STREQ(dest.data(), row.after.c_str()) << row.src;
        EXPECT_EQ(index, row.indexAfter) << row.src;
        EXPECT_EQ(dest.back(), '#') << row.src;
    }
}

// Whitespace around a cell, including \v, \f and \n, is trimmed, but inner spaces are kept. A tab
// is stepped over, so "  12.5  \tnext" leaves the index at 9, on 'n'. A \r ends a cell without
// being stepped over, and a cell that starts at \r or at the NUL gives kMoreData. A 300-character
// cell yields its first 256 characters and leaves the index at 256, not at the end.
TEST(TextCellsTest, ParseCell) {
    struct Row {
        std::string text;
        A_u_long index;
        A_u_long code;
        std::string cell;  // "untouched" when the buffer must keep its old contents
        A_u_long indexAfter;
    };
    const std::string longCell(300, 'x');
    const Row rows[] = {
        {"  12.5  \tnext", 0, kNone, "12.5", 9},
        {"  12.5  \tnext", 9, kNone, "next", 14},
        {"a\r", 0, kNone, "a", 1},
        {"a\r", 1, kMoreData, "untouched", 1},
        {"\v\f\n x y  \r", 0, kNone, "x y", 9},
        {"\tb", 0, kNone, "", 1},
        {"   \tb", 0, kNone, "", 4},
        {longCell, 0, kNone, std::string(256, 'x'), 256},
        {"", 0, kMoreData, "untouched", 0},
        // a cell closed by the NUL leaves the index past it; the text is not read beyond
        {"last", 0, kNone, "last", 5},
        {"last", 5, kMoreData, "untouched", 5},
    };
    for (const Row& row : rows) {
        std::vector<A_char> text = Text(row.text);
        A_char buf[AEFX_CELL_SIZE];
        // The marker shows which rows must leave the buffer alone.
        std::strcpy(buf, "untouched");
        A_u_long index = row.index;
        EXPECT_EQ(AEFX_ParseCell(nullptr, nullptr, text.data(), &index, buf), row.code)
            << row.text << " @" << row.index;
        EXPECT_EQ(std::string(buf), row.cell) << row.text << " @" << row.index;
        EXPECT_EQ(index, row.indexAfter) << row.text << " @" << row.index;
    }
}

TEST(TextCellsTest, ParseFpLong) {
    // The leading number of a cell is taken and anything after it ignored: "-0.5x" gives -0.5,
    // with the index past the tab at 6. A leading '+', a word or an empty cell gives kNumber, but
    // the cell is still stepped over ("+1" leaves the index at 3, past the NUL). Only \r or the
    // end gives kMoreData with the index left at 0.
    struct Row {
        std::string text;
        A_u_long code;
        A_FpLong value;  // 99 when the double must not be written
        A_u_long indexAfter;
    };
    const Row rows[] = {
        {"-0.5x\t1", kNone, -0.5, 6},
        {"  .25", kNone, 0.25, 6},
        {"7e2\r", kNone, 700, 3},
        {"+1", kNumber, 99, 3},
        {"abc\t2", kNumber, 99, 4},
        {"\t2", kNumber, 99, 1},
        {"\r", kMoreData, 99, 0},
        {"", kMoreData, 99, 0},
    };
    for (const Row& row : rows) {
        std::vector<A_char> text = Text(row.text);
        A_u_long index = 0;
        // Any failure must leave the seeded 99.
        A_FpLong value = 99;
        EXPECT_EQ(AEFX_ParseFpLong(nullptr, nullptr, text.data(), &index, &value), row.code) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
        EXPECT_EQ(index, row.indexAfter) << row.text;
    }
}

TEST(TextCellsTest, MatchCell) {
    enum Flag { kNoFlag, kWithFlag };
    // Without a flag pointer, a mismatch is the error kMatch. With one, the mismatch returns
    // success and sets the flag to 0. Either way the index stays at the cell's start, and only a
    // match moves it past the tab. A prefix such as "Grad" does not match "Gradient". An empty
    // expected word matches an empty cell.
    struct Row {
        const char* expected;
        std::string text;
        Flag flag;
        A_u_long code;
        A_Boolean match;  // what the flag receives
        A_u_long indexAfter;
    };
    const Row rows[] = {
        {"Gradient", "Gradient\tx", kNoFlag, kNone, 0, 9},
        {"Gradient", "Gradient\tx", kWithFlag, kNone, 1, 9},
        {"Ramp", "Gradient\tx", kNoFlag, kMatch, 0, 0},
        {"Ramp", "Gradient\tx", kWithFlag, kNone, 0, 0},
        {"Grad", "Gradient", kWithFlag, kNone, 0, 0},
        {"", "\tx", kNoFlag, kNone, 0, 1},
        {"x", "\rx", kWithFlag, kMoreData, 0, 0},
        {"x", "\rx", kNoFlag, kMoreData, 0, 0},
        {"x", "", kWithFlag, kMoreData, 0, 0},
    };
    for (const Row& row : rows) {
        std::vector<A_char> text = Text(row.text);
        A_u_long index = 0;
        // With no flag pointer the 7 must survive. With one, each row overwrites it, even on
        // kMoreData.
        A_Boolean flag = 7;
        const A_u_long code = AEFX_MatchCell(nullptr, nullptr, row.expected, text.data(), &index,
                                             row.flag == kWithFlag ? &flag : nullptr);
        EXPECT_EQ(code, row.code) << row.expected << " / " << row.text;
        EXPECT_EQ(flag, row.flag == kWithFlag ? row.match : 7) << row.expected << " / " << row.text;
        EXPECT_EQ(index, row.indexAfter) << row.expected << " / " << row.text;
    }
}

// Index 2 is past the NUL of "a". The call must clear the flag and keep the index without touching
// memory beyond the two bytes.
TEST(TextCellsTest, MatchCellPastTheTextReadsNothing) {
    std::vector<A_char> text = Text("a");
    A_u_long index = 2;
    A_Boolean flag = 1;
    EXPECT_EQ(AEFX_MatchCell(nullptr, nullptr, "a", text.data(), &index, &flag), kMoreData);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(index, 2u);
}

}  // namespace
