/*
 * Exercises Allocator::Malloc, Realloc and Free against the fixture host's handle table. Each
 * block handed out sits 8 bytes into a locked PF handle, and those first 8 bytes store the handle
 * itself. HeaderOf reads the handle back, and ExpectBlockOf checks that it is live, sized for the
 * header and locked once. Failures are caught either as a thrown PF_ErrEnum through ThrownErrEnum
 * or as a bare int when the handle suite is refused. The suite log and the handle counts show
 * whether the host was reached and whether anything leaked.
 */
#include "Allocator.h"

#include <climits>
#include <cstring>
#include <string>

#include "HostFixture.h"

namespace {

class AllocatorTest : public HostTest {
protected:
    // Built from the fixture's host, so every Allocator call in a test reaches the same handle
    // table and suite log that the checks read.
    PF_InData in = host.MakeInData();

    static PF_Handle HeaderOf(void* block) {
        PF_Handle h = nullptr;
        // The header is the 8 bytes just before the block, and memcpy copies the handle out
        // without relying on the alignment or type of those bytes.
        std::memcpy(&h, static_cast<char*>(block) - 8, sizeof h);
        return h;
    }

    // The block is where the handle's memory is, 8 bytes in, and its header names the handle.
    void ExpectBlockOf(void* block, unsigned long size) {
        ASSERT_NE(block, nullptr);
        const PF_Handle h = HeaderOf(block);
        // ASSERT stops the test before *h is read through a handle that is not live.
        ASSERT_TRUE(host.Handles().IsLive(h));
        EXPECT_EQ(static_cast<char*>(*h) + 8, block);
        // The handle holds the header too, so Malloc(100) must give a 108-byte handle.
        EXPECT_EQ(host.Handles().Size(h), size + 8);
        EXPECT_EQ(host.Handles().LockCount(h), 1);
    }

    void* FilledBlock(unsigned long size) {
        auto* block = static_cast<unsigned char*>(Allocator::Malloc(&in, size));
        for (unsigned long i = 0; i < size; ++i) {
            // Byte i holds i + 1 cut to a byte, so byte 255 holds 0; a pattern that differs by
            // position shows that bytes moved in order.
            block[i] = static_cast<unsigned char>(i + 1);
        }
        return block;
    }

    static bool HoldsFill(const void* block, unsigned long size) {
        const auto* bytes = static_cast<const unsigned char*>(block);
        for (unsigned long i = 0; i < size; ++i) {
            if (bytes[i] != static_cast<unsigned char>(i + 1)) {
                return false;
            }
        }
        return true;
    }

    // Runs `call` and gives the PF_ErrEnum it threw; any other outcome fails the test.
    template <typename F>
    static PF_ErrEnum ThrownErrEnum(F call) {
        try {
            call();
        } catch (PF_ErrEnum e) {
            return e;
        } catch (...) {
            ADD_FAILURE() << "threw something other than a PF_ErrEnum";
            // NONE is only returned alongside a recorded failure.
            return PF_ErrEnum_NONE;
        }
        ADD_FAILURE() << "did not throw";
        return PF_ErrEnum_NONE;
    }
};

TEST_F(AllocatorTest, MallocHandsOutTheBytesAfterTheHeader) {
    // A size of 0 still has to give a live 8-byte handle holding just the header.
    for (unsigned long size : {0ul, 1ul, 100ul}) {
        void* block = Allocator::Malloc(&in, size);
        ExpectBlockOf(block, size);
        const PF_Handle h = HeaderOf(block);
        Allocator::Free(&in, block);
        EXPECT_FALSE(host.Handles().IsLive(h)) << size;
    }
}

TEST_F(AllocatorTest, ReallocOfNullAllocates) {
    // A null block makes Realloc behave as Malloc.
    void* block = Allocator::Realloc(&in, nullptr, 16);
    ExpectBlockOf(block, 16);
    Allocator::Free(&in, block);
}

TEST_F(AllocatorTest, ReallocKeepsTheBytesAndFollowsTheMovedMemory) {
    void* block = FilledBlock(16);
    const PF_Handle h = HeaderOf(block);

    void* grown = Allocator::Realloc(&in, block, 4096);
    ExpectBlockOf(grown, 4096);
    EXPECT_NE(grown, block);  // the stand-in host moves memory on every resize
    // The same handle is in the header after the move, so the resize keeps the handle rather than
    // replacing it.
    EXPECT_EQ(HeaderOf(grown), h);
    // Only the first 16 bytes were filled; the rest of the grown block holds nothing known.
    EXPECT_TRUE(HoldsFill(grown, 16));

    void* shrunk = Allocator::Realloc(&in, grown, 4);
    ExpectBlockOf(shrunk, 4);
    EXPECT_TRUE(HoldsFill(shrunk, 4));
    Allocator::Free(&in, shrunk);
    EXPECT_FALSE(host.Handles().IsLive(h));
}

TEST_F(AllocatorTest, FreeOfNullMakesNoHostCall) {
    // Clearing first leaves in the log only what Free itself would call.
    host.Suites().ClearLog();
    Allocator::Free(&in, nullptr);
    EXPECT_TRUE(host.Suites().Log().empty());
    EXPECT_EQ(host.Handles().TotalAllocated(), 0u);
}

TEST_F(AllocatorTest, SizesWithNoRoomForTheHeaderAreRefusedBeforeTheHost) {
    void* block = FilledBlock(8);
    host.Suites().ClearLog();
    // Adding the 8-byte header wraps both sizes: ULONG_MAX + 8 becomes 7 and ULONG_MAX - 7 + 8
    // becomes 0, which would ask the host for a handle too small to hold the block.
    for (unsigned long size : {ULONG_MAX, ULONG_MAX - 7}) {
        EXPECT_EQ(ThrownErrEnum([&] { Allocator::Malloc(&in, size); }), PF_ErrEnum_OUT_OF_MEMORY) << size;
        EXPECT_EQ(ThrownErrEnum([&] { Allocator::Realloc(&in, block, size); }), PF_ErrEnum_OUT_OF_MEMORY) << size;
    }
    // An empty log shows that the sizes were refused before any suite was asked for.
    EXPECT_TRUE(host.Suites().Log().empty());
    // Only the filled block remains, so a refused Realloc neither frees it nor allocates another.
    EXPECT_EQ(host.Handles().TotalAllocated(), 1u);
    ExpectBlockOf(block, 8);
    EXPECT_TRUE(HoldsFill(block, 8));
    Allocator::Free(&in, block);
}

TEST_F(AllocatorTest, MallocFailuresAreThrownAsTheErrorEnumeration) {
    host.Handles().FailAllocations(1);
    EXPECT_EQ(ThrownErrEnum([&] { Allocator::Malloc(&in, 32); }), PF_ErrEnum_OUT_OF_MEMORY);
    EXPECT_EQ(host.Handles().LiveCount(), 0u);

    // A missing handle suite is the suite cache's failure, the bare int 516.
    host.Suites().Refuse(kPFHandleSuite);
    // The suite cache throws an int here, not a PF_ErrEnum, so ThrownErrEnum would report a
    // failure.
    try {
        Allocator::Malloc(&in, 32);
        ADD_FAILURE() << "did not throw";
    } catch (int err) {
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
    }
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

TEST_F(AllocatorTest, AFailedResizeLeavesTheBlockWithTheCaller) {
    void* block = FilledBlock(16);
    host.Handles().FailAllocations(1);
    EXPECT_EQ(ThrownErrEnum([&] { Allocator::Realloc(&in, block, 64); }), PF_ErrEnum_OUT_OF_MEMORY);
    ExpectBlockOf(block, 16);
    EXPECT_TRUE(HoldsFill(block, 16));

    host.Suites().Refuse(kPFHandleSuite);
    EXPECT_THROW(Allocator::Realloc(&in, block, 64), int);
    // This form of Refuse lets the checks and the Free that follow reach the suite again.
    host.Suites().Refuse(kPFHandleSuite, -1, false);
    ExpectBlockOf(block, 16);
    Allocator::Free(&in, block);
}

// A handle that no longer locks cannot hold the block: it is disposed, with its locks balanced.
TEST_F(AllocatorTest, AHandleThatNoLongerLocksIsGivenBack) {
    struct Row {
        const char* what;
        bool failResize;
    };
    for (const Row& row : {Row{"resized", false}, Row{"resize failed", true}}) {
        void* block = FilledBlock(16);
        const PF_Handle h = HeaderOf(block);
        // Once the locks of this handle fail, the Allocator cannot lock it again after the resize.
        host.Handles().FailLocksOf(h);
        if (row.failResize) {
            host.Handles().FailAllocations(1);
        }
        // Both rows throw OUT_OF_MEMORY, whether or not the resize itself succeeded.
        EXPECT_EQ(ThrownErrEnum([&] { Allocator::Realloc(&in, block, 64); }), PF_ErrEnum_OUT_OF_MEMORY) << row.what;
        EXPECT_FALSE(host.Handles().IsLive(h)) << row.what;
        EXPECT_TRUE(host.Handles().UnbalancedLocks().empty()) << row.what;
    }
}

TEST_F(AllocatorTest, FreeWithoutTheHandleSuiteStillGivesTheBlockBack) {
    void* block = Allocator::Malloc(&in, 16);
    const PF_Handle h = HeaderOf(block);
    host.Suites().Refuse(kPFHandleSuite);
    // Free still reaches the host through in.utils when the suite is refused.
    EXPECT_NO_THROW(Allocator::Free(&in, block));
    EXPECT_FALSE(host.Handles().IsLive(h));

    // With neither the suite nor the callbacks the block cannot go back, but nothing is thrown.
    host.Suites().Refuse(kPFHandleSuite, -1, false);
    void* kept = Allocator::Malloc(&in, 0);
    host.Suites().Refuse(kPFHandleSuite);
    // Clearing utils takes away that last route to the host.
    in.utils = nullptr;
    EXPECT_NO_THROW(Allocator::Free(&in, kept));
    EXPECT_TRUE(host.Handles().IsLive(HeaderOf(kept)));
    // The kept handle is dropped from the table so that it is not reported when the fixture tears
    // down.
    host.Handles().Clear();
}

}  // namespace
