#pragma once

#include <string>
#include <string_view>
#include <vector>

// String routines of the suite's library. Strings are UTF-8 byte strings; positions
// and counts are in bytes and 1-based. The routines that shorten a text to a count
// never cut a multi-byte character in half: they keep one byte sequence fewer.
// Case-blind comparisons fold only the letters A to Z.
namespace tw {

// The first Count bytes of S; all of S when Count >= its length; empty for Count <= 0.
std::string LeftText(std::string_view s, int count);

// The last Count bytes of S; all of S when Count >= its length; empty for Count <= 0.
std::string RightText(std::string_view s, int count);

// Count bytes from position From (below 1 counts as 1); empty past the end or for Count <= 0.
std::string MidText(std::string_view s, int from, int count);

// Lower-cased, then upper-cased at the start and after a blank, "'", "-" or "(".
std::string ProperCase(std::string_view s);

// Splits S at the last byte that occurs in Delimiters: part 0 is the text after it,
// part 1 the text before it. Without a delimiter part 0 is empty and part 1 is S.
std::string SplitAtLast(std::string_view s, int part, std::string_view delimiters);

// 1-based position of the first SubText in S that starts after the first
// StartOffset bytes and ends at or before EndPos (EndPos <= 0 or past the end means
// the end of S). 0 when SubText is empty or does not occur.
int FindPos(std::string_view subText, std::string_view s, bool caseSensitive = false, int startOffset = 0,
            int endPos = 0);

std::string ReplaceChar(std::string_view s, char oldChar, char newChar);

// S without every byte that occurs in Chars.
std::string StripChars(std::string_view chars, std::string_view s);

// True for exactly "y", "yes", "true", "t", "1" or "-1" in any case; nothing is trimmed.
bool IsTrueText(std::string_view s);

std::string IfEmpty(std::string_view s, std::string_view defaultText);

// Every OldText replaced by NewText; inserted text is never searched again.
std::string ReplaceAll(std::string_view s, std::string_view oldText, std::string_view newText,
                       bool caseSensitive = true);

// The N-th field (1-based) where each byte of Delimiters ends a field; empty fields count.
std::string ExtractField(int n, std::string_view s, std::string_view delimiters);

// Every apostrophe doubled.
std::string DoubleQuotes(std::string_view s);

// An SQL literal: S cut to MaxLen when MaxLen > 0; empty gives null; a text with an
// apostrophe first has each double quote turned into an apostrophe, then every
// apostrophe doubled. The result may be longer than MaxLen.
std::string QuotedSQL(std::string_view s, int maxLen = 0);

// Prefix + "-" + a new GUID (36 upper-case characters, no braces).
std::string MakeUniqueName(std::string_view prefix);

// Case-blind comparisons folding A to Z, for names the suite matches without case.
bool SameText(std::string_view a, std::string_view b);
bool LessText(std::string_view a, std::string_view b);
std::string LowerCase(std::string_view s);
std::string UpperCase(std::string_view s);
std::string Trim(std::string_view s);

// The lines of a text: split at LF, CR LF or a lone CR; a last line without a
// line break counts, an empty text has none.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tw
