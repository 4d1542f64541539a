/*
 * Lists the quote-file box's items: the default quotes file first, then each .txt file found in
 * the quotes folder.
 */
#include "console/settingspages/core/quotes_list.h"

#include "lib/break_settings_table.h"
#include "lib/files.h"
#include "lib/strings.h"

namespace tw {

std::vector<std::string> QuotesFileItems(const std::string& programFolder) {
    std::vector<std::string> items{std::string(DefaultText(element::MPQuotesFile))};
    std::vector<std::string> files;
    FindFiles(programFolder + kQuotesFolder + "*.txt", files, faArchive, false);
    for (const std::string& file : files) {
        const std::string name = SplitAtLast(file, 0, "/");
        // Subtracting 4 drops ".txt", so "my quotes.txt" becomes "my quotes" before proper-casing.
        items.push_back(ProperCase(name.substr(0, name.size() - 4)));
    }
    return items;
}

}  // namespace tw
