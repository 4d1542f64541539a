/*
 * Loads a module with dlopen and looks up one symbol in it. The handle is never closed, so the
 * symbol stays usable.
 */
#include "platform/shared_module.h"

#include <dlfcn.h>

namespace tw::platform {

void* moduleSymbol(const std::string& path, const char* name, std::string* error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror gives the loader's text for the failed load.
        if (error != nullptr) *error = dlerror();
        return nullptr;
    }
    void* symbol = dlsym(module, name);
    if (symbol == nullptr && error != nullptr) *error = path + " has no " + name;
    return symbol;
}

}  // namespace tw::platform
