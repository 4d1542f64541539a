#pragma once

#include <string>
#include <string_view>

#include "print/engine/colors.h"

class QFontMetrics;
class QSize;

// General routines of the page engine. The string, number, user-name and
// temporary-folder routines it shares with the suite are those of lib/ (LeftText,
// RightText, MidText, StripChars, StrToFloatOrZero, StrToIntOrZero,
// GetLocalUserName, GetTempFolder). Positions are 1-based bytes.
namespace tw {

// The bytes From..To of S when To > From, otherwise the single byte at From (a byte
// of code 0 when From lies outside S).
std::string CopyRange(std::string_view s, int from, int to);

// Every OldText replaced by NewText, case-sensitive; inserted text is not searched.
std::string ReplaceText(std::string_view s, std::string_view oldText, std::string_view newText);

// The byte at Pos, code 0 outside 1..length.
char CharAt(std::string_view s, int pos);
char FirstChar(std::string_view s);

// S without its last byte when that byte is one of Delimiters.
std::string RemoveTrailingDelimiter(std::string_view delimiters, std::string_view s);

// A / B x 100 to the nearest integer (halves to even); 0 when B is 0.
int PercentOf(int a, int b);

template <typename T>
const T& VarMax(const T& a, const T& b) {
    return a > b ? a : b;
}

// Whether a UTF-8 text holds more than one character: only such a text can be
// wrapped or cut to a width.
bool HasSeveralCharacters(std::string_view text);

// A new empty file in the temporary folder whose name begins with Prefix and ends
// with Extension, its full name; empty (errno saying why) when none could be made.
std::string MakeTempFileName(std::string_view prefix, std::string_view extension = {});

// The average width of the letters A to Z and a to z, and the text height, in the
// given font's pixels.
QSize GetAverageCharSize(const QFontMetrics& metrics);

// "#RRGGBB" of a stored colour, in upper-case hexadecimal.
std::string ColorToHtml(TColor color);

// The report viewer's installer: the file named by the value InstallProgram of the
// user's key SOFTWARE\Leafview\Install; empty when the key or value is missing or
// the file no longer exists.
std::string GetViewerInstaller();

// The outcome of sending a report by e-mail.
struct TErrorOK {
    std::string ErrorText;  // the last problem's message; empty when none
    int ErrorCode = -1;     // -1 no problem; 1..26 the mail error; 33 no viewer installer; 34 unknown
    bool Succeeded = true;  // false only when the mail program reported an error
};

}  // namespace tw
