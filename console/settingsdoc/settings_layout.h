#pragma once

#include <array>
#include <span>
#include <string_view>

#include "lib/break_settings_elements.h"

// The break-reminder settings document element by element, in its default order:
// the kind of each value, its default, and whether the typed binding of the
// document covers it. The default text and the typed binding are both made from
// these tables.
namespace tw {

enum class SettingKind { Integer, Boolean, Text, Group };

struct SettingSpec {
    std::string_view name;
    SettingKind kind;
    std::string_view defaultValue;  // empty for a group
    bool bound = true;              // has a property in TXMLSettings
};

namespace settings_layout_detail {
using K = SettingKind;
namespace e = element;
}  // namespace settings_layout_detail

inline constexpr auto kBreakSettingsLayout = [] {
    using namespace settings_layout_detail;
    return std::array<SettingSpec, 43>{{
        {e::MPCycleLength, K::Integer, "5"},
        {e::MPRestDuration, K::Integer, "10"},
        {e::MPWarningPeriod, K::Integer, "15"},
        {e::MPReminderSound, K::Integer, "3"},
        {e::MPReminderStyle, K::Text, "NoActor"},
        {e::UseMPVisual, K::Boolean, "-1"},
        {e::UseMPSound, K::Boolean, "-1"},
        {e::MPEnabled, K::Boolean, "-1"},
        {e::MPQuotesFile, K::Text, "Wisdom"},
        {e::EBCycleLength, K::Integer, "30"},
        {e::EBRestDuration, K::Integer, "2"},
        {e::EBWarningPeriod, K::Integer, "5"},
        {e::EBReminderSound, K::Integer, "3"},
        {e::EBReminderStyle, K::Text, "NoActor"},
        {e::UseEBSound, K::Boolean, "-1"},
        {e::UseEBVisual, K::Boolean, "-1"},
        {e::EBAudibleEx, K::Boolean, "0"},
        {e::EBEnabled, K::Boolean, "-1"},
        {e::EBEnforcedBreak, K::Boolean, "0"},
        {e::EBCloseOnCycleEnd, K::Integer, "1"},
        {e::MPCloseOnCycleEnd, K::Integer, "0"},
        {e::ActivityOnKeyPress, K::Boolean, "-1"},
        {e::ActivityOnMouseClick, K::Boolean, "-1"},
        {e::ActivityOnMouseWheel, K::Boolean, "-1"},
        {e::ActivityOnMouseMove, K::Boolean, "0"},
        {e::Wrist, K::Boolean, "-1"},
        {e::Squeeze, K::Boolean, "-1"},
        {e::Circles, K::Boolean, "-1"},
        {e::Chin, K::Boolean, "-1"},
        {e::Posture, K::Boolean, "-1"},
        {e::Horizontal, K::Boolean, "-1"},
        {e::Vertical, K::Boolean, "-1"},
        {e::Extension, K::Boolean, "-1"},
        {e::Curls, K::Boolean, "-1"},
        {e::Turns, K::Boolean, "-1"},
        {e::Shakes, K::Boolean, "-1"},
        {e::MMPictureType, K::Text, "Photos"},
        {e::MPPermissions, K::Group, ""},
        {e::EBPermissions, K::Group, ""},
        {e::BRSettingsDisplay, K::Boolean, "1"},
        // The binding leaves the last three out; the pages and the console read them.
        {e::DescExAudibly, K::Boolean, "-1", false},
        {e::HideStressAssessor, K::Boolean, "0", false},
        {e::HideConsoleHelp, K::Boolean, "-1", false},
    }};
}();

// Members of the permission groups: may a managed user change that setting?
inline constexpr auto kMPPermissionsLayout = [] {
    using namespace settings_layout_detail;
    return std::array<SettingSpec, 7>{{
        {e::MPEnabled, K::Boolean, "0"},
        {e::MPBreakSet, K::Boolean, "-1"},
        {e::UseMPVisual, K::Boolean, "-1"},
        {e::UseMPSound, K::Boolean, "-1"},
        {e::MPReminderStyle, K::Boolean, "-1"},
        {e::MPReminderSound, K::Boolean, "-1"},
        {e::MPQuotesFile, K::Boolean, "-1"},
    }};
}();

inline constexpr auto kEBPermissionsLayout = [] {
    using namespace settings_layout_detail;
    return std::array<SettingSpec, 8>{{
        {e::EBEnabled, K::Boolean, "0"},
        {e::EBBreakSet, K::Boolean, "-1"},
        {e::UseEBVisual, K::Boolean, "-1"},
        {e::UseEBSound, K::Boolean, "-1"},
        {e::EBEnforcedBreak, K::Boolean, "-1"},
        {e::EBReminderStyle, K::Boolean, "-1"},
        {e::EBReminderSound, K::Boolean, "-1"},
        {e::DescExAudibly, K::Boolean, "-1"},
    }};
}();

// The members of a group element of kBreakSettingsLayout; empty for any other name.
constexpr std::span<const SettingSpec> GroupMembersLayout(std::string_view group) {
    if (group == element::MPPermissions) return kMPPermissionsLayout;
    if (group == element::EBPermissions) return kEBPermissionsLayout;
    return {};
}

}  // namespace tw
