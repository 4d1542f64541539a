/*
 * Turns a report run into HTML part files, one per page, held in memory and all written at the
 * end. The constructor opens part 1, and NewPage opens each next part with the same head. Every
 * call appends to the last part, and lineOpen_ marks text from Write that still waits for its line
 * end. Cell and line text passes through HtmlEscape.
 */
#include "print/report/core/html_export.h"

#include <algorithm>
#include <array>
#include <utility>

#include "print/engine/print_misc.h"
#include "print/report/core/export_files.h"

namespace tw {
namespace {

// One code point and the entity written in its place.
struct NamedCharacter {
    char32_t code;
    const char* entity;
};

// The characters that have an entity name here; all other non-ASCII characters
// are written as numeric references.
constexpr std::array<NamedCharacter, 25> kNamedCharacters{{
    {0xA9, "&copy;"},  {0xC0, "&Agrave;"}, {0xC7, "&Ccedil;"}, {0xC8, "&Egrave;"}, {0xC9, "&Eacute;"},
    {0xCA, "&Ecirc;"}, {0xCB, "&Euml;"},   {0xCE, "&Icirc;"},  {0xCF, "&Iuml;"},   {0xDB, "&Ucirc;"},
    {0xDC, "&Uuml;"},  {0xE0, "&agrave;"}, {0xE7, "&ccedil;"}, {0xE8, "&egrave;"}, {0xE9, "&eacute;"},
    {0xEA, "&ecirc;"}, {0xEB, "&euml;"},   {0xEE, "&icirc;"},  {0xEF, "&iuml;"},   {0xFB, "&ucirc;"},
    {0xFC, "&uuml;"},  {0x22, "&quot;"},   {0x26, "&amp;"},    {0x3C, "&lt;"},     {0x3E, "&gt;"},
}};

constexpr char32_t kReplacement = 0xFFFD;

// The code point at Pos of a UTF-8 text, and its length; a byte that starts no
// valid sequence is one replacement character.
std::pair<char32_t, size_t> decodeAt(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else {
        return {kReplacement, 1};
    }
    if (pos + length > text.size()) return {kReplacement, 1};
    // Each continuation byte must be 10xxxxxx and adds six bits: é as C3 A9 gives (0x03 << 6) |
    // 0x29 = 0xE9. A bad one replaces only the lead byte, and the next byte is read afresh.
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {kReplacement, 1};
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    // Longer sequences must carry a value their shorter forms could not, so E0 80 80 is rejected.
    // So are values past 0x10FFFF, which lead F4 can reach, and surrogates.
    const char32_t smallest = length == 3 ? 0x800 : 0x10000;
    if ((length > 2 && code < smallest) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {kReplacement, 1};
    }
    return {code, length};
}

// A blank becomes &nbsp; so runs of blanks keep their width. The named table is checked before the
// ASCII case, so quote, ampersand and angle brackets get entities. Past ASCII, 0x20AC gives
// &#8364;.
void appendEscaped(std::string& out, char32_t code) {
    if (code == ' ') {
        out += "&nbsp;";
        return;
    }
    const auto* named = std::find_if(kNamedCharacters.begin(), kNamedCharacters.end(),
                                     [code](const NamedCharacter& c) { return c.code == code; });
    if (named != kNamedCharacters.end()) {
        out += named->entity;
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else {
        out += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
    }
}

// An attribute value in double quotes: only what would end or break it is escaped.
std::string attributeText(std::string_view text) {
    // Unlike HtmlEscape, it keeps blanks and bytes beyond ASCII as they are, and it leaves '>',
    // which does not end a quoted value.
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "&quot;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The window-text system colour is the page's ink, black; neither gets a colour.
bool hasOwnColor(TColor color) {
    return color != 0 && color != clWindowText;
}

std::string fontTag(const ExportFont& font) {
    std::string tag = "<font face=\"" + attributeText(font.name) + "\"";
    if (hasOwnColor(font.color)) tag += " color=\"" + ColorToHtml(font.color) + "\"";
    return tag + ">";
}

struct StyleTag {
    TFontStyle style;
    const char* open;
    const char* close;
};

// The order of this table is the nesting order: bold is opened first and closed last.
constexpr std::array<StyleTag, 4> kStyleTags{{{fsBold, "<B>", "</B>"},
                                              {fsItalic, "<I>", "</I>"},
                                              {fsUnderline, "<U>", "</U>"},
                                              {fsStrikeOut, "<STRIKE>", "</STRIKE>"}}};

std::string openingTags(TFontStyles style) {
    std::string tags;
    for (const StyleTag& tag : kStyleTags) {
        if (style.Contains(tag.style)) tags += tag.open;
    }
    return tags;
}

// Closed in the reverse order of their opening, so the tags nest.
std::string closingTags(TFontStyles style) {
    std::string tags;
    for (auto tag = kStyleTags.rbegin(); tag != kStyleTags.rend(); ++tag) {
        if (style.Contains(tag->style)) tags += tag->close;
    }
    return tags;
}

// A cell that begins with a line token loses it (and the blanks after it); the
// rule is drawn as the paragraph's border.
struct CellRules {
    bool top = false;
    bool bottom = false;
};

// Tokens are tried in table order on what remains. "<TOP LINE> <BOTTOM LINE> Total" gives "Total"
// with both rules, but a bottom token before a top one leaves the top one in the text.
CellRules takeLineTokens(std::string& text) {
    struct Token {
        std::string_view text;
        bool top;
    };
    static constexpr Token kTokens[] = {
        {"<TOP LINE>", true}, {"<BOTTOM LINE>", false}, {"<TOP DOUBLE LINE>", true}};
    CellRules rules;
    for (const Token& token : kTokens) {
        if (!text.starts_with(token.text)) continue;
        const size_t rest = text.find_first_not_of(' ', token.text.size());
        text.erase(0, rest == std::string::npos ? text.size() : rest);
        (token.top ? rules.top : rules.bottom) = true;
    }
    return rules;
}

std::string paragraphStyle(const CellRules& rules) {
    if (rules.top && rules.bottom) return " style=\"border-top-style: solid; border-bottom-style: solid\"";
    if (rules.top) return " style=\"border-top-style: solid\"";
    if (rules.bottom) return " style=\"border-bottom-style: solid\"";
    return {};
}

}  // namespace

// ASCII bytes are escaped one by one; a byte from 0x80 up starts a UTF-8 sequence, and decodeAt's
// length moves the position past it.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            appendEscaped(out, static_cast<unsigned char>(text[pos]));
            ++pos;
            continue;
        }
        const auto [code, length] = decodeAt(text, pos);
        appendEscaped(out, code);
        pos += length;
    }
    return out;
}

// For "out/my-rep.htm" and page 3: the folder is "out/", the extension ".htm", and the name is cut
// after its last dash to "my-", giving "out/my-3.htm".
std::string MakePartFileName(const std::string& fileName, int pageNumber) {
    const size_t slash = fileName.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = fileName.substr(0, nameStart);
    std::string name = fileName.substr(nameStart);
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    name.erase(std::min(dot, name.size()));
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos) {
        name += '-';
    } else {
        name.erase(dash + 1);
    }
    return folder + name + std::to_string(std::max(pageNumber, 1)) + extension;
}

// The title is escaped once for every part's head. Opening part 1 here keeps parts_ from ever
// being empty, which text() and Commit's front() rely on.
HtmlExport::HtmlExport(std::string fileName, std::string title, TColor background)
    : fileName_(std::move(fileName)), title_(HtmlEscape(title)), background_(background) {
    openPart(1);
}

void HtmlExport::line(std::string_view text) {
    std::string& out = this->text();
    out += text;
    out += '\n';
}

// Opens a part without closing the previous one; only Commit writes the closing tags.
void HtmlExport::openPart(int pageNumber) {
    parts_.push_back({MakePartFileName(fileName_, pageNumber), {}});
    lineOpen_ = false;
    line("<html>");
    line("  <head>");
    line("  <title>" + title_ + "</title>");
    line("  <!-- Generated by PrnReport -->");
    line("  </head>");
    line("  <Body BGCOLOR=\"" + ColorToHtml(background_) + "\" text=\"#000000\">");
    line("  <H1><CENTER>" + title_ + "</CENTER></H1>");
}

void HtmlExport::Write(const std::string& text) {
    this->text() += HtmlEscape(text);
    lineOpen_ = true;
}

// Blanks are put before the text and escaped with it, so two blanks and "x" give
// <P>&nbsp;&nbsp;x</P>; a negative count counts as none.
void HtmlExport::WriteLine(const std::string& text, int blanks) {
    line("<P>" + HtmlEscape(std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + text) + "</P>");
    lineOpen_ = false;
}

// Called first by the block-level methods, so a row or tag starts a line of its own in the source.
void HtmlExport::EndLine() {
    if (!lineOpen_) return;
    line("");
    lineOpen_ = false;
}

void HtmlExport::BlankLine() {
    EndLine();
    line("<P>&nbsp;</P>");
}

void HtmlExport::BeginTable(bool grid) {
    EndLine();
    line(grid ? "<TABLE border=\"1\" width=\"100%\">" : "<TABLE width=\"100%\">");
}

void HtmlExport::EndTable() {
    EndLine();
    line("</TABLE>");
}

// Widths become percentages of the row's summed widths. A background is written only for a
// formatted cell whose brush is not clear. Alignment 1 is right and 2 centre; otherwise a
// paragraph opens only for a border.
void HtmlExport::WriteRow(const ExportRow& row) {
    EndLine();
    int total = 0;
    for (const ExportCell& cell : row.cells)
        total += cell.width;
    line("  <tr>");
    for (const ExportCell& cell : row.cells) {
        std::string start = "    <td width=\"" + std::to_string(PercentOf(cell.width, total)) + "%\"";
        if (cell.formatted && cell.brush.style != bsClear) {
            start += " bgcolor=\"" + ColorToHtml(cell.brush.color) + "\"";
        }
        line(start + ">");

        std::string cellText = cell.text;
        const std::string style = paragraphStyle(takeLineTokens(cellText));
        std::string body = "       ";
        if (cell.alignment == 1) {
            body += "<p align=\"right\"" + style + ">";
        } else if (cell.alignment == 2) {
            body += "<p align=\"center\"" + style + ">";
        } else if (!style.empty()) {
            body += "<p" + style + ">";
        }
        body += fontTag(cell.font) + openingTags(cell.font.style) + HtmlEscape(cellText) +
                closingTags(cell.font.style) + "</font></td>";
        line(body);
    }
    line("  </tr>");
}

// Closes, newest first, the styles the new font drops, writes a font element when name or colour
// changed, then opens the styles it adds: going from bold to bold italic writes only <I>. When
// nothing changed, nothing is written.
void HtmlExport::FontChanged(const CanvasFont& from, const ExportFont& to) {
    std::string tags;
    for (auto tag = kStyleTags.rbegin(); tag != kStyleTags.rend(); ++tag) {
        if (from.style.Contains(tag->style) && !to.style.Contains(tag->style)) tags += tag->close;
    }
    if (from.name != to.name || from.color != to.color) tags += fontTag(to);
    for (const StyleTag& tag : kStyleTags) {
        if (to.style.Contains(tag.style) && !from.style.Contains(tag.style)) tags += tag.open;
    }
    if (tags.empty()) return;
    EndLine();
    line(tags);
}

void HtmlExport::NewPage(int pageNumber) {
    EndLine();
    openPart(pageNumber);
}

// Closing tags go to the last part only. Parts are written in order, so when CommitExportFile
// throws, the earlier ones stay written. The first part's name is returned.
std::string HtmlExport::Commit() {
    EndLine();
    line("  </body>");
    line("</html>");
    for (const Part& part : parts_)
        CommitExportFile(part.fileName, part.text);
    return parts_.front().fileName;
}

}  // namespace tw
