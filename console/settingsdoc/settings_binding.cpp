/*
 * Implements the typed view's child access and the loading of the document behind it. Every read
 * and write goes through child, which finds the first element of that name or appends an empty
 * one, so even a read can change the document. Integer and Boolean reads convert the element's
 * text and name the element and its text when that fails.
 */
#include "console/settingsdoc/settings_binding.h"

#include "lib/variant.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

template <class T>
std::optional<T> converted(std::optional<T> value, std::string_view name, const std::string& text,
                           std::string_view kind, std::string* error) {
    // Error is written only on failure and only when one is given; a successful conversion leaves
    // it untouched.
    if (!value && error != nullptr)
        *error = "Could not convert the value \"" + text + "\" of " + std::string(name) + " into " +
                 std::string(kind);
    return value;
}

}  // namespace

pugi::xml_node XmlBoundNode::child(std::string_view name) {
    const std::string key(name);
    pugi::xml_node element = node_.child(key.c_str());
    // pugixml compares names exactly, so a child spelled with other case is not found and a new
    // element is appended after the existing children.
    return element ? element : node_.append_child(key.c_str());
}

std::optional<int> XmlBoundNode::readInteger(std::string_view name, std::string* error) {
    const std::string text = readText(name);
    return converted(VarToInt(Variant(text)), name, text, "an integer", error);
}

std::optional<bool> XmlBoundNode::readBoolean(std::string_view name, std::string* error) {
    const std::string text = readText(name);
    return converted(VarToBool(Variant(text)), name, text, "a Boolean", error);
}

std::string XmlBoundNode::readText(std::string_view name) {
    return ElementText(child(name));
}

void XmlBoundNode::writeText(std::string_view name, std::string_view text) {
    SetElementText(child(name), text);
}

SettingsBindingDocument::SettingsBindingDocument() : document_(std::make_unique<pugi::xml_document>()) {}

bool SettingsBindingDocument::Load(std::string_view text, std::string* error) {
    if (!ParseXmlText(*document_, text, "the settings document", error)) {
        // The document is reset so that a failed parse leaves nothing for Settings to bind.
        document_->reset();
        return false;
    }
    if (std::string_view(document_->document_element().name()) == element::Root) return true;
    if (error != nullptr)
        *error = "the settings document: the root element is not " + std::string(element::Root);
    // A document with another root is emptied too, so Settings never binds a wrong root.
    document_->reset();
    return false;
}

std::string SettingsBindingDocument::RootXml() const {
    return CompactXml(document_->document_element());
}

std::string SettingsBindingDocument::Text() const {
    return CompactDocumentText(*document_);
}

}  // namespace tw
