// Resources/Lumispan.rc as the resource compiler builds it: one PIPL resource, id 16000,
// language 1033, whose bytes are the module's PiPL.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExpectedPiPL.h"
#include "FileBytes.h"

namespace {

// One entry of a compiled .res file.
struct ResourceEntry {
    std::u16string typeName;  // empty when the type is a number
    std::uint16_t typeId = 0;
    std::u16string name;
    std::uint16_t nameId = 0;
    std::uint16_t language = 0;
    std::vector<unsigned char> data;
};

class ResReader {
public:
    explicit ResReader(const std::vector<unsigned char>& bytes) : mBytes(bytes) {}

    // False at the end of the file or on a damaged entry (then ok() is false too).
    bool Next(ResourceEntry* e) {
        if (mPos == mBytes.size()) {
            return false;
        }
        const std::size_t start = mPos;
        std::uint32_t dataSize = 0, headerSize = 0;
        if (!U32(&dataSize) || !U32(&headerSize) || !NameOrId(&e->typeName, &e->typeId) ||
            !NameOrId(&e->name, &e->nameId)) {
            return Damaged();
        }
        mPos = Align4(mPos);
        std::uint32_t dataVersion = 0, version = 0, characteristics = 0;
        std::uint16_t memoryFlags = 0;
        if (!U32(&dataVersion) || !U16(&memoryFlags) || !U16(&e->language) || !U32(&version) ||
            !U32(&characteristics)) {
            return Damaged();
        }
        if (mPos != start + headerSize || mPos + dataSize > mBytes.size()) {
            return Damaged();
        }
        e->data.assign(mBytes.begin() + mPos, mBytes.begin() + mPos + dataSize);
        mPos = std::min(Align4(mPos + dataSize), mBytes.size());
        return true;
    }
    bool ok() const { return mOk; }

private:
    static std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }
    bool Damaged() {
        mOk = false;
        return false;
    }
    bool U16(std::uint16_t* v) {
        if (mPos + 2 > mBytes.size()) {
            return false;
        }
        *v = static_cast<std::uint16_t>(mBytes[mPos] | (mBytes[mPos + 1] << 8));
        mPos += 2;
        return true;
    }
    bool U32(std::uint32_t* v) {
        std::uint16_t lo = 0, hi = 0;
        if (!U16(&lo) || !U16(&hi)) {
            return false;
        }
        *v = lo | (std::uint32_t(hi) << 16);
        return true;
    }
    // 0xFFFF and a number, or a zero-terminated UTF-16 name.
    bool NameOrId(std::u16string* name, std::uint16_t* id) {
        std::uint16_t c = 0;
        if (!U16(&c)) {
            return false;
        }
        if (c == 0xFFFF) {
            return U16(id);
        }
        while (c != 0) {
            name->push_back(static_cast<char16_t>(c));
            if (!U16(&c)) {
                return false;
            }
        }
        return true;
    }

    const std::vector<unsigned char>& mBytes;
    std::size_t mPos = 0;
    bool mOk = true;
};

TEST(ResourceScript, CarriesThePiPLAsResourcePIPL16000InLanguage1033) {
    const std::vector<unsigned char> res = ReadFileBytes(LUMISPAN_RES_FILE);
    ASSERT_FALSE(res.empty()) << LUMISPAN_RES_FILE;

    std::vector<ResourceEntry> entries;
    ResReader reader(res);
    for (ResourceEntry e; reader.Next(&e); e = ResourceEntry()) {
        if (!e.data.empty()) {  // a .res file starts with an empty entry
            entries.push_back(e);
        }
    }
    ASSERT_TRUE(reader.ok()) << "damaged .res file";
    ASSERT_EQ(entries.size(), 1u);
    const ResourceEntry& pipl = entries[0];
    EXPECT_EQ(pipl.typeName, u"PIPL");
    EXPECT_TRUE(pipl.name.empty());
    EXPECT_EQ(pipl.nameId, 16000);
    EXPECT_EQ(pipl.language, 1033);
    EXPECT_EQ(FirstDifference(pipl.data, ExpectedPiPL()), -1);
}

}  // namespace
