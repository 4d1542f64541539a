#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hive_value.h"

// One hive in memory and its text form, in the style of a .reg export:
//
//   Tidewell Registry Hive 1
//   ; a comment
//   [SOFTWARE\Halvern Systems\HLVN]
//   "Server"="host name"
//   @="the key's default value"
//   "Path"=expand:"%HOME%\\data"
//   "PE"=dword:00000001
//   "Big"=qword:0000000100000000
//   "Stamp"=hex:00,00,00,00,80,1d,e4,40
//   "Names"=multi:"one","two"
//
// Text between double quotes escapes `\` `"` and the control bytes (\n, \r, \t,
// \xHH); every other byte, UTF-8 or not, stands as it is, so any text survives.
// Key and value names keep the spelling they were created with and are matched
// without regard to case (A-Z only).
namespace tw::platform {

struct HiveNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

bool sameHiveName(std::string_view a, std::string_view b);

// The parts of a key path; empty parts (leading, trailing or doubled backslashes)
// are dropped, so "\A\\B\" names the key A\B.
std::vector<std::string_view> splitKeyPath(std::string_view path);

class HiveDocument {
  public:
    static constexpr std::string_view kHeader = "Tidewell Registry Hive 1";

    struct ParseError {
        int line = 0;
        std::string message;
    };

    // An empty text is an empty hive. On failure `error` (when given) says where and why.
    static std::optional<HiveDocument> parse(std::string_view text, ParseError* error = nullptr);
    std::string format() const;

    // The root (an empty path) always exists.
    bool keyExists(std::string_view path) const;
    const HiveValue* findValue(std::string_view key, std::string_view name) const;
    std::vector<std::string> subkeyNames(std::string_view key) const;
    std::vector<std::string> valueNames(std::string_view key) const;

    // Creates the key and its parents when missing. False, and nothing changed, for
    // a key path that is empty or holds a control character.
    bool setValue(std::string_view key, std::string_view name, const HiveValue& value);
    // False when the key or value does not exist.
    bool deleteValue(std::string_view key, std::string_view name);
    // Removes the key with everything below it; false when it does not exist or is the root.
    bool deleteKey(std::string_view path);

    bool operator==(const HiveDocument&) const = default;

  private:
    using Values = std::map<std::string, HiveValue, HiveNameLess>;

    Values* findKey(std::string_view path);
    const Values* findKey(std::string_view path) const;
    // The key's entry, created with its parents; a new part takes the spelling given.
    Values* ensureKey(std::string_view path);

    // Keyed by the path's parts joined with single backslashes.
    std::map<std::string, Values, HiveNameLess> keys_;
};

}  // namespace tw::platform
