/*
 * Turns the set-up wizard's answers into settings. A compile-time check keeps every timing in the
 * answer tables within the ranges the reminders accept. RozeZorPermitted reads a single permission
 * member by its exact name. ApplyRozeZorAnswers writes each answer's values only where that member
 * allows. RozeZorSummary builds the lines shown before Finish.
 */
#include "console/settingspages/core/rozezor_answers.h"

#include <algorithm>

#include "lib/break_settings_table.h"
#include "lib/variant.h"
#include "lib/xml_text.h"

namespace tw {
namespace {

// Every answer writes timings the reminders accept.
constexpr bool accepted(const CycleTimings& timings, std::string_view cycle, std::string_view warning,
                        std::string_view rest) {
    // Each field is checked against its own element's range, and each later check is given the
    // field before it: cycle with 0, warning with the cycle, rest with the warning.
    return IsAccepted(TimingRangeOf(cycle), timings.cycle, 0) &&
           IsAccepted(TimingRangeOf(warning), timings.warning, timings.cycle) &&
           IsAccepted(TimingRangeOf(rest), timings.rest, timings.warning);
}
// Editing a table value out of range stops the build, so no out-of-range timing reaches a
// document.
static_assert(std::ranges::all_of(kYouAreAnswers, [](const YouAreAnswer& answer) {
    namespace e = element;
    return accepted(answer.microPause, e::MPCycleLength, e::MPWarningPeriod, e::MPRestDuration) &&
           accepted(answer.exerciseBreak, e::EBCycleLength, e::EBWarningPeriod, e::EBRestDuration);
}));

// Rejects negative indexes, such as -1 for an unanswered question, and any index at or past Count;
// youAre 3 against three answers writes nothing.
bool answered(int index, std::size_t count) {
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

}  // namespace

bool RozeZorPermitted(const TXMLSettings& settings, std::string_view group, std::string_view member) {
    // Exact names, as the binding compares them.
    const pugi::xml_node node =
        settings.Node().child(std::string(group).c_str()).child(std::string(member).c_str());
    // A missing group gives a null node whose child is null too, so nothing is created. Text that
    // VarToBool cannot read gives nullopt, which counts as not permitted.
    return node && VarToBool(Variant(ElementText(node))).value_or(false);
}

// The two questions apply independently; an answered one writes even when the other is not. The
// three timings of a cycle go in together under one member. For example, youAre 1 writes
// micro-pause 3/10/15, exercise 25/2/3 and enforcement false.
void ApplyRozeZorAnswers(TXMLSettings& settings, int youAre, int prefer) {
    namespace e = element;
    const auto permitted = [&settings](std::string_view group, std::string_view member) {
        return RozeZorPermitted(settings, group, member);
    };
    if (answered(youAre, kYouAreAnswers.size())) {
        const YouAreAnswer& answer = kYouAreAnswers[static_cast<std::size_t>(youAre)];
        if (permitted(e::MPPermissions, e::MPBreakSet)) {
            settings.SetInteger(e::MPCycleLength, answer.microPause.cycle);
            settings.SetInteger(e::MPRestDuration, answer.microPause.rest);
            settings.SetInteger(e::MPWarningPeriod, answer.microPause.warning);
        }
        if (permitted(e::EBPermissions, e::EBBreakSet)) {
            settings.SetInteger(e::EBCycleLength, answer.exerciseBreak.cycle);
            settings.SetInteger(e::EBRestDuration, answer.exerciseBreak.rest);
            settings.SetInteger(e::EBWarningPeriod, answer.exerciseBreak.warning);
        }
        if (permitted(e::EBPermissions, e::EBEnforcedBreak))
            settings.SetBoolean(e::EBEnforcedBreak, answer.enforced);
    }
    // One preference answer sets both reminders, each switch under its own member. For example,
    // prefer 0 gives visual false and sound true for the micro-pause and exercise-break reminders.
    if (answered(prefer, kPreferAnswers.size())) {
        const PreferAnswer& answer = kPreferAnswers[static_cast<std::size_t>(prefer)];
        if (permitted(e::MPPermissions, e::UseMPVisual)) settings.SetBoolean(e::UseMPVisual, answer.visual);
        if (permitted(e::MPPermissions, e::UseMPSound)) settings.SetBoolean(e::UseMPSound, answer.sound);
        if (permitted(e::EBPermissions, e::UseEBVisual)) settings.SetBoolean(e::UseEBVisual, answer.visual);
        if (permitted(e::EBPermissions, e::UseEBSound)) settings.SetBoolean(e::UseEBSound, answer.sound);
    }
}

// The name line always appears, even when the name is empty. Each other detail appears only when
// non-empty, in a fixed order. For example, Bob with youAre -1 and prefer 0 gives "Audio
// reminders", "Name: Bob", "Organisation: Acme".
std::vector<std::string> RozeZorSummary(const UserDetails& details, int youAre, int prefer) {
    std::vector<std::string> lines;
    if (answered(youAre, kYouAreItems.size()))
        lines.emplace_back(kYouAreItems[static_cast<std::size_t>(youAre)]);
    if (answered(prefer, kPreferItems.size()))
        lines.emplace_back(kPreferItems[static_cast<std::size_t>(prefer)]);
    lines.push_back("Name: " + details.name);
    const std::pair<const char*, const std::string&> optional[] = {{"Email: ", details.email},
                                                                   {"Department: ", details.department},
                                                                   {"Phone: ", details.phone},
                                                                   {"Organisation: ", details.organisation}};
    for (const auto& [label, value] : optional) {
        if (!value.empty()) lines.push_back(label + value);
    }
    return lines;
}

}  // namespace tw
