/*
 * Turns the flattened settings document into BreakSettings, starting from compile-time defaults
 * taken from the same document. DocumentReader falls back to the given value for each empty
 * element. readCycle reads one cycle's flags and timings through a CycleElements table and rejects
 * all of that cycle's timings when any is out of range. LoadBreakSettings adds the file: a missing
 * document gives the defaults and an unreadable one gives nothing. ReadSettingsDocument also says
 * which file the settings came from.
 */
#include "agent/core/break_settings.h"

#include <sys/stat.h>

#include <cerrno>

#include "lib/addin_settings.h"
#include "lib/break_settings_table.h"
#include "lib/files.h"
#include "lib/numbers.h"
#include "lib/strings.h"

namespace tw {
namespace {

class DocumentReader {
  public:
    explicit DocumentReader(const TClientAddInSettings& document) : document_(document) {}

    // Empty after trimming means missing; any other text is true only if IsTrueText accepts it.
    bool flag(std::string_view name, bool fallback) const {
        const std::string value = Trim(document_.GetValue(name));
        return value.empty() ? fallback : IsTrueText(value);
    }
    // A whole number, or Fallback when the element is missing or holds something else.
    int64_t number(std::string_view name, int64_t fallback) const {
        const std::string value = Trim(document_.GetValue(name));
        if (value.empty()) return fallback;
        // StrToInt64OrZero gives 0 both for "0" and for junk, so only the exact text "0" is kept
        // as 0: "abc" gives Fallback, and so does any other text that parses to 0.
        const int64_t parsed = StrToInt64OrZero(value);
        return parsed == 0 && value != "0" ? fallback : parsed;
    }
    std::string text(std::string_view name, std::string fallback) const {
        const std::string value = Trim(document_.GetValue(name));
        return value.empty() ? fallback : value;
    }

  private:
    const TClientAddInSettings& document_;
};

struct CycleElements {
    std::string_view enabled;
    std::string_view cycle;
    std::string_view warning;
    std::string_view rest;
    // 1 for micro-pauses, whose warning and rest are in seconds, and 60 for exercise breaks, whose
    // warning and rest are in minutes; the cycle is in minutes for both.
    int warningUnit;  // seconds per unit of warning and rest
    std::string_view visual;
    std::string_view sound;
    std::string_view closeOnCycleEnd;
    const char* name;
};

constexpr CycleElements kMicroPause{.enabled = element::MPEnabled,
                                    .cycle = element::MPCycleLength,
                                    .warning = element::MPWarningPeriod,
                                    .rest = element::MPRestDuration,
                                    .warningUnit = 1,
                                    .visual = element::UseMPVisual,
                                    .sound = element::UseMPSound,
                                    .closeOnCycleEnd = element::MPCloseOnCycleEnd,
                                    .name = "micropause"};
constexpr CycleElements kExerciseBreak{.enabled = element::EBEnabled,
                                       .cycle = element::EBCycleLength,
                                       .warning = element::EBWarningPeriod,
                                       .rest = element::EBRestDuration,
                                       .warningUnit = 60,
                                       .visual = element::UseEBVisual,
                                       .sound = element::UseEBSound,
                                       .closeOnCycleEnd = element::EBCloseOnCycleEnd,
                                       .name = "exercise break"};

// Runs at compile time, converting each default timing to seconds the same way readCycle converts
// document values.
consteval CycleSettings documentDefaults(const CycleElements& elements) {
    const int unit = elements.warningUnit;
    return {.enabled = DefaultBoolean(elements.enabled),
            .timings = {.cycle = DefaultInteger(elements.cycle) * 60,
                        .warning = DefaultInteger(elements.warning) * unit,
                        .rest = DefaultInteger(elements.rest) * unit},
            .visual = DefaultBoolean(elements.visual),
            .sound = DefaultBoolean(elements.sound),
            .closeOnCycleEnd = DefaultBoolean(elements.closeOnCycleEnd)};
}

constexpr CycleSettings kMicroPauseDefaults = documentDefaults(kMicroPause);
constexpr CycleSettings kExerciseBreakDefaults = documentDefaults(kExerciseBreak);

// "MPWarningPeriod 300 is not within 10 to 295" for a timing outside what the
// pop-ups accept; empty for one inside.
std::string rejection(std::string_view element, int64_t value, int64_t enclosing) {
    const TimingRange range = TimingRangeOf(element);
    if (IsAccepted(range, value, enclosing)) return {};
    return std::string(element) + " " + std::to_string(value) + " is not within " +
           std::to_string(range.lowest) + " to " + std::to_string(HighestAccepted(range, enclosing));
}

void readCycle(const DocumentReader& reader, const CycleElements& elements, CycleSettings& cycle,
               std::string* note) {
    cycle.enabled = reader.flag(elements.enabled, cycle.enabled);
    cycle.visual = reader.flag(elements.visual, cycle.visual);
    cycle.sound = reader.flag(elements.sound, cycle.sound);
    cycle.closeOnCycleEnd = reader.flag(elements.closeOnCycleEnd, cycle.closeOnCycleEnd);
    // The document's units: cycle in minutes, warning and rest in WarningUnit seconds.
    const CycleTimings defaults = cycle.timings;
    const int unit = elements.warningUnit;
    // Fallbacks are the current timings turned back into document units; with a unit of 60 and a
    // rest of 300 seconds the fallback is 5.
    const int64_t minutes = reader.number(elements.cycle, defaults.cycle / 60);
    const int64_t warning = reader.number(elements.warning, defaults.warning / unit);
    const int64_t rest = reader.number(elements.rest, defaults.rest / unit);
    // The ranges the pop-ups check: a cycle they would reset to their defaults
    // runs on the document's defaults here.
    std::string rejected = rejection(elements.cycle, minutes, 0);
    if (rejected.empty()) rejected = rejection(elements.warning, warning, minutes);
    if (rejected.empty()) rejected = rejection(elements.rest, rest, warning);
    if (rejected.empty()) {
        // The casts run only on values the ranges accepted; on rejection the timings passed in
        // stay, while the flags read above are kept either way.
        cycle.timings = {static_cast<int>(minutes) * 60, static_cast<int>(warning) * unit,
                         static_cast<int>(rest) * unit};
    } else if (note != nullptr) {
        // The notes of both cycles share one string, separated by a space, with the micro-pause
        // note first because ReadBreakSettings reads that cycle first.
        if (!note->empty()) *note += ' ';
        *note += std::string("The ") + elements.name +
                 " timings are outside what the reminders accept: " + rejected + "; the defaults apply.";
    }
}

}  // namespace

CycleSettings DefaultCycleSettings(BreakKind kind) {
    return kind == BreakKind::MicroPause ? kMicroPauseDefaults : kExerciseBreakDefaults;
}

BreakSettings ReadBreakSettings(const TClientAddInSettings& document, std::string* note) {
    const DocumentReader reader(document);
    BreakSettings settings;
    readCycle(reader, kMicroPause, settings.microPause, note);
    readCycle(reader, kExerciseBreak, settings.exerciseBreak, note);
    settings.enforcedBreak = reader.flag(element::EBEnforcedBreak, settings.enforcedBreak);
    settings.exerciseStyle = reader.text(element::EBReminderStyle, settings.exerciseStyle);
    ActivityKinds& activity = settings.activity;
    activity.keyPress = reader.flag(element::ActivityOnKeyPress, activity.keyPress);
    activity.mouseClick = reader.flag(element::ActivityOnMouseClick, activity.mouseClick);
    activity.mouseWheel = reader.flag(element::ActivityOnMouseWheel, activity.mouseWheel);
    activity.mouseMove = reader.flag(element::ActivityOnMouseMove, activity.mouseMove);
    return settings;
}

namespace {

std::string documentPath(std::string_view dataPath) {
    return AddTrailingBackslash(dataPath) + std::string(kBreakSettingsFileName);
}

// Only a failed lstat with ENOENT counts as missing; a path that cannot be examined for another
// reason is tried by LoadBreakSettings, which reports the error. lstat does not follow links, so a
// dangling link counts as present.
bool missing(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

std::optional<BreakSettings> LoadBreakSettings(std::string_view dataPath, std::string* message) {
    const std::string path = documentPath(dataPath);
    // A missing document is no problem: the defaults come back and Message is left untouched.
    if (missing(path)) return BreakSettings{};
    TClientAddInSettings document;
    std::string error;
    if (!document.LoadFromFile(path, &error)) {
        if (message != nullptr) *message = error.empty() ? path + " cannot be read" : error;
        return std::nullopt;
    }
    std::string note;
    BreakSettings settings = ReadBreakSettings(document, &note);
    // Message is set only when there is a note; otherwise any earlier text from the caller stays.
    if (message != nullptr && !note.empty()) *message = path + ": " + note;
    return settings;
}

SettingsReading ReadSettingsDocument(std::string_view dataPath) {
    const std::string path = documentPath(dataPath);
    SettingsReading reading;
    reading.settings = LoadBreakSettings(dataPath, &reading.problem);
    // Presence is checked again here, after loading, and the source text follows this second
    // check; an unreadable file still reads as settings from that path while Problem tells why.
    reading.source = missing(path) ? "default settings (no " + path + " yet)" : "settings from " + path;
    return reading;
}

}  // namespace tw
