// "AEGP Memory Suite" and the script engine behind AEGP_ExecuteScript.
#include "lumispan_host/MemoryHandles.h"

#include <cstring>

#include "AegpSuites.h"
#include "lumispan_host/Host.h"

namespace lumispan::host {

// ---- MemoryHandles -------------------------------------------------------------------------

namespace {
// 2^31 bytes. Any request this size or larger is refused with a null handle, which NewMemHandle
// returns as out of memory.
constexpr std::uint64_t kLargestBlock = std::uint64_t{1} << 31;
}  // namespace

// owner is not used.
AEGP_MemHandle MemoryHandles::New(AEGP_PluginID owner, const std::string& what, std::uint64_t size, bool clear) {
    (void)owner;
    if (size >= kLargestBlock) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    // Handles are tokens from a counter stepped under the lock, not addresses. Freed blocks stay
    // in mBlocks, so a token is never handed out twice.
    mNextToken += 0x10;
    auto h = reinterpret_cast<AEGP_MemHandle>(mNextToken);
    Block& block = mBlocks[h];
    // One byte more than size is allocated. Size and Bytes report only size. Without clear, the
    // bytes are filled with 0xCD.
    block.bytes.assign(static_cast<std::size_t>(size) + 1, clear ? 0x00 : 0xCD);
    block.size = size;
    block.what = what;
    // The serial names the block in messages, even after it is freed.
    block.serial = ++mSerial;
    return h;
}

// The text and its terminating zero are copied into a cleared block of text.size() + 1 bytes. A
// refused size gives a null handle.
AEGP_MemHandle MemoryHandles::NewText(AEGP_PluginID owner, const std::string& what, const std::string& text) {
    AEGP_MemHandle h = New(owner, what, text.size() + 1, true);
    if (h != nullptr) {
        std::lock_guard<std::mutex> lock(mMutex);
        // The lock is taken again after New released it, and at() finds the block by its handle.
        std::memcpy(mBlocks.at(h).bytes.data(), text.c_str(), text.size() + 1);
    }
    return h;
}

// Callers must already hold mMutex. A handle that was never made, or was freed, is recorded as
// misuse under the given call name.
MemoryHandles::Block* MemoryHandles::FindLive(AEGP_MemHandle h, const char* use) {
    auto it = mBlocks.find(h);
    if (it == mBlocks.end() || !it->second.live) {
        mMisuse.push_back(std::string(use) + " of a memory handle that is not live (" + DescribeLocked(h) + ")");
        return nullptr;
    }
    return &it->second;
}

// The entry is kept with live cleared and its storage released, so later use of the handle is
// reported as not live and still named by serial.
bool MemoryHandles::Free(AEGP_MemHandle h) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(h, "AEGP_FreeMemHandle");
    if (block == nullptr) {
        return false;
    }
    // Freeing a locked block is recorded as misuse, but the block is still freed.
    if (block->locks != 0) {
        mMisuse.push_back("AEGP_FreeMemHandle of " + DescribeLocked(h) + " while locked");
    }
    block->live = false;
    block->locks = 0;
    block->bytes.clear();
    block->bytes.shrink_to_fit();
    return true;
}

void* MemoryHandles::Lock(AEGP_MemHandle h) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(h, "AEGP_LockMemHandle");
    if (block == nullptr) {
        return nullptr;
    }
    ++block->locks;
    // Locks nest: each Lock raises the count and needs its own Unlock. The pointer is into the
    // block's storage, which Free releases.
    return block->bytes.data();
}

bool MemoryHandles::Unlock(AEGP_MemHandle h) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(h, "AEGP_UnlockMemHandle");
    if (block == nullptr) {
        return false;
    }
    // An unlock with no lock held is misuse and changes nothing.
    if (block->locks == 0) {
        mMisuse.push_back("AEGP_UnlockMemHandle of " + DescribeLocked(h) + " while not locked");
        return false;
    }
    --block->locks;
    return true;
}

bool MemoryHandles::Size(AEGP_MemHandle h, std::uint64_t* size) {
    std::lock_guard<std::mutex> lock(mMutex);
    Block* block = FindLive(h, "AEGP_GetMemHandleSize");
    if (block == nullptr) {
        return false;
    }
    *size = block->size;
    return true;
}

bool MemoryHandles::IsLive(AEGP_MemHandle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mBlocks.find(h);
    return it != mBlocks.end() && it->second.live;
}

std::vector<unsigned char> MemoryHandles::Bytes(AEGP_MemHandle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mBlocks.find(h);
    if (it == mBlocks.end() || !it->second.live) {
        return {};
    }
    const auto& bytes = it->second.bytes;
    // A copy of the first size bytes, without the extra byte. A freed or unknown handle gives an
    // empty vector.
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(it->second.size));
}

std::size_t MemoryHandles::LiveCount() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::size_t live = 0;
    for (const auto& entry : mBlocks) {
        live += entry.second.live ? 1 : 0;
    }
    return live;
}

std::string MemoryHandles::Describe(AEGP_MemHandle h) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return DescribeLocked(h);
}

// Callers hold mMutex. Null gives "null", a handle never made gives "unknown", and any other gives
// "mem#" and its serial, freed or not.
std::string MemoryHandles::DescribeLocked(AEGP_MemHandle h) const {
    if (h == nullptr) {
        return "null";
    }
    auto it = mBlocks.find(h);
    return it == mBlocks.end() ? "unknown" : "mem#" + std::to_string(it->second.serial);
}

// Each live block is reported as never freed, with its lock count when nonzero, followed by all
// misuse notes in the order recorded. For example, serial 3 named "script result", 6 bytes, locked
// once, gives: memory handle mem#3 ("script result", 6 bytes, locked 1 time(s)) never freed.
std::vector<std::string> MemoryHandles::Problems() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> problems;
    for (const auto& [h, block] : mBlocks) {
        if (block.live) {
            problems.push_back("memory handle mem#" + std::to_string(block.serial) + " (\"" + block.what + "\", " +
                               std::to_string(block.size) + " bytes" +
                               (block.locks != 0 ? ", locked " + std::to_string(block.locks) + " time(s)" : "") +
                               ") never freed");
        }
    }
    problems.insert(problems.end(), mMisuse.begin(), mMisuse.end());
    return problems;
}

// ---- the suite -----------------------------------------------------------------------------

namespace {

// Both helpers act on the current host, so each suite call goes to that host's handles and call
// log.
MemoryHandles& Memory() { return Host::Current().Memory(); }

// A nonzero result from Enter is returned by each suite function before it checks its arguments or
// touches a handle.
A_Err Enter(const char* function, int version, const std::string& arguments) {
    return Host::Current().AegpCalls().Enter(function, version, arguments);
}

A_Err NewMemHandle(AEGP_PluginID plugin_id, const A_char* whatZ, AEGP_MemSize size, AEGP_MemFlag flags,
                   AEGP_MemHandle* memPH) {
    // A null name is recorded and stored as empty text.
    const std::string what = whatZ == nullptr ? "" : whatZ;
    if (A_Err err = Enter("AEGP_NewMemHandle", kAEGPMemorySuiteVersion1,
                          "plugin " + std::to_string(plugin_id) + ", \"" + what + "\", " + std::to_string(size) +
                              ", flags " + std::to_string(flags))) {
        return err;
    }
    if (memPH == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *memPH = Memory().New(plugin_id, what, size, (flags & AEGP_MemFlag_CLEAR) != 0);
    // A null handle here means New refused the size.
    return *memPH == nullptr ? PF_Err_OUT_OF_MEMORY : A_Err_NONE;
}

A_Err FreeMemHandle(AEGP_MemHandle memH) {
    // The handle is described before Enter, so a freed handle still shows as "mem#" and its serial
    // in the call log.
    if (A_Err err = Enter("AEGP_FreeMemHandle", kAEGPMemorySuiteVersion1, Memory().Describe(memH))) {
        return err;
    }
    return Memory().Free(memH) ? A_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

A_Err LockMemHandle(AEGP_MemHandle memH, void** ptr_to_ptr) {
    if (A_Err err = Enter("AEGP_LockMemHandle", kAEGPMemorySuiteVersion1, Memory().Describe(memH))) {
        return err;
    }
    void* p = Memory().Lock(memH);
    if (p == nullptr || ptr_to_ptr == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *ptr_to_ptr = p;
    return A_Err_NONE;
}

A_Err UnlockMemHandle(AEGP_MemHandle memH) {
    if (A_Err err = Enter("AEGP_UnlockMemHandle", kAEGPMemorySuiteVersion1, Memory().Describe(memH))) {
        return err;
    }
    return Memory().Unlock(memH) ? A_Err_NONE : PF_Err_BAD_CALLBACK_PARAM;
}

A_Err GetMemHandleSize(AEGP_MemHandle memH, AEGP_MemSize* sizeP) {
    if (A_Err err = Enter("AEGP_GetMemHandleSize", kAEGPMemorySuiteVersion1, Memory().Describe(memH))) {
        return err;
    }
    std::uint64_t size = 0;
    // sizeP is checked first, so a null sizeP returns an error without looking up the handle or
    // recording misuse.
    if (sizeP == nullptr || !Memory().Size(memH, &size)) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *sizeP = size;
    return A_Err_NONE;
}

// The table is built once, and the address registered for the suite is this object's.
const AEGP_MemorySuite1 S_memorySuite1 = [] {
    AEGP_MemorySuite1 s{};
    s.AEGP_NewMemHandle = NewMemHandle;
    s.AEGP_FreeMemHandle = FreeMemHandle;
    s.AEGP_LockMemHandle = LockMemHandle;
    s.AEGP_UnlockMemHandle = UnlockMemHandle;
    s.AEGP_GetMemHandleSize = GetMemHandleSize;
    return s;
}();

// ---- the script engine ---------------------------------------------------------------------

// Records the script and answers with the configured result text in a new memory handle, which
// the caller frees (and the error text, when a handle for it is asked for). An injected error
// hands out no handle.
template <int V>
A_Err ExecuteScript(AEGP_PluginID plugin_id, const A_char* scriptZ, const A_Boolean platform_encodingB,
                    AEGP_MemHandle* resultPH0, AEGP_MemHandle* error_stringPH0) {
    // The script is recorded before Enter, so calls that fail or pass a null script are still
    // logged, with null as empty text.
    AegpUtilityState& state = Host::Current().AegpUtility();
    state.scripts.push_back(scriptZ == nullptr ? "" : scriptZ);
    if (A_Err err = Enter("AEGP_ExecuteScript", V,
                          "plugin " + std::to_string(plugin_id) + ", platform " + std::to_string(platform_encodingB) +
                              (resultPH0 == nullptr ? ", no result" : ", result") +
                              (error_stringPH0 == nullptr ? ", no error string" : ", error string"))) {
        return err;
    }
    // A null script is refused only after being recorded and entered.
    if (scriptZ == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    // Each requested handle is a new text block owned by the caller, made from the host's
    // configured result and error texts.
    if (resultPH0 != nullptr) {
        *resultPH0 = Memory().NewText(plugin_id, "script result", state.scriptResult);
    }
    if (error_stringPH0 != nullptr) {
        *error_stringPH0 = Memory().NewText(plugin_id, "script error", state.scriptErrorText);
    }
    return A_Err_NONE;
}

}  // namespace

// Registers the memory suite table under its name and version 1.
void RegisterMemorySuite(SuiteRegistry& suites) {
    suites.Add(kAEGPMemorySuite, kAEGPMemorySuiteVersion1, &S_memorySuite1);
}

// Each table gets the instantiation whose version number Enter records for the call.
void AddScriptEngine(AEGP_UtilitySuite5& version7, AEGP_UtilitySuite5& version11) {
    version7.AEGP_ExecuteScript = ExecuteScript<kAEGPUtilitySuiteVersion3>;
    version11.AEGP_ExecuteScript = ExecuteScript<kAEGPUtilitySuiteVersion5>;
}

}  // namespace lumispan::host
