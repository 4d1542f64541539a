/*
 * Converts the info block's stored date to and from short date text, treating NaN or values below
 * 2.0 as no date.
 */
#include "print/document/file_info.h"

#include <stdexcept>

#include "lib/date_text.h"

namespace tw {

std::string TFileInfo::FileDate() const {
    const double date = block_.fileDate();
    // NaN, too, is no date.
    if (!(date >= 2.0)) return {};
    return FormatDateTime("ddddd", date);
}

void TFileInfo::SetFileDate(std::string_view text) {
    if (text.empty()) return;
    const std::optional<TDateTime> date = TryStrToDateTime(text);
    // When parsing fails the block keeps its old date.
    if (!date) throw std::invalid_argument("'" + std::string(text) + "' is not a valid date");
    block_.setFileDate(*date);
}

}  // namespace tw
