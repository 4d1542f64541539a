/*
 * Formats a date-time value by a pattern and reads one back from text, both driven by a
 * FormatSettings locale. FormatDateTime runs a DateWriter, which decodes the value once into date
 * and time parts. It then walks the pattern, groups runs of one letter into fields and writes the
 * locale's own formats by calling itself again. TryStrToDateTime trims the text and moves one
 * DateReader cursor through readDate and then readTime. readDate rewinds when it fails, so the
 * same text can still be read as a time, and any character left over rejects the whole text.
 */
#include "lib/date_text.h"

#include <cctype>
#include <cstdio>

#include "lib/strings.h"

namespace tw {
namespace {

// Pads with zeros to at least width digits and keeps every digit of a wider value: padded(5, 2)
// gives "05" and padded(123, 1) gives "123".
std::string padded(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Compares without regard to case at an offset, and gives false instead of reading past the end
// when the word would not fit.
bool startsWithText(std::string_view text, size_t at, std::string_view word) {
    return at + word.size() <= text.size() && SameText(text.substr(at, word.size()), word);
}

// True when the pattern (outside its quoted text) has a half-of-day field, which
// makes its hours count 1 to 12.
bool hasHalfDayField(std::string_view pattern) {
    // Quoted text is skipped whole, so an "am/pm" inside quotes does not switch the hours to 12;
    // an unclosed quote ends the scan with false.
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '"' || c == '\'') {
            const size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) return false;
            i = close;
        } else if (startsWithText(pattern, i, "am/pm") || startsWithText(pattern, i, "a/p") ||
                   startsWithText(pattern, i, "ampm")) {
            return true;
        }
    }
    return false;
}

// Decodes the value once in the constructor, so every field of a pattern, and of any locale format
// it pulls in, reads the same date and time.
class DateWriter {
  public:
    DateWriter(TDateTime value, const FormatSettings& settings)
        : value_(value), settings_(settings), date_(DecodeDate(value)), time_(DecodeTime(value)) {}

    // Moves the text out, so a second call returns an empty string.
    std::string take() { return std::move(out_); }

    void write(std::string_view pattern, int depth = 0) {
        // The locale's own formats are written through this same routine; a format
        // that names itself must not recurse for ever.
        if (depth > 2) return;
        // Decided for each pattern, so a locale time format written through t or c chooses its own
        // 12-hour mode and does not inherit it from the outer pattern.
        const bool twelveHour = hasHalfDayField(pattern);
        // Only fields set this, not literal characters, so in "h:mm" the colon leaves it at 'h'
        // and mm is written as minutes.
        char lastField = 0;
        for (size_t i = 0; i < pattern.size();) {
            const char c = pattern[i];
            const char field = lower(c);
            // An unclosed quote copies the rest of the pattern as text; i then lands past the end
            // and the loop stops.
            if (c == '"' || c == '\'') {
                const size_t close = pattern.find(c, i + 1);
                const size_t end = close == std::string_view::npos ? pattern.size() : close;
                out_.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            // Handled apart from the letter runs, because "am/pm" mixes letters with a slash and
            // "aa" must not count as one field.
            if (field == 'a') {
                i += writeHalfDay(pattern, i);
                continue;
            }
            size_t count = 1;
            // Counts a run in either case, so "DdD" is one field of three while "ddMM" is two
            // fields.
            while (i + count < pattern.size() && lower(pattern[i + count]) == field)
                ++count;
            if (writeField(field, count, lastField, twelveHour, depth)) {
                lastField = field;
            } else {
                // A character that is no field is written alone, so "xx" copies each x in turn and
                // a run is never swallowed.
                count = 1;
                if (c == '/') {
                    out_ += settings_.DateSeparator;
                } else if (c == ':') {
                    out_ += settings_.TimeSeparator;
                } else {
                    out_.push_back(c);
                }
            }
            i += count;
        }
    }

  private:
    bool writeField(char field, size_t count, char lastField, bool twelveHour, int depth) {
        switch (field) {
            case 'd':
                // With a count of 1 or 2 the day is padded to that width, so the 7th gives "7" or
                // "07"; five and six letters write the locale's date formats one level deeper.
                if (count <= 2) out_ += padded(date_.day, static_cast<int>(count));
                if (count == 3) out_ += dayName(settings_.ShortDayNames);
                if (count == 4) out_ += dayName(settings_.LongDayNames);
                if (count == 5) write(settings_.ShortDateFormat, depth + 1);
                if (count >= 6) write(settings_.LongDateFormat, depth + 1);
                return true;
            case 'm':
                // Only m and mm right after an hour become minutes; mmm and mmmm there still write
                // month names.
                if (lastField == 'h' && count <= 2) {
                    out_ += padded(time_.minute, static_cast<int>(count));
                } else if (count <= 2) {
                    out_ += padded(date_.month, static_cast<int>(count));
                } else {
                    out_ += monthName(count == 3 ? settings_.ShortMonthNames : settings_.LongMonthNames);
                }
                return true;
            case 'y':
                // y and yy give the last two digits, and three or more letters give four, so 2008
                // writes "08" or "2008".
                out_ += count <= 2 ? padded(date_.year % 100, 2) : padded(date_.year, 4);
                return true;
            case 'h': {
                int hour = time_.hour;
                // Maps hours onto 1 to 12: 0 gives 12, 12 stays 12, 13 gives 1.
                if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                out_ += padded(hour, count >= 2 ? 2 : 1);
                return true;
            }
            case 'n':
                out_ += padded(time_.minute, count >= 2 ? 2 : 1);
                return true;
            case 's':
                out_ += padded(time_.second, count >= 2 ? 2 : 1);
                return true;
            case 'z':
                // z and zz write the milliseconds unpadded, zzz and longer pad them to three: 7 ms
                // gives "7" or "007".
                out_ += padded(time_.millisecond, count >= 3 ? 3 : 1);
                return true;
            case 't':
                write(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, depth + 1);
                return true;
            case 'c':
                write(settings_.ShortDateFormat, depth + 1);
                // Adds the time only when the value has a fraction, so an exact midnight writes
                // the short date alone.
                if (value_ != static_cast<double>(static_cast<long long>(value_))) {
                    out_ += ' ';
                    write(settings_.LongTimeFormat, depth + 1);
                }
                return true;
            default:
                return false;
        }
    }

    // am/pm and a/p keep the pattern's own letters; ampm takes the locale's texts.
    size_t writeHalfDay(std::string_view pattern, size_t at) {
        // Hour 12 and later count as afternoon, so noon writes the pm text.
        const bool afternoon = time_.hour >= 12;
        if (startsWithText(pattern, at, "am/pm")) {
            // Copies two letters from before or after the slash, so "AM/PM" at 15:00 writes "PM"
            // and "am/pm" writes "pm".
            out_.append(pattern.substr(at + (afternoon ? 3 : 0), 2));
            return 5;
        }
        if (startsWithText(pattern, at, "a/p")) {
            out_.append(pattern.substr(at + (afternoon ? 2 : 0), 1));
            return 3;
        }
        if (startsWithText(pattern, at, "ampm")) {
            out_ += afternoon ? settings_.TimePMString : settings_.TimeAMString;
            return 4;
        }
        // An 'a' that starts no half-day form is copied as text.
        out_.push_back(pattern[at]);
        return 1;
    }

    std::string dayName(const std::array<std::string, 7>& names) const {
        // Year 0 is what DecodeDate gives for a value out of range, so the name is then empty.
        // DayOfWeek counts from 1 for Sunday, so names[0] is Sunday.
        return date_.year == 0 ? std::string() : names[static_cast<size_t>(DayOfWeek(value_) - 1)];
    }
    std::string monthName(const std::array<std::string, 12>& names) const {
        return date_.month == 0 ? std::string() : names[static_cast<size_t>(date_.month - 1)];
    }

    TDateTime value_;
    const FormatSettings& settings_;
    DateParts date_;
    TimeParts time_;
    std::string out_;
};

// A cursor over the text being read as a date or time.
class DateReader {
  public:
    explicit DateReader(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // Only spaces count as blanks; tabs stop the skip.
    void skipBlanks() {
        while (!atEnd() && text_[pos_] == ' ')
            ++pos_;
    }
    bool take(std::string_view word) {
        // An empty word never matches, so an empty locale separator or am/pm text is never taken
        // as a match.
        if (word.empty() || !startsWithText(text_, pos_, word)) return false;
        pos_ += word.size();
        return true;
    }
    bool nextIsDigit() const { return !atEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_])); }
    // Up to 9 digits; `digits` tells how many were read.
    bool number(int& value, int* digits = nullptr) {
        size_t start = pos_;
        value = 0;
        // Stops after nine digits so the value stays within int (999,999,999); any further digits
        // are left for the next read.
        while (nextIsDigit() && pos_ - start < 9)
            value = value * 10 + (text_[pos_++] - '0');
        if (digits != nullptr) *digits = static_cast<int>(pos_ - start);
        return pos_ > start;
    }
    size_t position() const { return pos_; }
    void rewind(size_t to) { pos_ = to; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Example with a current year of 2025: the base is 1975, so "08" becomes 1908, which is below the
// base and moves to 2008, while "80" becomes 1980. A three-digit "008" stays year 8.
int yearWithinWindow(int year, int digits) {
    if (digits > 2) return year;
    const int currentYear = DecodeDate(Now()).year;
    const int centuryBase = currentYear - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

std::optional<TDateTime> readDate(DateReader& reader, const FormatSettings& settings) {
    int fields[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    const size_t start = reader.position();
    while (true) {
        if (!reader.number(fields[count], &digits[count])) {
            reader.rewind(start);
            return std::nullopt;
        }
        // Stops after three fields or when no separator follows. A separator with no digit after
        // it undoes the whole read.
        if (++count == 3 || !reader.take(settings.DateSeparator)) break;
        if (!reader.nextIsDigit()) {
            reader.rewind(start);
            return std::nullopt;
        }
    }
    // A lone number is not a date; rewinding lets readTime take it, as in "14:07" or "2 pm".
    if (count < 2) {
        reader.rewind(start);
        return std::nullopt;
    }
    // The field order follows where the first d, m and y letters sit in the short date format; a
    // missing letter gives npos, which compares as last. With "yyyy-mm-dd" the year comes first.
    const std::string& order = settings.ShortDateFormat;
    const size_t d = order.find_first_of("dD");
    const size_t m = order.find_first_of("mM");
    const size_t y = order.find_first_of("yY");
    int year = DecodeDate(Now()).year;
    int month = 0;
    int day = 0;
    // Example with "d/m/yyyy": "5/3" gives day 5 and month 3 of the current year.
    if (count == 2) {
        const bool dayFirst = d < m;
        day = fields[dayFirst ? 0 : 1];
        month = fields[dayFirst ? 1 : 0];
    } else if (y < m && y < d) {
        year = yearWithinWindow(fields[0], digits[0]);
        month = fields[1];
        day = fields[2];
    } else {
        const bool dayFirst = d < m;
        day = fields[dayFirst ? 0 : 1];
        month = fields[dayFirst ? 1 : 0];
        year = yearWithinWindow(fields[2], digits[2]);
    }
    // An impossible date such as month 13 rewinds, so nothing is taken and the caller may still
    // read the text as a time.
    auto date = TryEncodeDate(year, month, day);
    if (!date) reader.rewind(start);
    return date;
}

std::optional<TDateTime> readTime(DateReader& reader, const FormatSettings& settings) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    // Does not rewind on failure; the caller then rejects the whole text.
    if (!reader.number(hour)) return std::nullopt;
    bool hasMinutes = false;
    if (reader.take(settings.TimeSeparator)) {
        if (!reader.number(minute)) return std::nullopt;
        hasMinutes = true;
        if (reader.take(settings.TimeSeparator)) {
            if (!reader.number(second)) return std::nullopt;
            // Fraction digits are scaled to milliseconds: ".5" gives 500 and ".05" gives 50; more
            // than three digits fails.
            if (reader.take(".") || reader.take(settings.DecimalSeparator)) {
                int digits = 0;
                if (!reader.number(millisecond, &digits) || digits > 3) return std::nullopt;
                for (; digits < 3; ++digits)
                    millisecond *= 10;
            }
        }
    }
    reader.skipBlanks();
    int half = 0;  // 0 none, 1 morning, 2 afternoon
    // Tries the locale's text before the built-in letters, and "pm" before "p" so that both
    // letters are taken; matching ignores case, so "PM" and "P" also match.
    if (reader.take(settings.TimePMString) || reader.take("pm") || reader.take("p")) {
        half = 2;
    } else if (reader.take(settings.TimeAMString) || reader.take("am") || reader.take("a")) {
        half = 1;
    }
    // A bare number with neither minutes nor a half-day is not a time: "14" fails and "2 pm" gives
    // 14:00.
    if (!hasMinutes && half == 0) return std::nullopt;
    if (half != 0) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 am gives 0, 12 pm stays 12, and 2 pm gives 14.
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    return TryEncodeTime(hour, minute, second, millisecond);
}

}  // namespace

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings) {
    DateWriter writer(value, settings);
    writer.write(pattern);
    return writer.take();
}

std::optional<TDateTime> TryStrToDateTime(std::string_view text, const FormatSettings& settings) {
    // The reader holds a view, so it reads this local copy, which lives until the function
    // returns.
    const std::string trimmed = Trim(text);
    DateReader reader(trimmed);
    const std::optional<TDateTime> date = readDate(reader, settings);
    reader.skipBlanks();
    std::optional<TDateTime> time;
    // The rest of the text, if any, has to be a time; text left after a valid date that is no time
    // rejects the whole input.
    if (!reader.atEnd()) {
        time = readTime(reader, settings);
        if (!time) return std::nullopt;
        reader.skipBlanks();
    }
    // Fails on leftover text or when neither part was read, so "5/3/2008 x" and "" both give
    // nullopt.
    if (!reader.atEnd() || (!date && !time)) return std::nullopt;
    // A date alone gives a whole number and a time alone a fraction of day 0.
    return ComposeDateTime(date.value_or(0.0), time.value_or(0.0));
}

}  // namespace tw
