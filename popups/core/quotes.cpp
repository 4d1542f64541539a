/*
 * Picks the micro-pause reminder's next quote. NextQuote reads and advances the stored QuoteIndex
 * and resolves and reads the quotes file. PickQuote then chooses a line or the default quote, and
 * the new index is written back.
 */
#include "popups/core/quotes.h"

#include <charconv>
#include <cstdint>

#include "lib/client_settings.h"
#include "lib/file_text.h"
#include "lib/files.h"
#include "lib/strings.h"
#include "popups/core/plain_name.h"

namespace tw {
namespace {

// A quotes file is a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxQuotesFileSize = 4 * 1024 * 1024;

constexpr std::string_view kQuoteIndexValue = "QuoteIndex";

// A whole 32-bit integer with an optional minus sign, or nothing.
std::optional<int32_t> parseIndex(std::string_view text) {
    int32_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text, a leading '+' or space, or a value outside int32_t all give nothing.
    if (text.empty() || code != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> QuotesFilePath(const std::string& programFolder, std::string_view name) {
    if (!IsPlainName(name)) return std::nullopt;
    // The console stores the name proper-cased, whatever the case of the file's own name.
    const std::string folder = programFolder + std::string(kQuotesFolder);
    const std::string fileName = std::string(name) + ".txt";
    // When no case-blind match exists, the exact path is returned anyway, and ReadQuotesFile then
    // gives nothing if that file is missing.
    return FindFileCaseBlind(folder, fileName).value_or(folder + fileName);
}

std::optional<std::vector<std::string>> ReadQuotesFile(const std::string& path) {
    const std::optional<std::string> text = ReadFileText(path, kMaxQuotesFileSize);
    if (!text) return std::nullopt;
    return SplitLines(*text);
}

std::string PickQuote(const std::optional<std::vector<std::string>>& lines, int64_t& index) {
    if (!lines) return std::string(kDefaultQuote);
    // Wrapping comes before the negative test: with 3 lines, index 3 becomes 0 and picks the first
    // line; an empty list also resets the index to 0.
    if (index >= static_cast<int64_t>(lines->size())) index = 0;
    if (index < 0 || lines->empty()) return std::string(kDefaultQuote);
    return (*lines)[static_cast<size_t>(index)];
}

std::string NextQuote(const TCustomQRSettings& settings, const std::string& programFolder,
                      std::string_view quotesFileName) {
    const std::string stored = VarToStr(settings.ReadValue(kQuoteIndexValue, std::string("-1")));
    // Added in 64 bits so a stored 2147483647 cannot overflow; a missing or bad value gives -1 + 1
    // = 0.
    int64_t index = int64_t{parseIndex(stored).value_or(-1)} + 1;
    const std::optional<std::string> path = QuotesFilePath(programFolder, quotesFileName);
    const std::string quote = PickQuote(path ? ReadQuotesFile(*path) : std::nullopt, index);
    settings.WriteValue(kQuoteIndexValue, std::to_string(index));
    return quote;
}

}  // namespace tw
