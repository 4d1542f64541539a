/*
 * Text helpers for the suite that work on bytes, with case folding limited to ASCII letters.
 * FindPos and MidText count positions from 1, and FindPos returns 0 for "not found". LeftText,
 * RightText and MidText count bytes but move their cut points so they never split a UTF-8
 * sequence. ReplaceAll builds on FindPos, and QuotedSQL builds on LeftText, ReplaceChar and
 * DoubleQuotes.
 */
#include "lib/strings.h"

#include <algorithm>

#include "platform/guid.h"

namespace tw {
namespace {

char lowerAscii(char c) {
    // Only A to Z change; UTF-8 bytes and every other byte pass through unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isContinuationByte(char c) {
    // A continuation byte has the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Moves a cut position back until it no longer splits a UTF-8 sequence.
size_t cutBackToCharacter(std::string_view s, size_t cut) {
    // A cut at 0 or at the end never moves. In "aé" (61 C3 A9), a cut at 2 falls on A9 and moves
    // back to 1.
    while (cut > 0 && cut < s.size() && isContinuationByte(s[cut]))
        --cut;
    return cut;
}

// Moves a start position forward past the continuation bytes of a split sequence.
size_t startAtCharacter(std::string_view s, size_t start) {
    // A start inside a sequence moves forward to the next character or to the end.
    while (start < s.size() && isContinuationByte(s[start]))
        ++start;
    return start;
}

bool equalAt(std::string_view s, size_t at, std::string_view sub, bool caseSensitive) {
    // Callers keep at + sub.size() within s, and no bounds check is made here.
    for (size_t i = 0; i < sub.size(); ++i) {
        const char a = s[at + i];
        const char b = sub[i];
        if (caseSensitive ? a != b : lowerAscii(a) != lowerAscii(b)) return false;
    }
    return true;
}

}  // namespace

std::string LeftText(std::string_view s, int count) {
    if (count <= 0) return {};
    if (static_cast<size_t>(count) >= s.size()) return std::string(s);
    // LeftText("aé", 2) gives "a": the result can be shorter than count but never holds half a
    // character.
    return std::string(s.substr(0, cutBackToCharacter(s, static_cast<size_t>(count))));
}

std::string RightText(std::string_view s, int count) {
    if (count <= 0) return {};
    if (static_cast<size_t>(count) >= s.size()) return std::string(s);
    // In "éa" with count 2, the start 1 lands on A9 and moves to 2, giving "a".
    return std::string(s.substr(startAtCharacter(s, s.size() - static_cast<size_t>(count))));
}

std::string MidText(std::string_view s, int from, int count) {
    // A from below 1 is treated as 1; from is converted to a 0-based start below.
    if (from < 1) from = 1;
    if (count <= 0 || static_cast<size_t>(from) > s.size()) return {};
    const size_t start = static_cast<size_t>(from) - 1;
    const size_t end = std::min(s.size(), start + static_cast<size_t>(count));
    const size_t safeEnd = cutBackToCharacter(s, end);
    // The min keeps start from passing end. For "€" (3 bytes), from 2 and count 1, the end moves
    // back to 0 and the start moves forward to 3, so the result is empty rather than a negative
    // length.
    const size_t safeStart = std::min(startAtCharacter(s, start), safeEnd);
    return std::string(s.substr(safeStart, safeEnd - safeStart));
}

std::string ProperCase(std::string_view s) {
    std::string lower = LowerCase(s);
    std::string result = lower;
    for (size_t i = 0; i < result.size(); ++i) {
        // A letter is capitalised at the start of the text and after a space, apostrophe, hyphen
        // or opening parenthesis: "o'neil-smith (jr)" gives "O'Neil-Smith (Jr)".
        const bool wordStart = i == 0 || lower[i - 1] == ' ' || lower[i - 1] == '\'' || lower[i - 1] == '-' ||
                               lower[i - 1] == '(';
        if (wordStart) result[i] = upperAscii(result[i]);
    }
    return result;
}

std::string SplitAtLast(std::string_view s, int part, std::string_view delimiters) {
    const size_t at = s.find_last_of(delimiters);
    // Part 0 is the text after the last delimiter; any other part is the text before it. For
    // "a/b/c", part 0 gives "c" and part 1 gives "a/b". With no delimiter, part 0 is empty and the
    // other parts are the whole text.
    if (at == std::string_view::npos) return part == 0 ? std::string() : std::string(s);
    return part == 0 ? std::string(s.substr(at + 1)) : std::string(s.substr(0, at));
}

int FindPos(std::string_view subText, std::string_view s, bool caseSensitive, int startOffset, int endPos) {
    // An empty search text is never found.
    if (subText.empty()) return 0;
    if (startOffset < 0) startOffset = 0;
    const size_t end =
        (endPos <= 0 || static_cast<size_t>(endPos) > s.size()) ? s.size() : static_cast<size_t>(endPos);
    if (subText.size() > end) return 0;
    // startOffset is 0-based and the result is 1-based; an offset past the end finds nothing.
    for (size_t at = static_cast<size_t>(startOffset); at + subText.size() <= end; ++at) {
        if (equalAt(s, at, subText, caseSensitive)) return static_cast<int>(at) + 1;
    }
    return 0;
}

std::string ReplaceChar(std::string_view s, char oldChar, char newChar) {
    std::string result(s);
    std::replace(result.begin(), result.end(), oldChar, newChar);
    return result;
}

std::string StripChars(std::string_view chars, std::string_view s) {
    std::string result;
    result.reserve(s.size());
    for (char c : s) {
        if (chars.find(c) == std::string_view::npos) result.push_back(c);
    }
    return result;
}

bool IsTrueText(std::string_view s) {
    const std::string lower = LowerCase(s);
    // Matching ignores case, and "-1" counts as true as well as "1".
    return lower == "y" || lower == "yes" || lower == "true" || lower == "t" || lower == "1" || lower == "-1";
}

std::string IfEmpty(std::string_view s, std::string_view defaultText) {
    return std::string(s.empty() ? defaultText : s);
}

std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText,
                       bool caseSensitive) {
    std::string result(s);
    // An empty oldText would be found nowhere by FindPos, so the text is returned unchanged.
    if (oldText.empty()) return result;
    int offset = 0;
    while (true) {
        const int at = FindPos(oldText, result, caseSensitive, offset, 0);
        if (at == 0) break;
        result.replace(static_cast<size_t>(at) - 1, oldText.size(), newText);
        // Searching resumes after the inserted text, so a replacement that contains oldText is not
        // searched again. DoubleQuotes("it's") gives "it''s" and stops there.
        offset = at - 1 + static_cast<int>(newText.size());
    }
    return result;
}

std::string ExtractField(int n, std::string_view s, std::string_view delimiters) {
    // Fields count from 1; a field past the last gives empty text.
    if (n <= 0) return {};
    size_t start = 0;
    for (int field = 1;; ++field) {
        const size_t end = s.find_first_of(delimiters, start);
        if (field == n)
            return std::string(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
}

std::string DoubleQuotes(std::string_view s) {
    return ReplaceAll(s, "'", "''");
}

std::string QuotedSQL(std::string_view s, int maxLen) {
    std::string text = maxLen > 0 ? LeftText(s, maxLen) : std::string(s);
    if (text.empty()) return "null";
    // The text is cut to maxLen first; empty text becomes an unquoted null. When the text has a
    // single quote, double quotes become single quotes and then every single quote is doubled:
    // it's "x" gives 'it''s ''x'''.
    if (text.find('\'') != std::string::npos) text = DoubleQuotes(ReplaceChar(text, '"', '\''));
    return "'" + text + "'";
}

std::string MakeUniqueName(std::string_view prefix) {
    return std::string(prefix) + "-" + platform::newGuid();
}

bool SameText(std::string_view a, std::string_view b) {
    // The lengths are compared first, which also keeps equalAt inside b.
    return a.size() == b.size() && equalAt(a, 0, b, false);
}

bool LessText(std::string_view a, std::string_view b) {
    // Compares with ASCII case ignored; a text that is a prefix of another sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lowerAscii(x) < lowerAscii(y); });
}

std::string LowerCase(std::string_view s) {
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(), lowerAscii);
    return result;
}

std::string UpperCase(std::string_view s) {
    std::string result(s);
    std::transform(result.begin(), result.end(), result.begin(), upperAscii);
    return result;
}

std::string Trim(std::string_view s) {
    // Any byte up to and including the space counts as blank, so control characters are trimmed
    // too; UTF-8 bytes are above that and are kept.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t start = 0;
    size_t end = s.size();
    while (start < end && blank(s[start]))
        ++start;
    while (end > start && blank(s[end - 1]))
        --end;
    return std::string(s.substr(start, end - start));
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // CR, LF and CR LF each end a line: "a\r\n\nb" gives "a", "" and "b". A final line break
        // adds no empty last line, so "a\n" gives just "a".
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace tw
