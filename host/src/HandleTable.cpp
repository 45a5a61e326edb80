/*
 * Emulates the host's memory handles for tests. New makes a Block whose `data` field's address is
 * the handle, so dereferencing a PF_Handle yields the current buffer, and Resize can swap buffers
 * while the handle stays the same. One mutex guards all state. Tests can make allocations, resizes
 * or locks fail on demand. Lock counts, stray unlocks and unknown disposals are tallied, and any
 * block still in the table is reported as leaked by Problems.
 */
#include "lumispan_host/HandleTable.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

namespace lumispan::host {

// Frees blocks still live at destruction; anything not reported through Problems before this point
// goes unreported.
HandleTable::~HandleTable() { Clear(); }

// Takes no lock itself; every caller already holds mMutex, and locking it here would deadlock
// because it is a plain std::mutex.
HandleTable::Block* HandleTable::Find(PF_Handle h) {
    auto it = mBlocks.find(h);
    return it == mBlocks.end() ? nullptr : it->second;
}

const HandleTable::Block* HandleTable::Find(PF_Handle h) const {
    auto it = mBlocks.find(h);
    return it == mBlocks.end() ? nullptr : it->second;
}

namespace {

// Larger requests than any test can need are refused, as a host refuses what it cannot give.
constexpr std::uint64_t kLargestHandle = std::uint64_t{1} << 32;

// Fresh handles hold garbage on a real host; a fixed pattern keeps runs repeatable while still
// catching code that relies on zeroed memory. A handle of up to kWholePattern bytes gets it
// whole. A larger one (a frame's read-back buffer: 33 MB at full HD in float) gets it at both
// ends and in one byte of every page between, so unwritten stretches still show, without the
// cost of writing every byte of every frame's buffer, which no real host pays.
constexpr unsigned char kFresh = 0xCD;
constexpr std::size_t kWholePattern = 64 * 1024;
constexpr std::size_t kPageStride = 4096;

// Exactly `size` bytes, at least one (see Block::bytes).
std::unique_ptr<unsigned char[]> FreshBytes(std::uint64_t size) {
    // A zero-size handle still gets one byte, so Lock hands back a real pointer; Size and Bytes
    // still report zero.
    const std::size_t n = static_cast<std::size_t>(size == 0 ? 1 : size);
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[n]);
    if (n <= kWholePattern) {
        std::memset(bytes.get(), kFresh, n);
        return bytes;
    }
    // For a 1 MiB handle: the first and last 32 KiB are filled, and between them one byte every
    // 4096. Since n exceeds kWholePattern here, n - kEnd cannot underflow.
    constexpr std::size_t kEnd = kWholePattern / 2;
    std::memset(bytes.get(), kFresh, kEnd);
    std::memset(bytes.get() + n - kEnd, kFresh, kEnd);
    for (std::size_t i = kEnd; i < n - kEnd; i += kPageStride) {
        bytes[i] = kFresh;
    }
    return bytes;
}

}  // namespace

// The size limit is checked before failure injection, so an oversize request does not use up a
// planned failure. FailAllocations(2, 1) lets the next allocation through and then fails two.
// Resize draws on the same counters. Lock failure for new blocks likewise skips mFailLocksSkip
// blocks first.
PF_Handle HandleTable::New(std::uint64_t size) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Exactly 4 GiB is allowed; one byte more returns null.
    if (size > kLargestHandle) {
        return nullptr;
    }
    if (mFailCount > 0) {
        if (mFailSkip > 0) {
            --mFailSkip;
        } else {
            --mFailCount;
            return nullptr;
        }
    }
    auto* block = new Block;
    block->bytes = FreshBytes(size);
    block->size = size;
    block->data = block->bytes.get();
    if (mFailLocksSkip > 0) {
        --mFailLocksSkip;
    } else if (mFailLocksOfNext > 0) {
        --mFailLocksOfNext;
        block->failLocks = true;
    }
    // The handle is the address of block->data, so *h is always the block's current buffer; it
    // stays valid until Dispose or Clear deletes the block.
    auto h = reinterpret_cast<PF_Handle>(&block->data);
    mBlocks[h] = block;
    ++mTotal;
    return h;
}

void* HandleTable::Lock(PF_Handle h) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* b = Find(h);
    if (b == nullptr) {
        return nullptr;
    }
    // A failed lock still counts: the caller unlocks it like any other.
    ++b->locks;
    // The count rises even when the lock is made to fail, so the caller's matching Unlock stays
    // balanced.
    return b->failLocks ? nullptr : b->data;
}

void HandleTable::Unlock(PF_Handle h) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* b = Find(h);
    // Unlocking an unknown or unlocked handle is never an error to the caller; it is only tallied
    // for Problems and UnbalancedLocks.
    if (b == nullptr || b->locks == 0) {
        ++mExtraUnlocks;
        return;
    }
    --b->locks;
}

void HandleTable::Dispose(PF_Handle h) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mBlocks.find(h);
    if (it == mBlocks.end()) {
        ++mUnknownDisposals;  // disposed twice, or never made here
        return;
    }
    // Disposing a handle that still holds locks is accepted without note; the lock count goes with
    // the block.
    delete it->second;
    mBlocks.erase(it);
}

std::uint64_t HandleTable::Size(PF_Handle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const Block* b = Find(h);
    return b == nullptr ? 0 : b->size;
}

// Unknown handle gives PF_Err_INTERNAL_STRUCT_DAMAGED; oversize or an injected failure gives
// PF_Err_OUT_OF_MEMORY and leaves the block untouched. Every success moves the bytes to a new
// buffer, even when shrinking, so callers must re-read *h. Going from 10 to 100 bytes keeps the 10
// and gives bytes 10 to 99 the fresh pattern. Lock count and failLocks carry over.
PF_Err HandleTable::Resize(std::uint64_t newSize, PF_Handle* hP) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* b = hP == nullptr ? nullptr : Find(*hP);
    if (b == nullptr) {
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    if (newSize > kLargestHandle) {
        return PF_Err_OUT_OF_MEMORY;
    }
    if (mFailCount > 0) {
        if (mFailSkip > 0) {
            --mFailSkip;
        } else {
            --mFailCount;
            return PF_Err_OUT_OF_MEMORY;
        }
    }
    std::unique_ptr<unsigned char[]> bytes = FreshBytes(newSize);
    std::memcpy(bytes.get(), b->bytes.get(), static_cast<std::size_t>(std::min(newSize, b->size)));
    b->size = newSize;
    b->bytes = std::move(bytes);
    b->data = b->bytes.get();
    return PF_Err_NONE;
}

// Replaces any earlier setting rather than adding to it; a count of 0 turns injection off.
void HandleTable::FailAllocations(int count, int skip) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFailCount = count;
    mFailSkip = skip;
}

// An unknown handle is ignored.
void HandleTable::FailLocksOf(PF_Handle h, bool fail) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (Block* b = Find(h)) {
        b->failLocks = fail;
    }
}

// Affects only blocks made by New; Resize keeps a block's existing failLocks.
void HandleTable::FailLocksOfNext(int count, int skip) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFailLocksOfNext = count;
    mFailLocksSkip = skip;
}

std::vector<unsigned char> HandleTable::Bytes(PF_Handle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const Block* b = Find(h);
    if (b == nullptr) {
        return {};
    }
    // Copies exactly `size` bytes, so a zero-size handle's spare byte is left out.
    return std::vector<unsigned char>(b->bytes.get(), b->bytes.get() + static_cast<std::ptrdiff_t>(b->size));
}

bool HandleTable::IsLive(PF_Handle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return Find(h) != nullptr;
}

int HandleTable::LockCount(PF_Handle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    const Block* b = Find(h);
    return b == nullptr ? 0 : b->locks;
}

std::size_t HandleTable::LiveCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mBlocks.size();
}

// Counts every successful New; neither Dispose nor Clear lowers it, unlike LiveCount.
std::size_t HandleTable::TotalAllocated() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mTotal;
}

// Every block still live counts as a leak, so this is meant to be read once the effect should have
// disposed everything.
std::vector<std::string> HandleTable::Problems() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> problems;
    for (const auto& [h, b] : mBlocks) {
        std::ostringstream line;
        line << "handle " << static_cast<const void*>(h) << " of " << b->size << " bytes leaked";
        if (b->locks != 0) {
            line << " with " << b->locks << " lock(s) held";
        }
        problems.push_back(line.str());
    }
    if (mExtraUnlocks != 0) {
        problems.push_back(std::to_string(mExtraUnlocks) + " unlock(s) of a handle that was not locked");
    }
    if (mUnknownDisposals != 0) {
        problems.push_back(std::to_string(mUnknownDisposals) + " disposal(s) of a handle that was not live");
    }
    return problems;
}

// Unlike Problems, live handles without locks are fine here, and handles are printed as integers.
std::vector<std::string> HandleTable::UnbalancedLocks() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> problems;
    for (const auto& [h, b] : mBlocks) {
        if (b->locks != 0) {
            problems.push_back("handle " + std::to_string(reinterpret_cast<std::uintptr_t>(h)) + " holds " +
                               std::to_string(b->locks) + " lock(s)");
        }
    }
    if (mExtraUnlocks != 0) {
        problems.push_back(std::to_string(mExtraUnlocks) + " unlock(s) of a handle that was not locked");
    }
    return problems;
}

// Resets the tallies but not mTotal or any failure settings.
void HandleTable::Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& [h, b] : mBlocks) {
        delete b;
    }
    mBlocks.clear();
    mExtraUnlocks = 0;
    mUnknownDisposals = 0;
}

}  // namespace lumispan::host
