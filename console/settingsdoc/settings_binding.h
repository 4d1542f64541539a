#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>

#include "lib/break_settings_table.h"

// A typed view of the settings document: one accessor per kind of value, taking
// the element by a name checked at compile time against the document's element
// table (a name that is not bound, or not of that kind, does not compile).
// Names are compared exactly here. Reading an element that is missing creates it
// empty at the end of its parent, as writing does; reading an integer or Boolean
// that is missing, empty or not convertible fails with a message naming it.
// Integers are written in decimal, Booleans as "true" and "false".
namespace tw {

// The elements of Root the view binds: the document up to BRSettingsDisplay. The
// three that follow have no accessor; the pages and the main window read them.
inline constexpr std::span<const ElementSpec> kBoundRootElements = [] {
    const auto last =
        std::ranges::find(kBreakSettingsElements, element::BRSettingsDisplay, &ElementSpec::name);
    return std::span<const ElementSpec>(kBreakSettingsElements.begin(), last + 1);
}();

// The name of a setting of Elements holding values of Kind; only such names compile.
template <const auto& Elements, ElementKind Kind>
struct BoundSetting {
    consteval BoundSetting(std::string_view settingName) : name(checked(settingName)) {}
    std::string_view name;

  private:
    static consteval std::string_view checked(std::string_view settingName) {
        for (const ElementSpec& spec : Elements) {
            if (spec.name == settingName && spec.kind == Kind) return settingName;
        }
        throw "not a bound setting of this kind";
    }
};

// One element of the document and its child elements.
class XmlBoundNode {
  public:
    explicit XmlBoundNode(pugi::xml_node node) : node_(node) {}
    pugi::xml_node Node() const { return node_; }

  protected:
    std::optional<int> readInteger(std::string_view name, std::string* error);
    std::optional<bool> readBoolean(std::string_view name, std::string* error);
    std::string readText(std::string_view name);
    void writeText(std::string_view name, std::string_view text);
    // The first child element of that name, created when missing.
    pugi::xml_node child(std::string_view name);

  private:
    pugi::xml_node node_;
};

template <const auto& Elements>
class TypedSettingsNode : public XmlBoundNode {
  public:
    using IntegerSetting = BoundSetting<Elements, ElementKind::Integer>;
    using BooleanSetting = BoundSetting<Elements, ElementKind::Boolean>;
    using TextSetting = BoundSetting<Elements, ElementKind::Text>;

    using XmlBoundNode::XmlBoundNode;

    std::optional<int> GetInteger(IntegerSetting setting, std::string* error = nullptr) {
        return readInteger(setting.name, error);
    }
    void SetInteger(IntegerSetting setting, int value) { writeText(setting.name, std::to_string(value)); }

    std::optional<bool> GetBoolean(BooleanSetting setting, std::string* error = nullptr) {
        return readBoolean(setting.name, error);
    }
    void SetBoolean(BooleanSetting setting, bool value) { writeText(setting.name, value ? "true" : "false"); }

    std::string GetText(TextSetting setting) { return readText(setting.name); }
    void SetText(TextSetting setting, std::string_view value) { writeText(setting.name, value); }
};

// The permission groups: may a managed user change the setting of that name?
class TXMLMPPermissions : public TypedSettingsNode<kMPPermissionsMembers> {
  public:
    using TypedSettingsNode::TypedSettingsNode;
};

class TXMLEBPermissions : public TypedSettingsNode<kEBPermissionsMembers> {
  public:
    using TypedSettingsNode::TypedSettingsNode;
};

// The root element Root: every bound setting, and the two permission groups
// (created empty when missing).
class TXMLSettings : public TypedSettingsNode<kBoundRootElements> {
  public:
    using TypedSettingsNode::TypedSettingsNode;

    TXMLMPPermissions MPPermissions() { return TXMLMPPermissions(child(element::MPPermissions)); }
    TXMLEBPermissions EBPermissions() { return TXMLEBPermissions(child(element::EBPermissions)); }
};

// A settings document held in memory for the typed view.
class SettingsBindingDocument {
  public:
    SettingsBindingDocument();

    // False, with the reason in Error, when Text does not parse or its root
    // element is not Root; the document is then empty.
    bool Load(std::string_view text, std::string* error = nullptr);

    // The binding of the root element; valid while this document lives.
    TXMLSettings Settings() { return TXMLSettings(document_->document_element()); }
    // The Root element as markup on one line.
    std::string RootXml() const;
    // The whole document, each top-level node on a line ended by CR LF.
    std::string Text() const;

  private:
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace tw
