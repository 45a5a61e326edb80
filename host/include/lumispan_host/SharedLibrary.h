// A loaded module file. The platform's loader lives behind this class alone (dlopen here; a
// Windows build of the host gives it a LoadLibrary body), so the rest of the host stays portable.
#pragma once

#include <memory>
#include <string>

namespace lumispan::host {

class SharedLibrary {
public:
    // Loads the file with every symbol bound at once and kept out of the global namespace. The
    // code stays mapped until the process ends, so sanitizer reports at exit can still name it.
    // Null, with a one-line reason in *error, when the file can't be loaded.
    static std::unique_ptr<SharedLibrary> Open(const std::string& path, std::string* error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The exported symbol's address, null when the module doesn't export it.
    void* Symbol(const char* name) const;

private:
    explicit SharedLibrary(void* handle) : mHandle(handle) {}
    void* mHandle;
};

}  // namespace lumispan::host
