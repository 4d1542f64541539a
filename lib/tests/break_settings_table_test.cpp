/*
 * Checks the break settings table for consistency. Every element and group member needs a name
 * unique without regard to case and a default that the suite's readers take as its kind, and
 * groups must be exactly the elements with members. Other tests check that permission members name
 * settings of the table, that the default XML text reads back as exactly the table's defaults, and
 * which elements have accepted timing ranges. The static_asserts check at compile time that the
 * defaults lie within those ranges, and they pin worked values of the range and default helpers.
 */
#include "lib/break_settings_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "lib/addin_settings.h"
#include "lib/numbers.h"
#include "lib/strings.h"
#include "lib/variant.h"

namespace tw {
namespace {

namespace e = element;

// Why Text is not a default of Kind as every reader takes it; empty when it is.
std::string kindFault(ElementKind kind, std::string_view text) {
    // Wrapping the text in a Variant puts it through the same conversions VarToInt and VarToBool
    // apply to stored values.
    const Variant value{std::string(text)};
    switch (kind) {
        case ElementKind::Integer: {
            // The console and the binding write integers in plain decimal.
            const std::optional<int32_t> number = VarToInt(value);
            // Comparing with IntToText of the number rejects any text that VarToInt reads but that
            // would not be written back the same way.
            return number && IntToText(*number) == text ? "" : "not a decimal integer";
        }
        case ElementKind::Boolean: {
            // The add-in view and the document binding must agree on it.
            const std::optional<bool> flag = VarToBool(value);
            if (!flag) return "not a Boolean to the binding";
            // VarToBool and IsTrueText must give the same answer, so a text either one reads as
            // true and the other as false fails.
            return IsTrueText(text) == *flag ? "" : "read differently by the add-in view";
        }
        case ElementKind::Text:
            // Readers trim values, and the default text takes them without escaping.
            if (text.empty() || Trim(text) != text) return "empty or padded";
            return text.find_first_of("<>&") == std::string_view::npos ? "" : "holds markup";
        case ElementKind::Group:
            return text.empty() ? "" : "a group holds no value";
    }
    // Reached only for a kind value outside the enumerators.
    return "unknown kind";
}

// Names are lower-cased before insertion, so two spellings differing only in case count as a
// duplicate. A record default, when given, must also fit the kind and must differ from the
// document default. An element counts as a group exactly when GroupMembers finds members for its
// name.
void expectCoherent(std::span<const ElementSpec> elements) {
    std::set<std::string> names;
    for (const ElementSpec& spec : elements) {
        SCOPED_TRACE(std::string(spec.name));
        EXPECT_TRUE(names.insert(LowerCase(spec.name)).second) << "named twice, letter case aside";
        EXPECT_EQ(kindFault(spec.kind, spec.defaultValue), "");
        if (!spec.prefRecordDefault.empty()) {
            EXPECT_EQ(kindFault(spec.kind, spec.prefRecordDefault), "");
            EXPECT_NE(spec.prefRecordDefault, spec.defaultValue) << "given only where it differs";
        }
        EXPECT_EQ(spec.kind == ElementKind::Group, !GroupMembers(spec.name).empty());
    }
}

// Each group's members are checked among themselves too, but not against the top-level names.
TEST(BreakSettingsTable, EveryElementIsNamedOnceAndItsDefaultIsOfItsKind) {
    expectCoherent(kBreakSettingsElements);
    for (const ElementSpec& group : kBreakSettingsElements) {
        if (group.kind != ElementKind::Group) continue;
        SCOPED_TRACE(std::string(group.name));
        expectCoherent(GroupMembers(group.name));
    }
}

// Every permission member is a Boolean that shares its name with a non-group element of the table.
// The one exception is the group's break-set member.
TEST(BreakSettingsTable, PermissionMembersLockSettingsOfTheDocument) {
    const struct {
        std::span<const ElementSpec> members;
        std::string_view breakSet;  // stands for the three timings of the cycle
    } groups[] = {{GroupMembers(e::MPPermissions), e::MPBreakSet},
                  {GroupMembers(e::EBPermissions), e::EBBreakSet}};
    for (const auto& group : groups) {
        for (const ElementSpec& member : group.members) {
            SCOPED_TRACE(std::string(member.name));
            EXPECT_EQ(member.kind, ElementKind::Boolean);
            const bool setting = std::ranges::any_of(kBreakSettingsElements, [&](const ElementSpec& spec) {
                return spec.name == member.name && spec.kind != ElementKind::Group;
            });
            EXPECT_TRUE(setting || member.name == group.breakSet);
        }
    }
}

// One line is counted for each plain element and each group member, so an equal line count proves
// the text holds nothing more. The last check rules out blanks, tabs and line breaks anywhere in
// the text.
TEST(BreakSettingsTable, TheDefaultTextReadsBackAsTheTable) {
    TClientAddInSettings view;
    ASSERT_TRUE(view.LoadFromXml(BreakSettingsDefaultText()));
    size_t values = 0;
    for (const ElementSpec& spec : kBreakSettingsElements) {
        if (spec.kind != ElementKind::Group) {
            EXPECT_EQ(view.GetValue(spec.name), spec.defaultValue) << spec.name;
            ++values;
            continue;
        }
        for (const ElementSpec& member : GroupMembers(spec.name)) {
            const std::string key = PermissionKey(spec.name, member.name);
            EXPECT_EQ(view.GetValue(key), member.defaultValue) << key;
            ++values;
        }
    }
    EXPECT_EQ(view.Lines().size(), values);  // nothing more
    EXPECT_EQ(BreakSettingsDefaultText().find_first_of(" \r\n\t"), std::string::npos);
}

// A nonzero unitSeconds marks an element with a range, and it must be one of the six timings, an
// Integer with a lowest of at least 1. A range bounded by another timing names one of the six from
// the same cycle, matched by the two-letter prefix, with a margin of at least 1.
TEST(BreakSettingsTable, OnlyTheSixBreakTimingsHaveAcceptedRanges) {
    const std::set<std::string_view> timings{e::MPCycleLength, e::MPRestDuration, e::MPWarningPeriod,
                                             e::EBCycleLength, e::EBRestDuration, e::EBWarningPeriod};
    for (const ElementSpec& spec : kBreakSettingsElements) {
        SCOPED_TRACE(std::string(spec.name));
        const TimingRange range = TimingRangeOf(spec.name);
        EXPECT_EQ(range.unitSeconds != 0, timings.contains(spec.name));
        if (range.unitSeconds == 0) continue;
        EXPECT_EQ(spec.kind, ElementKind::Integer);
        EXPECT_GE(range.lowest, 1);
        EXPECT_GE(HighestEver(range), range.lowest);
        // A warning or rest ends inside a timing of its own cycle.
        if (!range.inside.empty()) {
            EXPECT_TRUE(timings.contains(range.inside));
            EXPECT_EQ(range.inside.substr(0, 2), spec.name.substr(0, 2));
            EXPECT_GE(range.margin, 1);
        }
    }
    EXPECT_EQ(TimingRangeOf("mpcyclelength").unitSeconds, 0);  // names as the table spells them
}

// The defaults of the document and of the pop-ups' record are accepted.
consteval bool acceptedCycle(std::string_view cycle, std::string_view warning, std::string_view rest,
                             DefaultOf of) {
    // The bound passed is 0 for the cycle, the cycle's default for the warning and the warning's
    // default for the rest. All three come from the source that Of picks.
    return IsAccepted(AcceptedTiming(cycle), DefaultInteger(cycle, of), 0) &&
           IsAccepted(AcceptedTiming(warning), DefaultInteger(warning, of), DefaultInteger(cycle, of)) &&
           IsAccepted(AcceptedTiming(rest), DefaultInteger(rest, of), DefaultInteger(warning, of));
}
// Run at compile time for both cycles with both sources of defaults.
static_assert(acceptedCycle(e::MPCycleLength, e::MPWarningPeriod, e::MPRestDuration, DefaultOf::Document));
static_assert(acceptedCycle(e::MPCycleLength, e::MPWarningPeriod, e::MPRestDuration, DefaultOf::PrefRecord));
static_assert(acceptedCycle(e::EBCycleLength, e::EBWarningPeriod, e::EBRestDuration, DefaultOf::Document));
static_assert(acceptedCycle(e::EBCycleLength, e::EBWarningPeriod, e::EBRestDuration, DefaultOf::PrefRecord));

// A warning or rest follows the timing it ends inside, by its margin and in its unit.
static_assert(HighestAccepted(AcceptedTiming(e::MPWarningPeriod), 20) == 20 * 60 - 5);
// A 15 warning lets the rest reach 14, so the margin is 1 in the same unit. A 20 cycle lets the
// warning reach 20 * 60 - 5, the cycle scaled by 60 into the warning's unit less a margin of 5.
static_assert(HighestAccepted(AcceptedTiming(e::MPRestDuration), 15) == 14);
static_assert(HighestAccepted(AcceptedTiming(e::EBWarningPeriod), 30) == 29);
// A bound of 0 leaves nothing accepted, so the highest value comes out negative.
static_assert(HighestAccepted(AcceptedTiming(e::MPRestDuration), 0) < 0);
// The cycle has no enclosing timing, so its own highest, 20, caps any bound passed.
static_assert(HighestAccepted(AcceptedTiming(e::MPCycleLength), 999) == 20);
// Worked: the highest warning is 20 * 60 - 5 = 1195, and the rest's margin of 1 takes that to
// 1194.
static_assert(HighestEver(AcceptedTiming(e::MPRestDuration)) == 1194);
static_assert(HighestEver(AcceptedTiming(e::EBRestDuration)) == 53);

// The typed defaults pick the record's own value only where the table gives one,
// and read the close-on-cycle-end indexes as Booleans.
static_assert(DefaultInteger(e::MPCycleLength) == 5);
// PrefRecord gives the record's own 4 for the cycle, and where the table gives no record default,
// as for the rest, it falls back to the document default.
static_assert(DefaultInteger(e::MPCycleLength, DefaultOf::PrefRecord) == 4);
static_assert(DefaultInteger(e::MPRestDuration, DefaultOf::PrefRecord) == DefaultInteger(e::MPRestDuration));
static_assert(DefaultBoolean(e::UseEBSound) && !DefaultBoolean(e::UseEBSound, DefaultOf::PrefRecord));
static_assert(DefaultBoolean(e::EBCloseOnCycleEnd) && !DefaultBoolean(e::MPCloseOnCycleEnd));
static_assert(DefaultText(e::MMPictureType) == "Photos");

}  // namespace
}  // namespace tw
