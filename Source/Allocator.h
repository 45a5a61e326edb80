// Heap blocks in host memory: each block is one "PF Handle Suite" handle, locked for the block's
// whole life, whose first 8 bytes name the handle itself. The caller's pointer is 8 bytes past the
// locked address.
//
// Failures are thrown as the bare PF_ErrEnum value PF_Err_OUT_OF_MEMORY; a handle suite the host
// cannot give fails through the suite cache (the bare int 516).
#pragma once

#include "AE_Effect.h"

namespace Allocator {

// A block of `size` usable bytes. Sizes that leave no room for the header are refused.
void* Malloc(PF_InData* in_data, unsigned long size);

// Resizes the block, keeping its first bytes; a null block is allocated as by Malloc. The block
// may move. When the host cannot resize it, the block is left as it was, still the caller's, and
// the failure is thrown; only when the host will not lock the handle again where the block is
// (no address, or another one) is the block lost, and its handle disposed.
void* Realloc(PF_InData* in_data, void* block, unsigned long size);

// Gives the block back; a null block does nothing. Never throws: without the handle suite it
// falls back to the input record's utility callbacks.
void Free(PF_InData* in_data, void* block);

}  // namespace Allocator
