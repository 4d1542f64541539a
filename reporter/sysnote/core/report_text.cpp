/*
 * Builds the report text. THeaderList keeps name/value pairs in insertion order, compares names
 * with SameText and turns them into Name=Value lines. ComposeDiagnosticReport puts the header
 * first, then the notes, the step results and the sections. JoinLines flattens the result to text
 * with one newline per line.
 */
#include "reporter/sysnote/core/report_text.h"

#include <algorithm>

#include "lib/strings.h"

namespace tw {
namespace {

// A value from an edit or a file stays on its own line.
std::string oneLineValue(std::string_view value) {
    std::string text(value);
    // A CR LF pair becomes two spaces: "a\r\nb" turns into "a  b".
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

// Every line, the last one included, gets a '\n', so the reserve is the sum of the line sizes plus
// one per line. An empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

void THeaderList::Add(std::string_view name, std::string_view value) {
    entries_.emplace_back(oneLineValue(name), oneLineValue(value));
}

std::string THeaderList::Value(std::string_view name) const {
    // The first match wins, and a missing name returns an empty string, the same as an empty
    // value.
    for (const auto& [key, value] : entries_)
        if (SameText(key, name)) return value;
    return {};
}

void THeaderList::SetValue(std::string_view name, std::string_view value) {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [name](const auto& entry) { return SameText(entry.first, name); });
    // An empty value removes the entry. An existing entry keeps its place, and a new one goes at
    // the end.
    if (value.empty()) {
        if (found != entries_.end()) entries_.erase(found);
    } else if (found != entries_.end()) {
        found->second = oneLineValue(value);
    } else {
        Add(name, value);
    }
}

std::vector<std::string> THeaderList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const auto& [name, value] : entries_)
        lines.push_back(name + "=" + value);
    return lines;
}

void THeaderList::LoadFromText(std::string_view text) {
    entries_.clear();
    for (const std::string& line : SplitLines(text)) {
        // The split is at the first '=', so "a=b=c" gives name "a" and value "b=c". Lines without
        // '=' are dropped, and duplicate names are all kept.
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            entries_.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
}

std::vector<std::string> ComposeDiagnosticReport(const std::vector<std::string>& header,
                                                 const std::string& notes,
                                                 const std::vector<std::string>& results,
                                                 const std::vector<std::string>& sections) {
    std::vector<std::string> lines = header;
    if (!notes.empty()) {
        std::vector<std::string> noteLines = SplitLines(notes);
        // This guarantees that non-empty notes always yield at least the "Notes=" line. For
        // example, "x\ny" gives "Notes=x" followed by "y".
        if (noteLines.empty()) noteLines.emplace_back();
        noteLines.front().insert(0, "Notes=");
        lines.insert(lines.end(), noteLines.begin(), noteLines.end());
    }
    lines.insert(lines.end(), results.begin(), results.end());
    lines.insert(lines.end(), sections.begin(), sections.end());
    return lines;
}

}  // namespace tw
