// breaklog-gen: writes a monthly break log of made-up but plausible break events,
// for trying the break analysis page and for benchmarks.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "breaklog/break_log.h"
#include "breaklog/testing/breaklog_generator.h"
#include "lib/files.h"
#include "lib/numbers.h"

namespace {

// Help text printed on -h or --help and after every usage error; the density, per-minute and
// records options each choose the pattern, and when several are given the last one on the command
// line wins.
constexpr const char* kUsage =
    "usage: breaklog-gen [--month YYYY-MM] [--density N | --per-minute | --records N]\n"
    "                    [--seed N] [--data FOLDER | --output FILE] [--force]\n"
    "\n"
    "  --month YYYY-MM  the month of the log (default: this month)\n"
    "  --density N      break events per working hour on working days (default 16,\n"
    "                   about 2,500 events in a month)\n"
    "  --per-minute     one event in every minute of the month, day and night\n"
    "  --records N      exactly N events spread evenly over the month\n"
    "  --seed N         the same seed gives the same log (default 1)\n"
    "  --data FOLDER    where the log goes, under the name the break analysis reads\n"
    "                   for that month (default: ~/.local/share/HLVN/data/)\n"
    "  --output FILE    write to this file instead\n"
    "  --force          replace an existing file\n";

// Exit status 2 marks a command-line mistake, kept apart from the status 1 returned when the file
// exists or cannot be saved.
int usageError(const std::string& message) {
    std::fprintf(stderr, "breaklog-gen: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

// Splits at the first dash. For example, "2025-03" gives year 2025 and month 3 and is accepted,
// while "2025-13" or text without a dash is refused; year and month may already be overwritten
// when it returns false.
bool parseMonth(std::string_view text, int& year, int& month) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return false;
    year = tw::StrToIntOrZero(text.substr(0, dash));
    month = tw::StrToIntOrZero(text.substr(dash + 1));
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12;
}

}  // namespace

int main(int argc, char** argv) {
    const tw::DateParts today = tw::DecodeDate(tw::Now());
    tw::BreakLogPlan plan;
    plan.Year = today.year;
    plan.Month = today.month;
    std::string folder = tw::GetLocalAppDataPath() + "HLVN/data/";
    std::string output;
    bool force = false;
    // Flag options (--help, --per-minute, --force) are tested before the missing-value check, so
    // they also work as the last argument.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (option == "--per-minute") {
            plan.Pattern = tw::BreakLogPattern::EveryMinute;
        } else if (option == "--force") {
            force = true;
        } else if (!hasValue) {
            return usageError("unknown option or missing value: " + std::string(option));
        } else if (option == "--month") {
            if (!parseMonth(value, plan.Year, plan.Month))
                return usageError("not a month: " + std::string(value));
            // Skips the value just consumed so the loop does not read it as an option.
            ++i;
        } else if (option == "--density") {
            plan.Density = tw::StrToFloatOrZero(value, tw::FormatSettings());
            if (plan.Density <= 0) return usageError("the density must be a positive number");
            plan.Pattern = tw::BreakLogPattern::Working;
            ++i;
        } else if (option == "--records") {
            plan.Records = tw::StrToInt64OrZero(value);
            if (plan.Records <= 0) return usageError("the record count must be a positive number");
            plan.Pattern = tw::BreakLogPattern::Count;
            ++i;
        } else if (option == "--seed") {
            // A negative seed is converted to unsigned, so "-1" becomes the largest 64-bit value
            // rather than being refused.
            plan.Seed = static_cast<uint64_t>(tw::StrToInt64OrZero(value));
            ++i;
        } else if (option == "--data") {
            folder = tw::AddTrailingBackslash(value);
            ++i;
        } else if (option == "--output") {
            output = value;
            ++i;
        } else {
            return usageError("unknown option: " + std::string(option));
        }
    }
    // The folder is created only when no --output was given, so --data has no effect next to
    // --output.
    if (output.empty()) {
        if (!tw::ForceDirs(folder)) return usageError("cannot create the folder " + folder);
        // The file name comes from the first day of the planned month, together with the current
        // time.
        output = tw::MonthFileName(folder, *tw::TryEncodeDate(plan.Year, plan.Month, 1), tw::Now());
    }
    struct stat info {};
    // Any existing entry at the path blocks the write unless --force is given; with --force the
    // existence check is skipped entirely.
    if (!force && ::stat(output.c_str(), &info) == 0) {
        std::fprintf(stderr, "breaklog-gen: %s exists; --force replaces it\n", output.c_str());
        return 1;
    }
    const std::vector<tw::BreakEvent> events = tw::GenerateBreakMonth(plan);
    std::string error;
    if (!tw::SaveBreakLog(output, events, error)) {
        std::fprintf(stderr, "breaklog-gen: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu break events of %04d-%02d\n", output.c_str(), events.size(), plan.Year, plan.Month);
    return 0;
}
