#pragma once

#include <string>

#include "platform/atomic_file.h"

// The settings document a user starts with, and the console's first-start step
// that writes it.
namespace tw {

// The default document: every element of the shared element table with its
// default value, on one line, without a declaration or white space (1835
// characters).
const std::string& DefaultSettingsText();

// DataPath + "10207.xml".
std::string SettingsDocumentPath(const std::string& dataPath);

// Writes the default text followed by CR LF to DataPath's 10207.xml unless an
// entry of that name exists: an existing file, even an empty one, is left alone,
// also when it appears while this runs. Failed carries the reason, naming the file.
platform::CreateFileResult WriteDefaultSettingsDocument(const std::string& dataPath,
                                                        std::string* error = nullptr);

}  // namespace tw
