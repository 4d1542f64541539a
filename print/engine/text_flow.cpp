// Running text: writing, wrapping, cutting and justifying lines, tab positions and
// page tokens. Widths are those of the page canvas's current font in device pixels.
#include <algorithm>
#include <string_view>
#include <vector>

#include "lib/date_text.h"
#include "lib/date_time.h"
#include "lib/strings.h"
#include "print/engine/print_misc.h"
#include "print/engine/prn_printer.h"

namespace tw {
namespace {

// Write's tab grid and WriteLn's, in device pixels from the left margin.
constexpr int kWriteTabWidth = 150;
constexpr int kWriteLnTabWidth = 200;

bool isBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The byte offset just past each character of a UTF-8 text.
std::vector<size_t> characterEnds(std::string_view text) {
    std::vector<size_t> ends;
    for (size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
    }
    return ends;
}

// How much of the text after a tab must fit behind the tab stop, in bytes: when it
// holds a further tab, its first word with the blank that ends it (a text that
// starts with a blank measures that one character); otherwise 0, for all of it.
// A tab is a blank too, so a text with a tab always has a first blank.
size_t firstWordAfterTab(std::string_view rest) {
    if (rest.find('\t') == std::string_view::npos) return 0;
    return static_cast<size_t>(std::find_if(rest.begin(), rest.end(), isBlank) - rest.begin()) + 1;
}

}  // namespace

void TPrnPrinter::Write(const std::string& text) {
    if (GetColumnRight() < x_) NewLine();
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) {
        Write(text.substr(0, tab));
        const std::string rest = text.substr(tab + 1);
        NextTabStop();
        const size_t firstWord = firstWordAfterTab(rest);
        const int width =
            canvas_->TextWidth(firstWord > 0 ? std::string_view(rest).substr(0, firstWord) : rest);
        if (width >= GetColumnRight() - x_) NewLine();
        Write(rest);
        return;
    }
    const int width = canvas_->TextWidth(text);
    if (width > GetColumnRight() - x_ && HasSeveralCharacters(text)) {
        if (wordWrap_) {
            WriteWrapped(text, true);
        } else {
            Write(TruncateToWidth(text, GetColumnRight() - x_));
        }
        return;
    }
    if (y_ + lineHeight_ >= GetPrintAreaHeight()) columnBreak();
    canvas_->TextOut(GetLeftMarginPixels() + x_, GetTopMarginPixels() + y_, text);
    x_ += width;
}

void TPrnPrinter::WriteLn(const std::string& text) {
    std::string line = text;
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) {
        Write(text.substr(0, tab));
        if (GetColumnRight() < (x_ / kWriteLnTabWidth) * kWriteLnTabWidth + kWriteLnTabWidth) NewLine();
        x_ = (x_ / kWriteLnTabWidth) * kWriteLnTabWidth + kWriteLnTabWidth;
        Write(text.substr(tab + 1));
        line.clear();  // the line is finished like an empty one
    } else {
        const int width = canvas_->TextWidth(text);
        if (GetColumnLeft() + width > GetColumnRight() && HasSeveralCharacters(text)) {
            x_ = GetColumnLeft();
            if (wordWrap_) {
                WriteWrapped(text, false);
            } else {
                WriteLn(TruncateToWidth(text, GetColumnRight() - GetColumnLeft()));
            }
            return;
        }
    }
    const int width = canvas_->TextWidth(line);
    if (y_ + lineHeight_ >= GetPrintAreaHeight() && !StopPageBreaks) columnBreak();
    switch (Alignment) {
        case caRightJustify:
            x_ = GetColumnRight() - width;
            break;
        case caCenter:
            x_ = (GetColumnLeft() + GetColumnRight() - width) >> 1;
            break;
        case caLeftJustify:
        case caJustify:
            x_ = GetColumnLeft();
            break;
    }
    if (Alignment == caJustify) {
        WriteJustified(GetColumnLeft(), GetColumnRight(), line);
    } else {
        canvas_->TextOut(GetLeftMarginPixels() + x_, GetTopMarginPixels() + y_, line);
    }
    NewLine();
}

void TPrnPrinter::WriteWrapped(std::string text, bool continued) {
    do {
        std::string piece;
        SplitToWidth(piece, text, GetColumnRight() - x_);
        if (continued) {
            Write(piece);
            if (!text.empty()) NewLine();
        } else {
            WriteLn(piece);
        }
    } while (!text.empty());
}

void TPrnPrinter::SplitToWidth(std::string& piece, std::string& rest, int width) {
    piece = TruncateToWidth(rest, width);
    // A word that does not fit moves to the next line whole, unless it is the only
    // word: then it is cut where it reaches the width.
    if (piece.size() < rest.size() && !isBlank(rest[piece.size()])) piece = CutAtLastBlank(piece);
    size_t taken = piece.size();
    while (taken < rest.size() && isBlank(rest[taken]))
        ++taken;
    rest.erase(0, taken);
}

std::string TPrnPrinter::TruncateToWidth(const std::string& text, int width) {
    if (text.empty() || canvas_->TextWidth(text) <= width) return text;
    const std::vector<size_t> ends = characterEnds(text);
    const auto prefix = [&](int characters) {
        return std::string_view(text).substr(0, ends[characters - 1]);
    };
    int low = 1;
    int high = static_cast<int>(ends.size());
    int middle = 0;
    int previous = 0;
    do {
        previous = middle;
        middle = (low + high) >> 1;
        const int measured = canvas_->TextWidth(prefix(middle));
        if (width < measured) {
            high = middle;
        } else if (measured < width) {
            low = middle;
        } else {
            low = high;
        }
    } while (middle != previous && high > low);
    return std::string(prefix(middle));
}

std::string TPrnPrinter::CutAtLastBlank(const std::string& text) {
    for (size_t i = text.size(); i > 0; --i) {
        if (isBlank(text[i - 1])) return text.substr(0, i);
    }
    return text;
}

int TPrnPrinter::CountBlanks(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), ' '));
}

void TPrnPrinter::WriteJustified(int left, int right, std::string text) {
    while (!text.empty() && isBlank(text.back()))
        text.pop_back();
    const int width = canvas_->TextWidth(text);
    x_ = left;
    const int blanks = CountBlanks(text);
    const int blankWidth = canvas_->TextWidth(" ");
    // Only a nearly full line is spread; a short one (such as a paragraph's last)
    // is written as it stands.
    if (blanks == 0 || right - left >= 3 * blanks * blankWidth + width) {
        Write(text);
        return;
    }
    const int gap = (right - left - width) / blanks;
    for (size_t blank = text.find(' '); blank != std::string::npos; blank = text.find(' ')) {
        Write(text.substr(0, blank));
        x_ += blankWidth + gap;
        text.erase(0, blank + 1);
    }
    x_ = right - canvas_->TextWidth(text);
    Write(text);
}

void TPrnPrinter::NextTabStop() {
    if (GetColumnRight() <= (x_ / kWriteTabWidth + 1) * kWriteTabWidth) NewLine();
    x_ = (x_ / kWriteTabWidth + 1) * kWriteTabWidth;
}

std::string TPrnPrinter::ExpandTokens(const std::string& text) const {
    std::string result = ReplaceAll(text, "{$LINE}", std::to_string(lineNumber_));
    result = ReplaceAll(result, "{$PAGE}", std::to_string(pageNumber_));
    result = ReplaceAll(result, "{$DATE}", FormatDateTime("ddddd", Now()));
    result = ReplaceAll(result, "{$TIME}", FormatDateTime("tt", Now()));
    return ReplaceAll(result, "{$TITLE}", GetTitle());
}

}  // namespace tw
