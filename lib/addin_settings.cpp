/*
 * Turns a small XML settings document into flat "name=value" lines and answers lookups by scanning
 * them. LoadFromFile reads the file with ReadFileText under kMaxDocumentSize, turns a failure code
 * into a message, then passes the text to loadText, as LoadFromXml does. loadText parses with
 * pugixml and fills lines_ through LoadFromDocument. Every getter goes through GetValue, so the
 * first matching line decides every typed read.
 */
#include "lib/addin_settings.h"

#include <cerrno>
#include <cstring>

#include "lib/file_text.h"
#include "lib/numbers.h"
#include "lib/strings.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

// A null Error means the caller does not want the message; the failure still shows in the return
// value.
void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

}  // namespace

bool TClientAddInSettings::LoadFromDocument(std::vector<std::string>& list,
                                            const pugi::xml_document& document) {
    // Cleared before the root check, so a document without a root leaves an empty list.
    list.clear();
    const pugi::xml_node root = document.document_element();
    if (!root) return false;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        // A leaf gives one line, e.g. <MPEnabled>-1</MPEnabled> gives "MPEnabled=-1"; an element
        // with children gives one line per element child, e.g. "MPPermissions.MPEnabled=0".
        // Comments and text nodes between elements are skipped.
        if (!HasChildElements(child)) {
            list.push_back(std::string(child.name()) + "=" + ElementText(child));
            continue;
        }
        for (const pugi::xml_node& member : child.children()) {
            if (member.type() != pugi::node_element) continue;
            list.push_back(std::string(child.name()) + "." + member.name() + "=" + ElementText(member));
        }
    }
    return true;
}

bool TClientAddInSettings::loadText(std::string_view text, std::string_view source, std::string* error) {
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps a whitespace-only text that is an element's only child, so a
    // value of spaces is read as written instead of as empty.
    const pugi::xml_parse_result result = document.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
    // Checked before !result because this status also makes the result false; only here are the
    // old lines dropped, so a document without a root reads as empty.
    if (result.status == pugi::status_no_document_element) {
        lines_.clear();
        setError(error, std::string(source) + " has no root element");
        return false;
    }
    if (!result) {
        setError(error, std::string(source) + " does not parse at byte " + std::to_string(result.offset) +
                            " (" + result.description() + ")");
        return false;
    }
    return LoadFromDocument(lines_, document);
}

bool TClientAddInSettings::LoadFromXml(std::string_view xmlText, std::string* error) {
    return loadText(xmlText, "settings text", error);
}

bool TClientAddInSettings::LoadFromFile(const std::string& fileName, std::string* error) {
    int code = 0;
    const std::optional<std::string> text = ReadFileText(fileName, kMaxDocumentSize, &code);
    if (!text) {
        if (code == ENOENT) {
            setError(error, fileName + " does not exist");
        } else if (code == EISDIR) {
            setError(error, fileName + " is not a file");
        } else if (code == EFBIG) {
            setError(error, fileName + " is too large for a settings document");
        } else if (code == EACCES || code == EPERM) {
            setError(error, fileName + " is not readable (" + std::strerror(code) + ")");
        } else {
            setError(error, fileName + " cannot be read (" + std::strerror(code) + ")");
        }
        return false;
    }
    return loadText(*text, fileName, error);
}

std::string TClientAddInSettings::GetValue(std::string_view name) const {
    for (const std::string& line : lines_) {
        // The first "=" ends the name, because XML names cannot hold one, so a value may contain
        // "=". With lines "A=1" and "a=2", GetValue("A") gives "1".
        const size_t equals = line.find('=');
        if (SameText(std::string_view(line).substr(0, equals), name)) return line.substr(equals + 1);
    }
    return {};
}

bool TClientAddInSettings::GetBool(std::string_view name) const {
    return IsTrueText(GetValue(name));
}

int64_t TClientAddInSettings::GetInt64(std::string_view name) const {
    // A missing name gives an empty value and so 0.
    return StrToInt64OrZero(GetValue(name));
}

char TClientAddInSettings::GetCharValue(std::string_view name) const {
    const std::string value = GetValue(name);
    return value.empty() ? '\0' : value.front();
}

}  // namespace tw
