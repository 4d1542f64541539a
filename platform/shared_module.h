#pragma once

#include <string>

namespace tw::platform {

// The address of Name in the shared module at Path. The module is loaded with every
// symbol bound at once and stays loaded for the rest of the program (the code that
// called into it may still run); loading it again finds it loaded. Nothing, with the
// loader's reason in Error, when the module cannot be loaded or lacks Name.
void* moduleSymbol(const std::string& path, const char* name, std::string* error);

}  // namespace tw::platform
