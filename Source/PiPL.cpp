/*
 * Serializes the plug-in's property list into the byte layout of a PiPL resource. PiPLWriter
 * appends each property to its body as a record and counts it. Finish then prepends a header of a
 * reserved word, a version and that count, so every record must be added before Finish is called.
 * BuildPiPL writes the properties in a fixed order from PluginInfo values.
 */
#include "PiPL.h"

#include <cstdint>
#include <cstring>

#include "PluginInfo.h"

namespace {

// Four-character codes are written as 32-bit little-endian integers of the code's value:
// 'kind' is stored as the bytes d, n, i, k.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

class PiPLWriter {
public:
    std::vector<unsigned char> Finish() const {
        std::vector<unsigned char> out;
        Put16(out, 1);  // reserved
        Put32(out, 0);  // PiPL version
        Put32(out, mRecords);
        out.insert(out.end(), mBody.begin(), mBody.end());
        return out;
    }

    void Int32(const char (&key)[5], std::uint32_t value) {
        std::vector<unsigned char> data;
        Put32(data, value);
        Record(key, data, data.size());
    }

    void TwoInt16(const char (&key)[5], std::uint16_t first, std::uint16_t second) {
        std::vector<unsigned char> data;
        Put16(data, first);
        Put16(data, second);
        Record(key, data, data.size());
    }

    // The one 2-byte property: its length says 2, the two padding bytes are not counted.
    void Int16(const char (&key)[5], std::uint16_t value) {
        std::vector<unsigned char> data;
        Put16(data, value);
        Record(key, data, data.size());
    }

    // One length byte, then the characters, no terminating zero; the padding is counted.
    void PascalString(const char (&key)[5], const char* text) {
        const std::size_t n = std::strlen(text);
        std::vector<unsigned char> data;
        data.push_back(static_cast<unsigned char>(n));
        data.insert(data.end(), text, text + n);
        // A nine-character name makes 10 bytes of data and a length field of 12. The length is a
        // single byte, so the text must be at most 255 characters.
        Record(key, data, Padded(data.size()));
    }

    // The characters and the terminating zero; the padding is counted.
    void CString(const char (&key)[5], const char* text) {
        // For "abc" the data is 4 bytes, already aligned, so the length field is 4 and no padding
        // follows.
        const std::size_t n = std::strlen(text) + 1;
        std::vector<unsigned char> data(text, text + n);
        Record(key, data, Padded(data.size()));
    }

private:
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    static std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t(3); }

    static void Put16(std::vector<unsigned char>& out, std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v & 0xFF));
        out.push_back(static_cast<unsigned char>(v >> 8));
    }
    static void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
        }
    }

    // Each record is a 16-byte head (signature, key, id, length field) followed by the data and
    // zeros up to the next multiple of 4. The length field is passed separately because some kinds
    // count the padding and Int16 does not.
    void Record(const char (&key)[5], const std::vector<unsigned char>& data, std::size_t lengthField) {
        Put32(mBody, FourCC("8BIM"));
        Put32(mBody, FourCC(key));
        Put32(mBody, 0);  // property id
        Put32(mBody, static_cast<std::uint32_t>(lengthField));
        mBody.insert(mBody.end(), data.begin(), data.end());
        // Padding follows the real data size, whatever the length field says, so the next record
        // always starts 4-aligned.
        mBody.resize(mBody.size() + (Padded(data.size()) - data.size()), 0);
        ++mRecords;
    }

    std::vector<unsigned char> mBody;
    std::uint32_t mRecords = 0;
};

}  // namespace

std::vector<unsigned char> BuildPiPL() {
    PiPLWriter w;
    w.Int32("kind", static_cast<std::uint32_t>(PluginInfo::kKind));
    w.PascalString("name", PluginInfo::kName);
    w.PascalString("catg", PluginInfo::kCategory);
    w.CString("8664", PluginInfo::kEntryPoint);  // the Windows x64 entry point
    w.TwoInt16("ePVR", PluginInfo::kPiPLVersionMajor, PluginInfo::kPiPLVersionMinor);
    w.TwoInt16("eSVR", static_cast<std::uint16_t>(PluginInfo::kApiVersion),
               static_cast<std::uint16_t>(PluginInfo::kApiSubversion));
    w.Int32("eVER", PluginInfo::kVersion);
    w.Int16("eINF", PluginInfo::kInfoFlags);
    w.Int32("eGLO", static_cast<std::uint32_t>(PluginInfo::kOutFlags));
    w.Int32("eGL2", static_cast<std::uint32_t>(PluginInfo::kOutFlags2));
    w.PascalString("eMNA", PluginInfo::kMatchName);
    w.Int32("aeFL", static_cast<std::uint32_t>(PluginInfo::kReservedInfo));
    return w.Finish();
}
