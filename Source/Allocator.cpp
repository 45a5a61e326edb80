#include "Allocator.h"

#include <climits>
#include <cstring>

#include "AEGP_SuiteHandler.h"

namespace {

const unsigned long kHeaderSize = 8;
static_assert(sizeof(PF_Handle) <= kHeaderSize, "the block header holds the block's handle");

[[noreturn]] void ThrowOutOfMemory() { throw PF_ErrEnum_OUT_OF_MEMORY; }

// The handle size for a block of `size` bytes; a size whose header would not fit is refused.
A_u_longlong HandleSizeFor(unsigned long size) {
    if (size > ULONG_MAX - kHeaderSize) {
        ThrowOutOfMemory();
    }
    return static_cast<A_u_longlong>(size) + kHeaderSize;
}

PF_Handle HandleOf(void* block) {
    PF_Handle h = nullptr;
    std::memcpy(&h, static_cast<char*>(block) - kHeaderSize, sizeof h);
    return h;
}

// The caller's pointer into a locked handle, after naming the handle in its header.
void* BlockIn(void* locked, PF_Handle h) {
    std::memcpy(locked, &h, sizeof h);
    return static_cast<char*>(locked) + kHeaderSize;
}

// A handle whose lock gave no usable memory cannot hold a block: the lock just taken is undone
// (one that gave nothing still counts), the handle given back and the failure thrown.
[[noreturn]] void DropUnlockable(PF_HandleSuite1* suite, PF_Handle h) {
    suite->host_unlock_handle(h);
    suite->host_dispose_handle(h);
    ThrowOutOfMemory();
}

}  // namespace

namespace Allocator {

void* Malloc(PF_InData* in_data, unsigned long size) {
    const A_u_longlong handleSize = HandleSizeFor(size);
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    PF_HandleSuite1* handleSuite = suites.HandleSuite1();

    PF_Handle h = handleSuite->host_new_handle(handleSize);
    if (h == nullptr) {
        ThrowOutOfMemory();
    }
    void* locked = handleSuite->host_lock_handle(h);
    if (locked == nullptr) {
        DropUnlockable(handleSuite, h);
    }
    return BlockIn(locked, h);
}

void* Realloc(PF_InData* in_data, void* block, unsigned long size) {
    if (block == nullptr) {
        return Malloc(in_data, size);
    }
    const A_u_longlong handleSize = HandleSizeFor(size);
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    PF_HandleSuite1* handleSuite = suites.HandleSuite1();

    const PF_Handle oldH = HandleOf(block);
    handleSuite->host_unlock_handle(oldH);

    PF_Handle h = oldH;
    const PF_Err err = handleSuite->host_resize_handle(handleSize, &h);
    if (err != PF_Err_NONE || h == nullptr) {
        // The host keeps a handle it could not resize: lock it again so that the block stays
        // where the caller has it.
        void* locked = handleSuite->host_lock_handle(oldH);
        if (locked == nullptr || static_cast<char*>(locked) + kHeaderSize != block) {
            DropUnlockable(handleSuite, oldH);
        }
        ThrowOutOfMemory();
    }
    void* locked = handleSuite->host_lock_handle(h);
    if (locked == nullptr) {
        DropUnlockable(handleSuite, h);
    }
    return BlockIn(locked, h);
}

void Free(PF_InData* in_data, void* block) {
    if (block == nullptr) {
        return;
    }
    const PF_Handle h = HandleOf(block);
    try {
        AEGP_SuiteHandler suites(in_data->pica_basicP);
        PF_HandleSuite1* handleSuite = suites.HandleSuite1();
        handleSuite->host_unlock_handle(h);
        handleSuite->host_dispose_handle(h);
        return;
    } catch (...) {
        // No handle suite: the same handles go back through the input record's callbacks.
    }
    const PF_UtilCallbacks* utils = in_data->utils;
    if (utils != nullptr && utils->host_unlock_handle != nullptr && utils->host_dispose_handle != nullptr) {
        utils->host_unlock_handle(h);
        utils->host_dispose_handle(h);
    }
}

}  // namespace Allocator
