/*
 * Keeps a hive as a map from joined key paths to maps of values, both ordered without regard to
 * A-Z case, so every lookup, creation and deletion goes through the same path normalisation.
 * splitKeyPath and joinedPath turn any spelling of a path, with stray or doubled backslashes, into
 * its parts joined by single backslashes. ensureKey walks those parts and creates each missing
 * prefix as its own entry. subkeyNames scans every key for direct children, and deleteKey removes
 * a key together with all keys whose path lies below it.
 */
#include "platform/hive_document.h"

#include <algorithm>

namespace tw::platform {
namespace {

// Only ASCII A-Z fold; other bytes, UTF-8 included, compare as they are.
char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// For example "\A\\B\" becomes "A\B", the form keys_ is keyed by.
std::string joinedPath(std::string_view path) {
    std::string joined;
    for (std::string_view part : splitKeyPath(path)) {
        if (!joined.empty()) joined.push_back('\\');
        joined.append(part);
    }
    return joined;
}

bool hasControlByte(std::string_view text) {
    // Only bytes below 0x20 count; 0x7F is let through here.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// What follows `parent` ("" for the root) in a path strictly below it, or nothing.
std::optional<std::string_view> pathBelow(std::string_view parent, std::string_view path) {
    // For the root every path lies below, even ones several levels deep; subkeyNames then keeps
    // only those without a further backslash.
    if (parent.empty()) return path;
    // The path must be longer than parent plus a separator and have a backslash right after
    // parent: with parent "A", "A\B" gives "B", while "AB\C" and "A\" give nothing.
    if (path.size() <= parent.size() + 1 || path[parent.size()] != '\\' ||
        !sameHiveName(path.substr(0, parent.size()), parent)) {
        return std::nullopt;
    }
    return path.substr(parent.size() + 1);
}

}  // namespace

HiveValue HiveValue::makeString(std::string value, HiveValueKind kind) {
    HiveValue result;
    result.kind = kind;
    result.text = std::move(value);
    return result;
}

HiveValue HiveValue::makeDWord(uint32_t value) {
    HiveValue result;
    result.kind = HiveValueKind::DWord;
    result.number = value;
    return result;
}

HiveValue HiveValue::makeQWord(uint64_t value) {
    HiveValue result;
    result.kind = HiveValueKind::QWord;
    result.number = value;
    return result;
}

HiveValue HiveValue::makeBinary(std::vector<uint8_t> value) {
    HiveValue result;
    result.kind = HiveValueKind::Binary;
    result.bytes = std::move(value);
    return result;
}

HiveValue HiveValue::makeMultiString(std::vector<std::string> value) {
    HiveValue result;
    result.kind = HiveValueKind::MultiString;
    result.strings = std::move(value);
    return result;
}

bool HiveNameLess::operator()(std::string_view a, std::string_view b) const {
    // Compares byte by byte after folding, as unsigned, so "abc" sorts before "ABD" by c < d, and
    // a shorter prefix sorts first.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(foldCase(x)) < static_cast<unsigned char>(foldCase(y));
    });
}

bool sameHiveName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return foldCase(x) == foldCase(y); });
}

std::vector<std::string_view> splitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The <= takes the last part too, after the last backslash; find returns npos there and min
    // clamps it to the size.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('\\', start), path.size());
        // An empty part, between two backslashes or at either end, is skipped.
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

HiveDocument::Values* HiveDocument::findKey(std::string_view path) {
    // The lookup compares through HiveNameLess, so "software\x" finds a key spelled "SOFTWARE\X".
    const auto found = keys_.find(joinedPath(path));
    return found == keys_.end() ? nullptr : &found->second;
}

const HiveDocument::Values* HiveDocument::findKey(std::string_view path) const {
    const auto found = keys_.find(joinedPath(path));
    return found == keys_.end() ? nullptr : &found->second;
}

HiveDocument::Values* HiveDocument::ensureKey(std::string_view path) {
    const std::vector<std::string_view> parts = splitKeyPath(path);
    if (parts.empty()) return nullptr;
    // Checked before anything is created, so a refused path leaves the document unchanged.
    if (std::any_of(parts.begin(), parts.end(), hasControlByte)) return nullptr;
    std::string spelled;
    Values* values = nullptr;
    for (std::string_view part : parts) {
        // next is built from the stored spelling of the parents: with "Software" stored,
        // ensureKey("SOFTWARE\New") looks up "Software\New" and a new entry is spelled that way.
        std::string next = spelled.empty() ? std::string(part) : spelled + '\\' + std::string(part);
        auto found = keys_.find(next);
        if (found == keys_.end()) found = keys_.emplace(next, Values{}).first;
        spelled = found->first;  // an existing key keeps its own spelling
        values = &found->second;
    }
    return values;
}

bool HiveDocument::keyExists(std::string_view path) const {
    // An empty path ("" or only backslashes) names the root, which exists without an entry of its
    // own.
    return splitKeyPath(path).empty() || findKey(path) != nullptr;
}

const HiveValue* HiveDocument::findValue(std::string_view key, std::string_view name) const {
    const Values* values = findKey(key);
    if (values == nullptr) return nullptr;
    const auto found = values->find(name);
    return found == values->end() ? nullptr : &found->second;
}

std::vector<std::string> HiveDocument::subkeyNames(std::string_view key) const {
    const std::string parent = joinedPath(key);
    std::vector<std::string> names;
    for (const auto& [path, values] : keys_) {
        // Every key is scanned, so the cost grows with the whole hive; only direct children, with
        // no further backslash, are kept.
        const auto name = pathBelow(parent, path);
        if (name && name->find('\\') == std::string_view::npos) names.emplace_back(*name);
    }
    return names;
}

std::vector<std::string> HiveDocument::valueNames(std::string_view key) const {
    std::vector<std::string> names;
    if (const Values* values = findKey(key)) {
        for (const auto& [name, value] : *values)
            names.push_back(name);
    }
    return names;
}

bool HiveDocument::setValue(std::string_view key, std::string_view name, const HiveValue& value) {
    Values* values = ensureKey(key);
    if (values == nullptr) return false;
    const auto found = values->find(name);
    // An existing value keeps its stored name's spelling; only its contents change.
    if (found == values->end()) {
        values->emplace(std::string(name), value);
    } else {
        found->second = value;
    }
    return true;
}

bool HiveDocument::deleteValue(std::string_view key, std::string_view name) {
    Values* values = findKey(key);
    if (values == nullptr) return false;
    const auto found = values->find(name);
    if (found == values->end()) return false;
    values->erase(found);
    return true;
}

bool HiveDocument::deleteKey(std::string_view path) {
    const std::string joined = joinedPath(path);
    // The root's joined path is empty, so it can never be deleted.
    if (joined.empty() || keys_.find(joined) == keys_.end()) return false;
    // Removes the key itself, matched without case, and every key whose path starts with it plus a
    // backslash: deleting "A" takes "A\B" but leaves "AB".
    std::erase_if(keys_, [&](const auto& entry) {
        return sameHiveName(entry.first, joined) || pathBelow(joined, entry.first).has_value();
    });
    return true;
}

}  // namespace tw::platform
