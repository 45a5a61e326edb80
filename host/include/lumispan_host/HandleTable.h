// Host memory handles with the accounting a test needs: every handle made, every lock taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AE_Effect.h"

namespace lumispan::host {

class HandleTable {
public:
    HandleTable() = default;
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    PF_Handle New(std::uint64_t size);
    void* Lock(PF_Handle h);
    void Unlock(PF_Handle h);
    void Dispose(PF_Handle h);
    std::uint64_t Size(PF_Handle h) const;
    // Keeps the first bytes; the handle moves to new memory, as a real host may do.
    PF_Err Resize(std::uint64_t newSize, PF_Handle* hP);

    // Failure injection: the next `count` allocations (after `skip` more succeed) give no handle.
    void FailAllocations(int count, int skip = 0);
    // Locks of this handle give no memory until cleared.
    void FailLocksOf(PF_Handle h, bool fail = true);
    // The next `count` handles made (after `skip` more) give no memory when locked (the effect
    // makes and locks a handle in one command, so a test can't name it in advance).
    void FailLocksOfNext(int count, int skip = 0);

    // The handle's bytes as the host reads them, without a lock; empty for an unknown handle.
    std::vector<unsigned char> Bytes(PF_Handle h) const;

    bool IsLive(PF_Handle h) const;
    int LockCount(PF_Handle h) const;
    std::size_t LiveCount() const;
    std::size_t TotalAllocated() const;
    // One line per leaked handle (with any lock it still holds), per unlock of an unlocked handle
    // and per disposal of a handle that is not live; empty when all is balanced.
    std::vector<std::string> Problems() const;
    // Live handles whose locks and unlocks do not match; the host may still own them.
    std::vector<std::string> UnbalancedLocks() const;
    // Forgets every handle (frees the memory) without reporting it.
    void Clear();

private:
    struct Block {
        // Exactly the size asked for (one byte for an empty handle, so its pointer is real), so
        // AddressSanitizer sees the first byte written past the end.
        std::unique_ptr<unsigned char[]> bytes;
        std::uint64_t size = 0;
        void* data = nullptr;  // what the handle points at
        int locks = 0;
        bool failLocks = false;
    };

    Block* Find(PF_Handle h);
    const Block* Find(PF_Handle h) const;

    mutable std::mutex mMutex;
    // The handle itself is the address of the Block's `data` member.
    std::map<PF_Handle, Block*> mBlocks;
    int mExtraUnlocks = 0;
    int mUnknownDisposals = 0;
    int mFailCount = 0;
    int mFailSkip = 0;
    int mFailLocksOfNext = 0;
    int mFailLocksSkip = 0;
    std::size_t mTotal = 0;
};

}  // namespace lumispan::host
