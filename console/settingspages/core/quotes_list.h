#pragma once

#include <string>
#include <vector>

// The quotes files the micro-pause reminder can show: the items of the
// micro-pause page's quote-file box.
namespace tw {

// The quotes folder below the program folder; the reminder, in Addins/, reads
// its Quotes/ subfolder.
inline constexpr const char* kQuotesFolder = "Addins/Quotes/";

// "Wisdom", the suite's own file, then the name of every .txt file (any case of
// the extension) of ProgramFolder's quotes folder, in case-blind name order,
// without its extension and proper-cased ("my quotes.txt" gives "My Quotes").
// Names are not checked for duplicates, so the suite's own file is listed twice.
std::vector<std::string> QuotesFileItems(const std::string& programFolder);

}  // namespace tw
