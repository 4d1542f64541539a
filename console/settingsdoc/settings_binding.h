#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "console/settingsdoc/settings_layout.h"

// A typed view of the settings document: one accessor per kind of value, taking
// the element by a name checked at compile time against the document's layout
// (a name that is not in the layout, or not of that kind, does not compile).
// Names are compared exactly here. Reading an element that is missing creates it
// empty at the end of its parent, as writing does; reading an integer or Boolean
// that is missing, empty or not convertible fails with a message naming it.
// Integers are written in decimal, Booleans as "true" and "false".
namespace tw {

// The name of a setting of Layout holding values of Kind; only such names compile.
template <const auto& Layout, SettingKind Kind>
struct BoundSetting {
    consteval BoundSetting(std::string_view settingName) : name(checked(settingName)) {}
    std::string_view name;

  private:
    static consteval std::string_view checked(std::string_view settingName) {
        for (const SettingSpec& spec : Layout) {
            if (spec.name == settingName && spec.kind == Kind && spec.bound) return settingName;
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

template <const auto& Layout>
class TypedSettingsNode : public XmlBoundNode {
  public:
    using IntegerSetting = BoundSetting<Layout, SettingKind::Integer>;
    using BooleanSetting = BoundSetting<Layout, SettingKind::Boolean>;
    using TextSetting = BoundSetting<Layout, SettingKind::Text>;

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
class TXMLMPPermissions : public TypedSettingsNode<kMPPermissionsLayout> {
  public:
    using TypedSettingsNode::TypedSettingsNode;
};

class TXMLEBPermissions : public TypedSettingsNode<kEBPermissionsLayout> {
  public:
    using TypedSettingsNode::TypedSettingsNode;
};

// The root element Root: every setting of the layout up to BRSettingsDisplay, and
// the two permission groups (created empty when missing).
class TXMLSettings : public TypedSettingsNode<kBreakSettingsLayout> {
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
