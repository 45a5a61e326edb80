/*
 * Wraps a dlopen handle: Open loads a library or reports why it failed, Symbol looks names up with
 * dlsym, and destruction calls dlclose.
 */
#include "lumispan_host/SharedLibrary.h"

#include <dlfcn.h>

namespace lumispan::host {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& path, std::string* error) {
    // RTLD_NODELETE keeps the library's code mapped even after the destructor's dlclose.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* why = dlerror();
            *error = why != nullptr ? why : ("cannot load " + path);
        }
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() { dlclose(mHandle); }

void* SharedLibrary::Symbol(const char* name) const { return dlsym(mHandle, name); }

}  // namespace lumispan::host
