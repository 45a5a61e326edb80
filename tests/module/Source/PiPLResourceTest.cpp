// The PiPL resource as the host finds it in the Windows module: type "PIPL", id 16000, English
// (United States), the same bytes as the registration it describes. Read both ways a host can
// look: from the file mapped as data (a plug-in scan) and from the loaded module.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ExpectedPiPL.h"
#include "ModuleFixture.h"

namespace {

constexpr WORD kUSEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);  // 1033

struct Resource {
    bool found = false;
    std::vector<unsigned char> bytes;
};

Resource FindPiPL(HMODULE module, WORD language) {
    Resource r;
    HRSRC info = FindResourceExA(module, "PIPL", MAKEINTRESOURCEA(16000), language);
    if (info == nullptr) {
        return r;
    }
    HGLOBAL loaded = LoadResource(module, info);
    const auto* data = static_cast<const unsigned char*>(LockResource(loaded));
    r.found = data != nullptr;
    if (data != nullptr) {
        r.bytes.assign(data, data + SizeofResource(module, info));
    }
    return r;
}

// Every id of the resource type, and every language of the one id.
std::vector<std::uintptr_t> PiPLIds(HMODULE module) {
    std::vector<std::uintptr_t> ids;
    EnumResourceNamesA(
        module, "PIPL",
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR param) -> BOOL {
            reinterpret_cast<std::vector<std::uintptr_t>*>(param)->push_back(reinterpret_cast<std::uintptr_t>(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

std::vector<WORD> PiPLLanguages(HMODULE module) {
    std::vector<WORD> languages;
    EnumResourceLanguagesA(
        module, "PIPL", MAKEINTRESOURCEA(16000),
        [](HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param) -> BOOL {
            reinterpret_cast<std::vector<WORD>*>(param)->push_back(language);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    return languages;
}

struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};

TEST_F(ModuleTest, ThePiPLResourceIsFoundByTypeIdAndLanguage) {
    std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule> asData(
        LoadLibraryExA(LUMISPAN_MODULE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_NE(asData, nullptr) << GetLastError();
    HMODULE loaded = nullptr;
    ASSERT_TRUE(
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(module->PluginDataEntry()), &loaded));

    const struct {
        const char* name;
        HMODULE module;
    } ways[] = {{"mapped as data", asData.get()}, {"loaded", loaded}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const Resource pipl = FindPiPL(way.module, kUSEnglish);
        ASSERT_TRUE(pipl.found);
        EXPECT_EQ(pipl.bytes.size(), 282u);
        EXPECT_EQ(pipl.bytes, ExpectedPiPL());
        EXPECT_EQ(PiPLIds(way.module), std::vector<std::uintptr_t>{16000});
        EXPECT_EQ(PiPLLanguages(way.module), std::vector<WORD>{kUSEnglish});
    }
}

}  // namespace
