/*
 * Answers the main window's questions about its pages from the kConsolePages table: a class name's
 * role, found by a linear search, and a page's heading texts.
 */
#include "console/core/console_pages.h"

namespace tw {
namespace {

// An empty key skips the language entirely, so the Break Debug row always shows "Break Debug" and
// an empty sub-heading.
std::string lookUp(std::string_view key, std::string_view defaultText, TVettLanguage& language) {
    return key.empty() ? std::string(defaultText) : language.GetMessage(key, defaultText);
}

}  // namespace

PageRole RoleOfPage(std::string_view className) {
    for (const ConsolePageDefinition& page : kConsolePages) {
        if (page.className == className) return page.role;
    }
    return PageRole::Plain;
}

PageHeadings LookUpHeadings(const ConsolePageDefinition& page, TVettLanguage& language) {
    return {lookUp(page.headingKey, page.headingDefault, language),
            lookUp(page.subHeadingKey, page.subHeadingDefault, language)};
}

}  // namespace tw
