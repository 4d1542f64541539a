// The text form of a hive: reading and writing the .reg-style file.
#include <algorithm>

#include "platform/hive_document.h"

namespace tw::platform {
namespace {

// Lowercase digits indexed by a nibble's value. The writer always emits lowercase hex, while
// hexDigitValue reads either case.
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Writes Text between double quotes so that LineReader::quoted reads back the same bytes. Quote
// and backslash get a backslash, and newline, CR and tab get their letter escapes. Other control
// bytes and DEL become \x with two digits, so byte 0x01 is written as \x01. Bytes at or above 0x80
// pass unchanged, so UTF-8 text stays readable.
void appendQuoted(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        // The range test uses the unsigned byte because, where char is signed, a byte above 0x7F
        // would otherwise compare as below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out.push_back(kHexDigits[byte >> 4]);
            out.push_back(kHexDigits[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// Writes the low Digits nibbles of Value, most significant first and zero-padded. Value 0x2A with
// 8 digits gives 0000002a, since the shift runs 28, 24, … 0. Bits above Digits*4 are not written.
void appendHexNumber(std::string& out, uint64_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(kHexDigits[(value >> shift) & 0x0F]);
}

// Writes the data after "name=" in the form LineReader::valueData expects: a prefix naming the
// kind, then the text, number or comma-separated list. A DWord always takes 8 digits and a QWord
// 16, as in dword:0000002a. An empty Binary or MultiString writes only its prefix, which list()
// reads back as no items.
void appendValueData(std::string& out, const HiveValue& value) {
    switch (value.kind) {
        case HiveValueKind::String:
            appendQuoted(out, value.text);
            break;
        case HiveValueKind::ExpandString:
            out += "expand:";
            appendQuoted(out, value.text);
            break;
        case HiveValueKind::DWord:
            out += "dword:";
            appendHexNumber(out, value.number, 8);
            break;
        case HiveValueKind::QWord:
            out += "qword:";
            appendHexNumber(out, value.number, 16);
            break;
        case HiveValueKind::Binary:
            out += "hex:";
            for (size_t i = 0; i < value.bytes.size(); ++i) {
                if (i > 0) out.push_back(',');
                appendHexNumber(out, value.bytes[i], 2);
            }
            break;
        case HiveValueKind::MultiString:
            out += "multi:";
            for (size_t i = 0; i < value.strings.size(); ++i) {
                if (i > 0) out.push_back(',');
                appendQuoted(out, value.strings[i]);
            }
            break;
    }
}

// Returns -1 for any character that is not a hex digit; callers test for >= 0 before using the
// value.
int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one line of a hive; each method returns false and sets `error` on bad text.
class LineReader {
  public:
    // The reader keeps only a view, so Line must outlive it. pos_ only moves forward over text a
    // method accepted, and a failed take leaves it where it was, so valueData can try one prefix
    // after another.
    explicit LineReader(std::string_view line) : line_(line) {}

    // Holds the message of the last failure; parse hands it on as the ParseError text.
    std::string error;

    bool atEnd() const { return pos_ == line_.size(); }
    bool take(char c) {
        if (pos_ < line_.size() && line_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool take(std::string_view word) {
        if (line_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }
    void skipBlanks() {
        while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t'))
            ++pos_;
    }

    // Appends the unescaped bytes to Text without clearing it first, and stops just after the
    // first unescaped quote. For example, "a\"b" reads as a"b, and \x1f yields byte 0x1F. An \x
    // without two hex digits after it is an unknown escape.
    bool quoted(std::string& text) {
        if (!take('"')) return fail("a text must begin with a double quote");
        while (pos_ < line_.size()) {
            const char c = line_[pos_++];
            if (c == '"') return true;
            if (c != '\\') {
                text.push_back(c);
                continue;
            }
            // A backslash as the line's last character leaves the loop and is reported as a text
            // without its closing quote.
            if (pos_ >= line_.size()) break;
            const char escaped = line_[pos_++];
            if (escaped == '\\' || escaped == '"') {
                text.push_back(escaped);
            } else if (escaped == 'n') {
                text.push_back('\n');
            } else if (escaped == 'r') {
                text.push_back('\r');
            } else if (escaped == 't') {
                text.push_back('\t');
            } else if (escaped == 'x' && pos_ + 2 <= line_.size() && hexDigitValue(line_[pos_]) >= 0 &&
                       hexDigitValue(line_[pos_ + 1]) >= 0) {
                text.push_back(
                    static_cast<char>(hexDigitValue(line_[pos_]) * 16 + hexDigitValue(line_[pos_ + 1])));
                pos_ += 2;
            } else {
                return fail("an unknown escape \\" + std::string(1, escaped) + " in a text");
            }
        }
        return fail("a text without its closing double quote");
    }

    // Reads at most MaxDigits hex digits; a further hex digit right after them is an error. So
    // dword:2a gives 42, while dword:123456789 (nine digits) fails. Capping at 8 digits keeps a
    // DWord below 2^32, and capping at 16 keeps value*16 from overflowing 64 bits.
    bool hexNumber(uint64_t& value, size_t maxDigits) {
        size_t digits = 0;
        value = 0;
        while (pos_ < line_.size() && hexDigitValue(line_[pos_]) >= 0 && digits < maxDigits) {
            value = value * 16 + static_cast<uint64_t>(hexDigitValue(line_[pos_++]));
            ++digits;
        }
        if (digits == 0 || (pos_ < line_.size() && hexDigitValue(line_[pos_]) >= 0)) {
            return fail("a number must have 1 to " + std::to_string(maxDigits) + " hexadecimal digits");
        }
        return true;
    }

    // Picks the kind from the text at pos_, checking the prefixes in this order; each must match
    // exactly and in lower case. A bare opening quote means a plain String. Only the member that
    // belongs to the chosen kind is filled.
    bool valueData(HiveValue& value) {
        if (take("expand:")) {
            value.kind = HiveValueKind::ExpandString;
            return quoted(value.text);
        }
        if (take("dword:")) {
            value.kind = HiveValueKind::DWord;
            return hexNumber(value.number, 8);
        }
        if (take("qword:")) {
            value.kind = HiveValueKind::QWord;
            return hexNumber(value.number, 16);
        }
        if (take("hex:")) {
            value.kind = HiveValueKind::Binary;
            return list([&] {
                uint64_t byte = 0;
                if (!hexNumber(byte, 2)) return false;
                value.bytes.push_back(static_cast<uint8_t>(byte));
                return true;
            });
        }
        if (take("multi:")) {
            value.kind = HiveValueKind::MultiString;
            // Each item reads into its own newly appended string; if one fails, parse drops the
            // whole value.
            return list([&] { return quoted(value.strings.emplace_back()); });
        }
        if (line_.substr(pos_, 1) == "\"") {
            value.kind = HiveValueKind::String;
            return quoted(value.text);
        }
        return fail("an unknown kind of value (expected \"text\", expand:, dword:, qword:, hex: or multi:)");
    }

  private:
    // Items separated by commas up to the end of the line; no item at all is allowed.
    template <typename ReadItem>
    bool list(ReadItem readItem) {
        // A rest of the line that is empty or blank, as in "hex:" alone, gives an empty list.
        // Blanks may surround items and commas, so "hex: 01, ff" gives bytes 01 and ff. A trailing
        // comma fails because readItem then meets the end.
        skipBlanks();
        if (atEnd()) return true;
        do {
            skipBlanks();
            if (!readItem()) return false;
            skipBlanks();
        } while (take(','));
        return true;
    }

    // Records the message and returns false, so each reader can end with return fail(...).
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    std::string_view line_;
    size_t pos_ = 0;
};

// Strips spaces, tabs and carriage returns from both ends, so files with CRLF line ends parse. An
// all-blank line gives an empty view, which parse skips.
std::string_view trimmedLine(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

}  // namespace

// Builds a new document line by line and stops at the first error, reporting its 1-based line
// number through Error when one is given. The first line must equal kHeader after trimming, and
// blank lines and lines starting with ';' are skipped. A [path] line makes that key current
// through ensureKey, and each name=value line after it is added to that key. Empty text has no
// first line and yields an empty document.
std::optional<HiveDocument> HiveDocument::parse(std::string_view text, ParseError* error) {
    HiveDocument document;
    Values* currentKey = nullptr;
    std::string currentPath;
    int lineNumber = 0;
    auto failure = [&](std::string message) -> std::optional<HiveDocument> {
        if (error != nullptr) *error = ParseError{lineNumber, std::move(message)};
        return std::nullopt;
    };

    size_t start = 0;
    while (start < text.size()) {
        // The last line may lack its newline; find then gives npos, which is clamped to the text's
        // size. A final newline adds no extra empty line, because start then equals the size.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmedLine(text.substr(start, end - start));
        start = end + 1;
        // Blank and comment lines are counted too, so reported numbers match the file's lines.
        ++lineNumber;

        if (lineNumber == 1) {
            if (line != kHeader) return failure("the first line must read \"" + std::string(kHeader) + "\"");
            continue;
        }
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            // A lone "[" fails here because its last character is itself. The rest between the
            // brackets, even if empty, goes to ensureKey, and a null from it is reported as an
            // empty or control-character name.
            if (line.back() != ']' || line.size() < 2) return failure("a key line must end with ]");
            currentPath = std::string(line.substr(1, line.size() - 2));
            currentKey = document.ensureKey(currentPath);
            if (currentKey == nullptr)
                return failure("the key name [" + currentPath + "] is empty or holds a control character");
            continue;
        }
        // Any other first character is an error, so a value line starts with its quoted name or
        // with @ for the default value.
        if (line.front() != '"' && line.front() != '@') {
            return failure("a line that is neither a [key] nor a \"name\"=value");
        }
        if (currentKey == nullptr) return failure("a value before the first [key] line");

        LineReader reader(line);
        std::string name;
        // @ leaves Name empty, which is the default value's name; format writes it back as @.
        if (!reader.take('@') && !reader.quoted(name)) return failure(reader.error);
        reader.skipBlanks();
        if (!reader.take('=')) return failure("the value name must be followed by =");
        reader.skipBlanks();
        HiveValue value;
        if (!reader.valueData(value)) return failure(reader.error);
        reader.skipBlanks();
        // Only blanks may follow the value, so a trailing "; comment" on a value line is an error.
        if (!reader.atEnd()) return failure("unexpected text after the value");
        // A name given twice within one key section fails instead of letting the later one win.
        if (currentKey->find(name) != currentKey->end()) {
            return failure("the value \"" + name + "\" is given twice in [" + currentPath + "]");
        }
        currentKey->emplace(std::move(name), std::move(value));
    }
    return document;
}

// Writes the header line, then for each key a blank line, its [path] line and one name=value line
// per value, in the order the containers iterate, using the same escapes and prefixes that parse
// reads.
std::string HiveDocument::format() const {
    std::string out(kHeader);
    out.push_back('\n');
    for (const auto& [path, values] : keys_) {
        out += "\n[" + path + "]\n";
        for (const auto& [name, value] : values) {
            // The empty name is the default value and is written as @, which parse maps back to
            // the empty name.
            if (name.empty()) {
                out.push_back('@');
            } else {
                appendQuoted(out, name);
            }
            out.push_back('=');
            appendValueData(out, value);
            out.push_back('\n');
        }
    }
    return out;
}

}  // namespace tw::platform
