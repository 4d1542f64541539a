#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/date_time.h"

// A settings document that does not parse: what is wrong with it, and the way out,
// setting it aside so that the console can go on from the defaults.
namespace tw {

// Why Text cannot be used as the settings document read from Path ("<Path>:
// malformed XML at byte 901: ..."), as a save would find it; empty when it parses.
std::string SettingsDocumentFault(std::string_view text, const std::string& path);

// The name a document set aside is kept under, as the user is told it:
// "10207-damaged-<date>-<time>.xml".
std::string SetAsideDocumentName();

// Renames DataPath's 10207.xml beside itself under a dated name
// ("10207-damaged-20240315-093012.xml", kept and never overwritten) and writes the
// default document in its place: the defaults the agent also runs on when it has
// no document. The full name it was kept under, or nothing with the reason in
// Error naming the file.
std::optional<std::string> SetSettingsDocumentAside(const std::string& dataPath, TDateTime when,
                                                    std::string* error = nullptr);

}  // namespace tw
