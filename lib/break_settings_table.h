#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lib/break_settings_elements.h"

// The settings document element by element, in its default order: the kind of
// each value, its default as the default document holds it and, for the break
// timings, the values accepted. The console writes the default document from this
// table and limits its break sets by it, and every program that reads the document
// takes its defaults and accepted values from here.
namespace tw {

enum class ElementKind { Integer, Boolean, Text, Group };

inline constexpr int kSecondsPerSecond = 1;
inline constexpr int kSecondsPerMinute = 60;

// The values a break timing accepts, in its own unit. A cycle has fixed bounds; a
// warning ends inside its cycle and a rest inside its warning, each at least Margin
// of its own units before that one ends, so its highest value follows the value of
// the timing it ends inside. The pop-ups reset their whole preferences record when
// a value is outside, so every writer keeps within these.
struct TimingRange {
    int unitSeconds = 0;  // seconds per unit; 0 for an element that is no timing
    int lowest = 0;
    int highest = 0;               // a cycle's; follows Inside for the others
    std::string_view inside = {};  // the timing this one ends inside; empty for a cycle
    int margin = 0;                // in this timing's units
};

struct ElementSpec {
    std::string_view name;
    ElementKind kind;
    std::string_view defaultValue;  // as written in the default document; empty for a group
    // The pop-ups' break preferences record falls back to built-in values of its
    // own when no settings file is found or a range check fails. Where that value
    // differs from the document's default it is given here; empty where they agree.
    std::string_view prefRecordDefault = {};
    TimingRange accepted = {};
};

namespace break_settings_table_detail {
using K = ElementKind;
namespace e = element;
inline constexpr int kSec = kSecondsPerSecond;
inline constexpr int kMin = kSecondsPerMinute;
}  // namespace break_settings_table_detail

inline constexpr auto kBreakSettingsElements = [] {
    using namespace break_settings_table_detail;
    return std::array<ElementSpec, 43>{{
        {e::MPCycleLength, K::Integer, "5", "4", {.unitSeconds = kMin, .lowest = 1, .highest = 20}},
        {e::MPRestDuration,
         K::Integer,
         "10",
         {},
         {.unitSeconds = kSec, .lowest = 5, .inside = e::MPWarningPeriod, .margin = 1}},
        {e::MPWarningPeriod,
         K::Integer,
         "15",
         {},
         {.unitSeconds = kSec, .lowest = 10, .inside = e::MPCycleLength, .margin = 5}},
        {e::MPReminderSound, K::Integer, "3"},
        {e::MPReminderStyle, K::Text, "NoActor"},
        {e::UseMPVisual, K::Boolean, "-1"},
        {e::UseMPSound, K::Boolean, "-1"},
        {e::MPEnabled, K::Boolean, "-1"},
        {e::MPQuotesFile, K::Text, "Wisdom"},
        {e::EBCycleLength, K::Integer, "30", {}, {.unitSeconds = kMin, .lowest = 3, .highest = 55}},
        {e::EBRestDuration,
         K::Integer,
         "2",
         {},
         {.unitSeconds = kMin, .lowest = 1, .inside = e::EBWarningPeriod, .margin = 1}},
        {e::EBWarningPeriod,
         K::Integer,
         "5",
         {},
         {.unitSeconds = kMin, .lowest = 2, .inside = e::EBCycleLength, .margin = 1}},
        {e::EBReminderSound, K::Integer, "3"},
        {e::EBReminderStyle, K::Text, "NoActor"},
        {e::UseEBSound, K::Boolean, "-1", "0"},
        {e::UseEBVisual, K::Boolean, "-1"},
        {e::EBAudibleEx, K::Boolean, "0"},
        {e::EBEnabled, K::Boolean, "-1"},
        {e::EBEnforcedBreak, K::Boolean, "0"},
        // Radio-group indexes, which the pop-ups and the agent read as Booleans.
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
        {e::DescExAudibly, K::Boolean, "-1"},
        {e::HideStressAssessor, K::Boolean, "0"},
        {e::HideConsoleHelp, K::Boolean, "-1"},
    }};
}();

// Members of the permission groups: may a managed user change that setting? The
// default lets a managed user change everything but the two enable switches.
inline constexpr auto kMPPermissionsMembers = [] {
    using namespace break_settings_table_detail;
    return std::array<ElementSpec, 7>{{
        {e::MPEnabled, K::Boolean, "0"},
        {e::MPBreakSet, K::Boolean, "-1"},
        {e::UseMPVisual, K::Boolean, "-1"},
        {e::UseMPSound, K::Boolean, "-1"},
        {e::MPReminderStyle, K::Boolean, "-1"},
        {e::MPReminderSound, K::Boolean, "-1"},
        {e::MPQuotesFile, K::Boolean, "-1"},
    }};
}();

inline constexpr auto kEBPermissionsMembers = [] {
    using namespace break_settings_table_detail;
    return std::array<ElementSpec, 8>{{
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

// The members of a group element of kBreakSettingsElements; empty for any other name.
constexpr std::span<const ElementSpec> GroupMembers(std::string_view group) {
    if (group == element::MPPermissions) return kMPPermissionsMembers;
    if (group == element::EBPermissions) return kEBPermissionsMembers;
    return {};
}

// The default document: every element of the table with its default, on one line,
// without a declaration or white space.
const std::string& BreakSettingsDefaultText();

// Typed defaults, for readers to start from. The names are checked when the
// program is compiled: a name that is not a top-level element of the table, or
// whose default is not of the kind asked for, does not compile.

// Whose default: the document's, or the one the break preferences record falls back to.
enum class DefaultOf { Document, PrefRecord };

consteval const ElementSpec& BreakSettingsElement(std::string_view name) {
    for (const ElementSpec& spec : kBreakSettingsElements) {
        if (spec.name == name) return spec;
    }
    throw "not an element of the settings document";
}

namespace break_settings_table_detail {

consteval std::string_view defaultText(std::string_view name, DefaultOf of) {
    const ElementSpec& spec = BreakSettingsElement(name);
    return of == DefaultOf::PrefRecord && !spec.prefRecordDefault.empty() ? spec.prefRecordDefault
                                                                          : spec.defaultValue;
}

consteval int parsedInteger(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    if (text.empty()) throw "not an integer";
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') throw "not an integer";
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

}  // namespace break_settings_table_detail

consteval int DefaultInteger(std::string_view name, DefaultOf of = DefaultOf::Document) {
    if (BreakSettingsElement(name).kind != ElementKind::Integer) throw "not an integer element";
    return break_settings_table_detail::parsedInteger(break_settings_table_detail::defaultText(name, of));
}

// "-1" and "1" are true, "0" false. The close-on-cycle-end integers (0 or 1) are
// read as Booleans too.
consteval bool DefaultBoolean(std::string_view name, DefaultOf of = DefaultOf::Document) {
    const ElementKind kind = BreakSettingsElement(name).kind;
    if (kind != ElementKind::Boolean && kind != ElementKind::Integer) throw "not a Boolean element";
    const std::string_view text = break_settings_table_detail::defaultText(name, of);
    if (text == "-1" || text == "1") return true;
    if (text == "0") return false;
    throw "not a Boolean default";
}

consteval std::string_view DefaultText(std::string_view name, DefaultOf of = DefaultOf::Document) {
    if (BreakSettingsElement(name).kind != ElementKind::Text) throw "not a text element";
    return break_settings_table_detail::defaultText(name, of);
}

// The accepted values of a break timing, found by name (letter case counts); a
// range with unitSeconds 0 for an element that is no timing.
constexpr TimingRange TimingRangeOf(std::string_view name) {
    for (const ElementSpec& spec : kBreakSettingsElements) {
        if (spec.name == name) return spec.accepted;
    }
    return {};
}

// As TimingRangeOf, checked when the program is compiled.
consteval TimingRange AcceptedTiming(std::string_view name) {
    const TimingRange range = TimingRangeOf(name);
    if (range.unitSeconds == 0) throw "not a break timing";
    return range;
}

// The highest value Range accepts while the timing it ends inside holds Enclosing
// (in that timing's unit); a cycle's own highest, whatever Enclosing. Negative when
// Enclosing leaves no room.
constexpr int64_t HighestAccepted(const TimingRange& range, int64_t enclosing) {
    if (range.inside.empty()) return range.highest;
    return enclosing * TimingRangeOf(range.inside).unitSeconds / range.unitSeconds - range.margin;
}

// The highest value Range accepts at all: with the timing it ends inside at its highest.
constexpr int64_t HighestEver(const TimingRange& range) {
    return range.inside.empty() ? range.highest
                                : HighestAccepted(range, HighestEver(TimingRangeOf(range.inside)));
}

constexpr bool IsAccepted(const TimingRange& range, int64_t value, int64_t enclosing) {
    return value >= range.lowest && value <= HighestAccepted(range, enclosing);
}

}  // namespace tw
