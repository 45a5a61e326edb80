// The host's AEGP memory handles ("AEGP Memory Suite"), with the accounting a test needs: every
// handle made (by the effect, or by the host for a script's result) must be freed once, and every
// lock undone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AE_GeneralPlug.h"

namespace lumispan::host {

class MemoryHandles {
public:
    MemoryHandles() = default;
    MemoryHandles(const MemoryHandles&) = delete;
    MemoryHandles& operator=(const MemoryHandles&) = delete;

    // Memory not asked to be cleared is filled with 0xCD, so a reader of unwritten bytes shows.
    // Null for a size the host won't allocate.
    AEGP_MemHandle New(AEGP_PluginID owner, const std::string& what, std::uint64_t size, bool clear);
    // A handle holding `text` and its terminating NUL.
    AEGP_MemHandle NewText(AEGP_PluginID owner, const std::string& what, const std::string& text);
    // False (and a problem noted) for a handle that is not live; freeing a locked handle is noted.
    bool Free(AEGP_MemHandle h);
    void* Lock(AEGP_MemHandle h);
    bool Unlock(AEGP_MemHandle h);
    bool Size(AEGP_MemHandle h, std::uint64_t* size);

    bool IsLive(AEGP_MemHandle h) const;
    std::vector<unsigned char> Bytes(AEGP_MemHandle h) const;
    std::size_t LiveCount() const;
    // "mem#3", "null" or "unknown", as the call log names a handle.
    std::string Describe(AEGP_MemHandle h) const;
    // Handles never freed, locks never undone, and uses of handles that are not live.
    std::vector<std::string> Problems() const;

private:
    struct Block {
        std::vector<unsigned char> bytes;  // one byte more than asked for, so an empty block has an address
        std::uint64_t size = 0;
        std::string what;
        int locks = 0;
        int serial = 0;
        bool live = true;
    };
    // Both with the mutex held.
    Block* FindLive(AEGP_MemHandle h, const char* use);
    std::string DescribeLocked(AEGP_MemHandle h) const;

    mutable std::mutex mMutex;
    std::map<AEGP_MemHandle, Block> mBlocks;  // freed blocks stay (emptied), so their handles are never reused
    std::uintptr_t mNextToken = 0x2000;
    int mSerial = 0;
    std::vector<std::string> mMisuse;
};

}  // namespace lumispan::host
