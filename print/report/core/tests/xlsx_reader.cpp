/*
 * Reads an .xlsx test output by piping members out of the zip with the unzip program and parsing
 * them with pugixml. The constructor needs the first sheet and the styles, and leaves loaded_
 * false if either is missing or unparsable; shared strings are optional. cell finds a cell by its
 * reference, resolves shared strings, and follows the cell's style index into cellXfs and from
 * there to the font, fill and border lists. The other accessors read attributes straight from the
 * sheet.
 */
#include "print/report/core/tests/xlsx_reader.h"

#include <QProcess>
#include <QString>

namespace tw::testing {

std::optional<std::string> zipMember(const std::string& zipFile, const std::string& member) {
    QProcess unzip;
    unzip.start("unzip", {"-p", QString::fromStdString(zipFile), QString::fromStdString(member)});
    // Waits up to 30 seconds; a timeout or a nonzero exit, such as for a member that is not in the
    // archive, gives nothing.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return std::nullopt;
    return unzip.readAllStandardOutput().toStdString();
}

XlsxSheet::XlsxSheet(const std::string& file) {
    const auto sheet = zipMember(file, "xl/worksheets/sheet1.xml");
    const auto styles = zipMember(file, "xl/styles.xml");
    if (!sheet || !styles || !sheet_.load_string(sheet->c_str()) || !styles_.load_string(styles->c_str()))
        return;
    if (const auto shared = zipMember(file, "xl/sharedStrings.xml")) {
        pugi::xml_document strings;
        strings.load_string(shared->c_str());
        for (const pugi::xml_node item : strings.child("sst").children("si"))
            strings_.push_back(item.child_value("t"));
    }
    loaded_ = true;
}

std::optional<XlsxSheet::Cell> XlsxSheet::cell(const std::string& reference) const {
    // Matches the cell's r attribute by XPath, for example "B3"; the first match is used.
    const pugi::xml_node found =
        sheet_.select_node(("//sheetData/row/c[@r='" + reference + "']").c_str()).node();
    if (!found) return std::nullopt;
    Cell cell;
    cell.type = found.attribute("t").value();
    cell.text = found.child_value("v");
    // A shared-string cell holds an index in v, which is replaced by the string; at throws if the
    // index is beyond the list.
    if (cell.type == "s") cell.text = strings_.at(std::stoul(cell.text));

    const pugi::xml_node styleSheet = styles_.child("styleSheet");
    std::vector<pugi::xml_node> formats;
    for (const pugi::xml_node xf : styleSheet.child("cellXfs").children("xf"))
        formats.push_back(xf);
    // A cell without s uses style 0; at throws if the index exceeds the cellXfs count.
    const pugi::xml_node xf = formats.at(found.attribute("s").as_uint(0));
    const std::string numberFormat = xf.attribute("numFmtId").value();
    for (const pugi::xml_node each : styleSheet.child("numFmts").children("numFmt")) {
        // Only custom numFmts entries are searched, so a built-in id leaves numberFormat empty.
        if (numberFormat == each.attribute("numFmtId").value())
            cell.numberFormat = each.attribute("formatCode").value();
    }
    // Walks to the id-th element of the list: fontId 2 gives the third font, and a missing
    // attribute gives the first. Running out of siblings gives a null node, whose children and
    // attributes read as empty.
    const auto nth = [&](const char* list, const char* item, const char* id) {
        pugi::xml_node node = styleSheet.child(list).child(item);
        for (unsigned i = xf.attribute(id).as_uint(0); i > 0 && node; --i)
            node = node.next_sibling(item);
        return node;
    };
    cell.bold = nth("fonts", "font", "fontId").child("b") != nullptr;
    const pugi::xml_node pattern = nth("fills", "fill", "fillId").child("patternFill");
    // Only solid pattern fills report a colour; other patterns leave fill empty.
    if (std::string(pattern.attribute("patternType").value()) == "solid") {
        cell.fill = pattern.child("fgColor").attribute("rgb").value();
    }
    const pugi::xml_node border = nth("borders", "border", "borderId");
    cell.top = border.child("top").attribute("style").value();
    cell.bottom = border.child("bottom").attribute("style").value();
    cell.left = border.child("left").attribute("style").value();
    cell.right = border.child("right").attribute("style").value();
    cell.align = xf.child("alignment").attribute("horizontal").value();
    return cell;
}

std::vector<std::string> XlsxSheet::mergedRanges() const {
    std::vector<std::string> ranges;
    for (const pugi::xml_node merge : sheet_.child("worksheet").child("mergeCells").children("mergeCell"))
        ranges.push_back(merge.attribute("ref").value());
    return ranges;
}

std::vector<int> XlsxSheet::rowBreaks() const {
    std::vector<int> breaks;
    for (const pugi::xml_node each : sheet_.child("worksheet").child("rowBreaks").children("brk"))
        breaks.push_back(each.attribute("id").as_int());
    return breaks;
}

std::optional<std::pair<double, bool>> XlsxSheet::column(int number) const {
    for (const pugi::xml_node col : sheet_.child("worksheet").child("cols").children("col")) {
        // Returns the first col entry whose min to max range holds the number; for example, min 2
        // and max 4 cover column 3.
        if (col.attribute("min").as_int() <= number && number <= col.attribute("max").as_int()) {
            return std::pair{col.attribute("width").as_double(), col.attribute("hidden").as_bool()};
        }
    }
    return std::nullopt;
}

std::string XlsxSheet::pageSetup(const char* attribute) const {
    return sheet_.child("worksheet").child("pageSetup").attribute(attribute).value();
}

std::string XlsxSheet::pageMargin(const char* side) const {
    return sheet_.child("worksheet").child("pageMargins").attribute(side).value();
}

}  // namespace tw::testing
