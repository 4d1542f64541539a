/*
 * Parses an activity script such as active:25m,idle:5m and plays it back as an activity source.
 * ScriptedActivity lays the parts end to end as spans of offsets from moment 0. When every part
 * has a length, the spans repeat as a round; a last part without a length holds for ever.
 * activeBetween and nextActive map a moment to its round and span through roundStart and spanAt,
 * and report nothing while counted_ is false.
 */
#include "agent/core/activity_script.h"

#include <algorithm>
#include <cctype>

#include "lib/strings.h"

namespace tw {
namespace {

// "1h30m", "20s", "5m": nothing for anything else or a zero length.
std::optional<AgentMillis> parseLength(std::string_view text) {
    AgentMillis total = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        int64_t number = 0;
        const std::size_t digits = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            number = number * 10 + (text[at] - '0');
            // Each number is capped at 1,000,000, so one segment is at most 3.6e12 ms.
            if (number > 1'000'000) return std::nullopt;
            ++at;
        }
        // A number needs a unit after it, so "90" and a lone "m" both fail.
        if (at == digits || at == text.size()) return std::nullopt;
        const char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
        const int64_t seconds = unit == 'h' ? 3600 : unit == 'm' ? 60 : unit == 's' ? 1 : 0;
        if (seconds == 0) return std::nullopt;
        // For 1h30m this adds 3,600,000 and then 1,800,000, giving 5,400,000 ms.
        total += number * seconds * 1000;
    }
    if (total <= 0) return std::nullopt;
    return total;
}

bool fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

}  // namespace

std::optional<std::vector<ActivityPart>> ParseActivityScript(std::string_view script, std::string* error) {
    std::vector<ActivityPart> parts;
    std::size_t start = 0;
    // The test is <= so that an empty script or a trailing comma yields an empty part, which the
    // word check then rejects.
    while (start <= script.size()) {
        const std::size_t comma = std::min(script.find(',', start), script.size());
        const std::string part = Trim(script.substr(start, comma - start));
        start = comma + 1;
        // A part without a length never ends, so this refuses any part that follows one; the check
        // runs when that later part arrives.
        if (!parts.empty() && !parts.back().length) {
            fail(error, "Only the last part of an activity script may go on for ever");
            return std::nullopt;
        }
        const std::size_t colon = part.find(':');
        const std::string word = LowerCase(Trim(part.substr(0, colon)));
        if (word != "active" && word != "idle") {
            fail(error, "\"" + part + "\" is not active or idle with a length such as active:5m or idle:20s");
            return std::nullopt;
        }
        ActivityPart parsed{word == "active", std::nullopt};
        if (colon != std::string::npos) {
            parsed.length = parseLength(Trim(part.substr(colon + 1)));
            if (!parsed.length) {
                fail(error, "\"" + part + "\" has no length such as 90s, 5m or 1h30m");
                return std::nullopt;
            }
        }
        parts.push_back(parsed);
    }
    return parts;
}

ScriptedActivity::ScriptedActivity(std::vector<ActivityPart> parts) {
    AgentMillis at = 0;
    for (const ActivityPart& part : parts) {
        // An end of -1 marks the part that never ends.
        const AgentMillis end = part.length ? at + *part.length : -1;
        spans_.push_back(Span{part.active, at, end});
        at = end;
    }
    if (spans_.empty()) spans_.push_back(Span{false, 0, -1});
    // With active:25m,idle:5m the round is 3,000,000 ms; a last part without a length leaves it at
    // -1.
    round_ = spans_.back().end;
}

AgentMillis ScriptedActivity::roundStart(AgentMillis moment) const {
    return round_ > 0 ? moment - moment % round_ : 0;
}

const ScriptedActivity::Span& ScriptedActivity::spanAt(AgentMillis moment) const {
    for (const Span& span : spans_) {
        if (span.end < 0 || moment < span.end) return span;
    }
    return spans_.back();
}

bool ScriptedActivity::activeBetween(AgentMillis from, AgentMillis to) {
    if (!counted_) return false;
    // Steps from span to span until an active span or To is reached; 3,100,000 lies 100,000 into
    // the second round, inside the active part.
    for (AgentMillis at = from; at < to;) {
        const AgentMillis base = roundStart(at);
        const Span& span = spanAt(at - base);
        if (span.active) return true;
        if (span.end < 0) return false;
        at = base + span.end;
    }
    return false;
}

std::optional<AgentMillis> ScriptedActivity::nextActive(AgentMillis after) const {
    if (!counted_) return std::nullopt;
    AgentMillis at = after;
    // Allowing size()+1 steps is enough to see every span once from any start, so a script that is
    // all idle returns nothing instead of looping.
    for (std::size_t i = 0; i <= spans_.size(); ++i) {
        const AgentMillis base = roundStart(at);
        const Span& span = spanAt(at - base);
        if (span.active) return at;
        if (span.end < 0) return std::nullopt;
        at = base + span.end;
    }
    return std::nullopt;
}

}  // namespace tw
