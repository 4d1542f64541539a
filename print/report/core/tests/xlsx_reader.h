#pragma once

#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace tw::testing {

// A member of a zip file as unzip gives it; nothing when there is no such member.
std::optional<std::string> zipMember(const std::string& zipFile, const std::string& member);

// The first sheet of an .xlsx workbook, read as a spreadsheet program would.
class XlsxSheet {
  public:
    explicit XlsxSheet(const std::string& file);

    struct Cell {
        std::string type;          // "s" shared string, "b" truth value, "" number or blank
        std::string text;          // the string, or the value as written
        std::string numberFormat;  // the format code; empty for General
        bool bold = false;
        std::string fill;                      // the solid fill's RGB, such as "FFC0C0C0"; empty for none
        std::string top, bottom, left, right;  // border styles: "thin", "double", or empty
        std::string align;                     // "right", "center", "justify", "left", or empty
    };

    bool loaded() const { return loaded_; }
    std::optional<Cell> cell(const std::string& reference) const;
    std::vector<std::string> mergedRanges() const;
    std::vector<int> rowBreaks() const;
    // The column's width and whether it is hidden; nothing when it was never set.
    std::optional<std::pair<double, bool>> column(int number) const;
    std::string pageSetup(const char* attribute) const;
    std::string pageMargin(const char* side) const;
    // Every string the sheet shows.
    std::vector<std::string> strings() const { return strings_; }

  private:
    bool loaded_ = false;
    pugi::xml_document sheet_;
    pugi::xml_document styles_;
    std::vector<std::string> strings_;
};

}  // namespace tw::testing
