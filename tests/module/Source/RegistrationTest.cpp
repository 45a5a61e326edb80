// What the module tells the host before any command: the registration values, which the
// Windows module's PiPL repeats together with the words global set-up reports.
#include <cstdint>
#include <map>

#include "FileBytes.h"
#include "ModuleFixture.h"

namespace {

using lumispan::host::Registration;

TEST_F(ModuleTest, RegistrationValues) {
    Registration r;
    ASSERT_EQ(module->ReadRegistration(&r), PF_Err_NONE);
    // The registration callback is called exactly once.
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.name, "Lumispan");
    EXPECT_EQ(r.matchName, "Orvane Lumispan");
    EXPECT_EQ(r.category, "Orvane");
    EXPECT_EQ(r.entryPoint, "EffectMain");
    EXPECT_EQ(r.kind, 0x65464B54);  // 'eFKT'
    EXPECT_EQ(r.apiVersion, 13);
    EXPECT_EQ(r.apiSubversion, 27);
    EXPECT_EQ(r.reservedInfo, 8);
}

// Records the pointer the callback received, to check it is passed through unchanged.
void* S_seenPtr = nullptr;
// Returns a non-zero code that the entry point must hand back as its own result.
PF_Err RefusingCallback(PF_PluginDataPtr inPtr, const A_u_char*, const A_u_char*, const A_u_char*, const A_u_char*,
                        A_long, A_long, A_long, A_long) {
    S_seenPtr = inPtr;
    return 0x1234;
}

TEST_F(ModuleTest, RegistrationReturnsTheCallbacksResult) {
    int token = 0;
    // The entry point returns the callback's code untouched, and the callback sees `token`'s
    // address as its data pointer.
    EXPECT_EQ(module->PluginDataEntry()(&token, RefusingCallback, host.BasicSuite(), "host", "1"), 0x1234);
    EXPECT_EQ(S_seenPtr, &token);
}

// The PiPL as a map from property key ('kind', 'name'...) to its data.
std::map<std::string, std::vector<unsigned char>> ReadPiPL(const std::vector<unsigned char>& b) {
    // Little-endian 32-bit read. `at()` throws on a truncated buffer instead of reading past it.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8 | std::uint32_t(b.at(at + 2)) << 16 |
               std::uint32_t(b.at(at + 3)) << 24;
    };
    // The key's bytes are stored in reverse, so they are read from +3 down to +0 to give the
    // readable order, e.g. "kind".
    auto key = [&](std::size_t at) { return std::string{char(b.at(at + 3)), char(b.at(at + 2)), char(b.at(at + 1)), char(b.at(at))}; };
    std::map<std::string, std::vector<unsigned char>> props;
    // The property count is at offset 6, and the first property starts at 10.
    const std::uint32_t count = u32(6);
    std::size_t at = 10;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each property has a 16-byte header with the key at +4 and the data length at +12. The
        // data is padded to 4 bytes, so a length of 5 moves `at` on by 16 + 8 = 24.
        const std::uint32_t length = u32(at + 12);
        props[key(at + 4)] = std::vector<unsigned char>(b.begin() + at + 16, b.begin() + at + 16 + length);
        at += 16 + ((length + 3) & ~3u);
    }
    // The last property must end exactly at the end of the file, with no bytes left over.
    EXPECT_EQ(at, b.size());
    return props;
}

// A length byte followed by that many characters. Empty data, such as a missing key, gives "".
std::string PascalString(const std::vector<unsigned char>& data) {
    return data.empty() ? std::string() : std::string(data.begin() + 1, data.begin() + 1 + data[0]);
}
// Little-endian, and data shorter than 4 bytes reads as 0.
std::uint32_t Word32(const std::vector<unsigned char>& d) {
    return d.size() < 4 ? 0 : (d[0] | d[1] << 8 | d[2] << 16 | std::uint32_t(d[3]) << 24);
}

TEST_F(ModuleTest, PiPLCarriesWhatTheModuleReports) {
    auto pipl = ReadPiPL(ReadFileBytes(LUMISPAN_PIPL_FILE));
    Registration r;
    ASSERT_EQ(module->ReadRegistration(&r), PF_Err_NONE);
    EXPECT_EQ(PascalString(pipl["name"]), r.name);
    EXPECT_EQ(PascalString(pipl["eMNA"]), r.matchName);
    EXPECT_EQ(PascalString(pipl["catg"]), r.category);
    // The entry name is stored as a null-terminated string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pipl["8664"].data())), r.entryPoint);
    EXPECT_EQ(Word32(pipl["kind"]), static_cast<std::uint32_t>(r.kind));
    // The version is in the low 16 bits and the subversion in the high 16: 13 | 27 << 16 =
    // 1769485.
    EXPECT_EQ(Word32(pipl["eSVR"]), static_cast<std::uint32_t>(r.apiVersion | r.apiSubversion << 16));
    EXPECT_EQ(Word32(pipl["aeFL"]), static_cast<std::uint32_t>(r.reservedInfo));

    // Version and out flags are known only after global set-up reports them.
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    const PF_OutData words = module->LastOut();
    EXPECT_EQ(Word32(pipl["eVER"]), words.my_version);
    EXPECT_EQ(Word32(pipl["eGLO"]), static_cast<std::uint32_t>(words.out_flags));
    EXPECT_EQ(Word32(pipl["eGL2"]), static_cast<std::uint32_t>(words.out_flags2));
    EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
}

}  // namespace
