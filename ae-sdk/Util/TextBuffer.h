// Outside text read in place as a stream: it ends at the given length or at a NUL inside it, and
// is never looked at past either. The arbitrary-data SCAN callbacks parse the host's text with it.
#pragma once

#include <cstddef>
#include <cstring>
#include <streambuf>

class TextBuffer : public std::streambuf {
public:
    TextBuffer(const char* text, std::size_t length) {
        if (text == nullptr) {
            length = 0;
        } else if (const void* nul = std::memchr(text, '\0', length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
        }
        char* begin = const_cast<char*>(text);  // get area only: never written through
        setg(begin, begin, begin + length);
    }
};
