#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The DiagnosticReport text and the lists it is joined from.
namespace tw {

// Every line followed by a line break (LF).
std::string JoinLines(const std::vector<std::string>& lines);

// An ordered list of Name=Value lines, addressed by name as a list of values:
// names are compared without regard to case, a value set again keeps its line's
// place, and setting an empty value removes the line.
class THeaderList {
  public:
    // Appends Name=Value as it stands, even when the value is empty.
    void Add(std::string_view name, std::string_view value);
    // The value of Name; empty when there is no such line.
    std::string Value(std::string_view name) const;
    void SetValue(std::string_view name, std::string_view value);

    std::vector<std::string> Lines() const;
    // Replaces the list by Text's Name=Value lines (split at the first "="); lines
    // without "=" are dropped.
    void LoadFromText(std::string_view text);

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The report as sent and previewed: the header lines, the line Notes=<notes>
// unless the notes are empty (their further lines follow as lines of their own),
// the results, then the sections.
std::vector<std::string> ComposeDiagnosticReport(const std::vector<std::string>& header,
                                                 const std::string& notes,
                                                 const std::vector<std::string>& results,
                                                 const std::vector<std::string>& sections);

}  // namespace tw
