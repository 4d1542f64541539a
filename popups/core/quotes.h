#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class TCustomQRSettings;

// The micro-pause reminder's quotes: a plain text file <program folder>Quotes/<name>.txt
// with one quote per line, shown in turn, one per reminder. The registry value
// QuoteIndex holds the index of the quote shown last.

inline constexpr std::string_view kDefaultQuote = "In the interests of your health, please take a break.";
inline constexpr std::string_view kQuotesFolder = "Quotes/";

// The quotes file's path, or nothing when Name is not a plain file name. The file
// is looked up without regard to case; one named exactly so comes first.
std::optional<std::string> QuotesFilePath(const std::string& programFolder, std::string_view name);

// The file's lines; nothing when it is missing, unreadable or implausibly large.
std::optional<std::vector<std::string>> ReadQuotesFile(const std::string& path);

// The quote at Index, which wraps to 0 once it passes the last line; the default
// quote when there is none (no lines, or a negative Index). Index is updated.
std::string PickQuote(const std::optional<std::vector<std::string>>& lines, int64_t& index);

// The next quote of the named file, advancing QuoteIndex in the user's settings
// whether or not the file could be read. A QuoteIndex that is not a number counts
// as -1.
std::string NextQuote(const TCustomQRSettings& settings, const std::string& programFolder,
                      std::string_view quotesFileName);

}  // namespace tw
