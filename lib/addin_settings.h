#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

// Read-only, by-name access to a small XML settings document such as the
// break-reminder settings. The document is flattened once into lines
// "name=value" for each leaf child of the root, and "group.member=value" for each
// child of a child that has children; deeper elements are not listed. Values are
// the elements' text as written (entities decoded, nothing trimmed).
namespace tw {

class TClientAddInSettings {
  public:
    // Settings documents are a few kilobytes; anything larger is refused.
    static constexpr std::uintmax_t kMaxDocumentSize = 16 * 1024 * 1024;

    // False, with the reason in Error, for malformed XML (the lines stay as they
    // were) or a document without a root element (the lines are then emptied).
    bool LoadFromXml(std::string_view xmlText, std::string* error = nullptr);
    // As LoadFromXml on the file's content; a missing file gives false and leaves
    // the lines as they were.
    bool LoadFromFile(const std::string& fileName, std::string* error = nullptr);
    // Clears List and fills it from the document; false when it has no root element.
    static bool LoadFromDocument(std::vector<std::string>& list, const pugi::xml_document& document);

    const std::vector<std::string>& Lines() const { return lines_; }

    // The text after the "=" of the first line whose name matches without regard to
    // case; empty when none does.
    std::string GetValue(std::string_view name) const;
    // True for "y", "yes", "true", "t", "1" or "-1" in any case.
    bool GetBool(std::string_view name) const;
    // 0 when the value is not a whole integer.
    int64_t GetInt64(std::string_view name) const;
    // The value's first character, '\0' when it is empty.
    char GetCharValue(std::string_view name) const;

  private:
    bool loadText(std::string_view text, std::string_view source, std::string* error);

    std::vector<std::string> lines_;
};

}  // namespace tw
