/*
 * Small helpers for the page engine: 1-based byte access to strings, percentages, a check for more
 * than one UTF-8 character, temporary file names, an average glyph size, HTML colour text and the
 * lookup of the viewer installer in the user's registry. Several string helpers pass their work on
 * to lib/ routines and add the engine's 1-based rules on top.
 */
#include "print/engine/print_misc.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFontMetrics>
#include <QSize>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "lib/files.h"
#include "lib/registry.h"
#include "lib/strings.h"

namespace tw {

std::string CopyRange(std::string_view s, int from, int to) {
    // The length counts both ends, so From 2 and To 4 take 3 bytes.
    if (to > from) return MidText(s, from, to - from + 1);
    // When To is not after From, only the byte at From is returned.
    return std::string(1, CharAt(s, from));
}

std::string ReplaceText(std::string_view s, std::string_view oldText, std::string_view newText) {
    return ReplaceAll(s, oldText, newText, true);
}

char CharAt(std::string_view s, int pos) {
    if (pos < 1 || static_cast<size_t>(pos) > s.size()) return '\0';
    return s[static_cast<size_t>(pos) - 1];
}

char FirstChar(std::string_view s) {
    return CharAt(s, 1);
}

std::string RemoveTrailingDelimiter(std::string_view delimiters, std::string_view s) {
    if (!s.empty() && delimiters.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
    return std::string(s);
}

int PercentOf(int a, int b) {
    if (b == 0) return 0;
    // Nearest-integer rounding under the default mode: PercentOf(1, 8) is 12.5, which rounds to
    // 12.
    return static_cast<int>(std::nearbyint(static_cast<double>(a) / b * 100.0));
}

bool HasSeveralCharacters(std::string_view text) {
    // Every byte after the first that continues no sequence begins another character.
    return text.size() > 1 && std::any_of(text.begin() + 1, text.end(), [](char c) {
               // Only bytes of the form 10xxxxxx continue a sequence; "é" (C3 A9) is therefore one
               // character and "ab" two.
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           });
}

std::string MakeTempFileName(std::string_view prefix, std::string_view extension) {
    std::string name = GetTempFolder() + std::string(prefix) + "XXXXXX" + std::string(extension);
    // mkostemps replaces the six X's with a unique suffix while keeping the extension's bytes at
    // the end, and creates the file; its descriptor is closed, so the caller reopens the file by
    // name.
    const int fd = mkostemps(name.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    if (fd < 0) return {};
    close(fd);
    return name;
}

QSize GetAverageCharSize(const QFontMetrics& metrics) {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Divides by the 52 letters measured.
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

std::string ColorToHtml(TColor color) {
    char text[8];
    // The red byte is the lowest: 0x0000FF becomes "#FF0000". The buffer holds "#", six digits and
    // the terminating zero.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
    return text;
}

std::string GetViewerInstaller() {
    TVettRegEdit registry;
    registry.RootKey = hkCurrentUser;
    registry.Access = kRead;
    registry.SetKey("SOFTWARE\\Leafview\\Install");
    const std::string installer = VarToStr(registry.ReadValue("InstallProgram", std::string()));
    std::error_code error;
    // The error_code overload makes a missing or unreadable path yield false instead of throwing.
    if (installer.empty() || !std::filesystem::is_regular_file(installer, error)) return {};
    return installer;
}

}  // namespace tw
