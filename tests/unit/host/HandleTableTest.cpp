#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "lumispan_host/HandleTable.h"

namespace {

using lumispan::host::HandleTable;

TEST(HandleTable, HugeRequestsAreRefused) {
    HandleTable handles;
    EXPECT_EQ(handles.New(std::numeric_limits<std::uint64_t>::max()), nullptr);
    EXPECT_EQ(handles.New(std::numeric_limits<std::uint64_t>::max() - 8), nullptr);
    PF_Handle h = handles.New(4);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(handles.Resize(std::numeric_limits<std::uint64_t>::max(), &h), PF_Err_OUT_OF_MEMORY);
    EXPECT_EQ(handles.Size(h), 4u);
    handles.Dispose(h);
    EXPECT_TRUE(handles.Problems().empty());
}

// A fresh handle shows the pattern 0xCD: whole when small; in a large one (a frame's read-back
// buffer) over 32 KiB at each end and at least once in every 4 KiB between, so a stretch the
// caller never wrote still shows.
TEST(HandleTable, FreshHandlesShowThePattern) {
    const struct {
        std::uint64_t size;
        std::size_t ends;  // bytes at each end that all hold the pattern
    } cases[] = {{1, 1}, {4, 4}, {65536, 65536}, {65537, 32768}, {(std::uint64_t{1} << 20) + 13, 32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        HandleTable handles;
        PF_Handle h = handles.New(c.size);
        const std::vector<unsigned char> bytes = handles.Bytes(h);
        ASSERT_EQ(bytes.size(), c.size);
        std::size_t endsMarked = 0;
        std::size_t longestGap = 0;
        std::size_t gap = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const bool marked = bytes[i] == 0xCD;
            if ((i < c.ends || i >= bytes.size() - c.ends) && marked) {
                ++endsMarked;
            }
            gap = marked ? 0 : gap + 1;
            longestGap = std::max(longestGap, gap);
        }
        EXPECT_EQ(endsMarked, std::min<std::size_t>(2 * c.ends, bytes.size()));
        EXPECT_LT(longestGap, 4096u);
        handles.Dispose(h);
    }
}

TEST(HandleTable, ResizeKeepsBytesAndMovesMemory) {
    HandleTable handles;
    PF_Handle h = handles.New(4);
    std::memcpy(handles.Lock(h), "abcd", 4);
    void* before = *h;
    handles.Unlock(h);
    ASSERT_EQ(handles.Resize(64, &h), PF_Err_NONE);
    EXPECT_NE(*h, before);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    EXPECT_EQ(handles.Size(h), 64u);
    handles.Dispose(h);
}

TEST(HandleTable, ReportsLeaksLocksAndStrayUnlocks) {
    HandleTable handles;
    PF_Handle h = handles.New(8);
    handles.Lock(h);
    EXPECT_EQ(handles.Problems().size(), 1u);
    EXPECT_EQ(handles.UnbalancedLocks().size(), 1u);
    handles.Unlock(h);
    handles.Unlock(h);  // one too many
    handles.Dispose(h);
    ASSERT_EQ(handles.Problems().size(), 1u);
    EXPECT_NE(handles.Problems()[0].find("not locked"), std::string::npos);
}

TEST(HandleTable, InjectedFailures) {
    HandleTable handles;
    handles.FailAllocations(1, 1);
    PF_Handle first = handles.New(1);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(handles.New(1), nullptr);
    PF_Handle third = handles.New(1);
    ASSERT_NE(third, nullptr);
    handles.FailLocksOf(third);
    EXPECT_EQ(handles.Lock(third), nullptr);
    handles.Unlock(third);  // a failed lock is balanced like any other
    handles.Dispose(first);
    handles.Dispose(third);
    EXPECT_TRUE(handles.Problems().empty());
}

}  // namespace
