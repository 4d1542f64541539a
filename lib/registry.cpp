/*
 * Implements TVettRegEdit on top of the platform hive store. Each operation builds an absolute
 * path from the stored key and an optional subkey, wraps it with the root and access mode in a
 * HiveKeyRef, and makes one hive call. When reading, typedValue converts the stored value into a
 * Variant shaped by the caller's default; when writing, storedValue picks the hive kind from the
 * Variant's type. Doubles and date-times are stored as their 8 bytes, lowest byte first.
 */
#include "lib/registry.h"

#include <bit>
#include <cstring>

#include "platform/hive_store.h"

namespace tw {
namespace {

using platform::HiveAccess;
using platform::HiveKeyRef;
using platform::HiveRoot;
using platform::HiveValue;
using platform::HiveValueKind;

// What the registry's buffer for binary data holds; longer data reads as Default.
constexpr size_t kBinaryBufferSize = 255;

// keyRef casts TRootKey straight to HiveRoot; this check covers the two roots the cast is verified
// for.
static_assert(static_cast<int>(HiveRoot::Users) == hkUsers &&
                  static_cast<int>(HiveRoot::LocalMachine) == hkLocalMachine,
              "the roots are listed in the same order");

// kExecute opens for reading, like kRead; kAllAccess falls through to ReadWrite.
HiveAccess hiveAccess(TAccess access) {
    switch (access) {
        case kRead:
        case kExecute:
            return HiveAccess::Read;
        case kWrite:
            return HiveAccess::Write;
        case kAllAccess:
            break;
    }
    return HiveAccess::ReadWrite;
}

HiveKeyRef keyRef(const TVettRegEdit& registry, const std::string& path) {
    return {static_cast<HiveRoot>(registry.RootKey), path, hiveAccess(registry.Access)};
}

std::vector<uint8_t> bytesOf(double value) {
    // bit_cast keeps the exact IEEE bits, and the loop stores them lowest byte first on any host.
    // For 1.0, bytes[7] is 0x3F and bytes[6] is 0xF0.
    const auto bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> bytes(8);
    for (size_t i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    return bytes;
}

// Reads exactly 8 bytes; typedValue checks the size before calling.
double doubleOf(const std::vector<uint8_t>& bytes) {
    uint64_t bits = 0;
    for (size_t i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return std::bit_cast<double>(bits);
}

Variant typedValue(const HiveValue& stored, const Variant& defaultValue) {
    switch (stored.kind) {
        case HiveValueKind::String:
        case HiveValueKind::ExpandString:
            return stored.text;
        case HiveValueKind::DWord:
            // The default's type chooses the meaning: with a Boolean default, any non-zero number
            // reads as true.
            if (defaultValue.is<bool>()) return stored.number != 0;
            // The 32 bits are read as signed, so a stored 0xFFFFFFFF reads as -1. This matches
            // storedValue, which writes -1 that way.
            return static_cast<int32_t>(static_cast<uint32_t>(stored.number));
        case HiveValueKind::QWord:
            if (defaultValue.is<bool>()) return stored.number != 0;
            return static_cast<int64_t>(stored.number);
        case HiveValueKind::Binary:
            if (defaultValue.is<VarDateTime>()) {
                // Binary data of any length other than 8 gives the default instead of a date-time.
                return stored.bytes.size() == 8 ? Variant(VarDateTime{doubleOf(stored.bytes)}) : defaultValue;
            }
            if (stored.bytes.size() > kBinaryBufferSize) return defaultValue;
            // For other defaults, binary data reads as its byte count: 12 stored bytes give 12,
            // and more than 255 give the default.
            return static_cast<int32_t>(stored.bytes.size());
        case HiveValueKind::MultiString:
            // Multi-string values are not converted and give the default.
            break;
    }
    return defaultValue;
}

HiveValue storedValue(const Variant& value) {
    if (const auto* b = value.get<bool>()) return HiveValue::makeDWord(*b ? 1 : 0);
    if (const auto* n = value.get<int32_t>()) return HiveValue::makeDWord(static_cast<uint32_t>(*n));
    if (const auto* n = value.get<int64_t>()) return HiveValue::makeQWord(static_cast<uint64_t>(*n));
    if (const auto* d = value.get<double>()) return HiveValue::makeBinary(bytesOf(*d));
    if (const auto* d = value.get<VarDateTime>()) return HiveValue::makeBinary(bytesOf(d->value));
    // Every Variant type not matched above is stored as its text.
    return HiveValue::makeString(VarToStr(value));
}

}  // namespace

void TVettRegEdit::SetKey(std::string_view value) {
    // Setting the current key again changes nothing.
    if (value == key_) return;
    key_.clear();
    for (char c : value) {
        // Backslashes that follow one already kept are skipped, so "A\\\B" is stored as "A\B".
        if (c == '\\' && !key_.empty() && key_.back() == '\\') continue;
        key_.push_back(c);
    }
}

std::string TVettRegEdit::TrimKey(std::string_view path) {
    // "\A\" gives "A". "\" gives "", because the trailing backslash goes first and nothing is left
    // for the leading check.
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    if (path.size() > 1 && path.front() == '\\') path.remove_prefix(1);
    return std::string(path);
}

std::string TVettRegEdit::KeyLastPart(std::string_view path) {
    const size_t slash = path.rfind('\\');
    // "A\B" gives "B"; "A" has no backslash and gives "".
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(slash + 1));
}

std::string TVettRegEdit::KeyParentPart(std::string_view path) {
    const size_t slash = path.rfind('\\');
    // "A\B" gives "A\"; the backslash stays, and SetKey keeps it.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string TVettRegEdit::openPath(std::string_view subKey) const {
    // The path always starts with exactly one backslash: Key "A\B\" with SubKey "C" gives
    // "\A\B\C".
    std::string path = "\\" + TrimKey(key_);
    if (!subKey.empty()) path += "\\" + TrimKey(subKey);
    return path;
}

Variant TVettRegEdit::ReadValue(std::string_view name, const Variant& defaultValue) const {
    // An empty Key gives the default without calling the hive store.
    if (key_.empty()) return defaultValue;
    const std::string path = openPath();
    const auto stored = platform::readHiveValue(keyRef(*this, path), name);
    return stored ? typedValue(*stored, defaultValue) : defaultValue;
}

bool TVettRegEdit::WriteValue(std::string_view name, const Variant& value) const {
    if (key_.empty()) return false;
    const std::string path = openPath();
    return platform::writeHiveValue(keyRef(*this, path), name, storedValue(value));
}

bool TVettRegEdit::ValueExists(std::string_view name) const {
    if (key_.empty()) return false;
    const std::string path = openPath();
    return platform::readHiveValue(keyRef(*this, path), name).has_value();
}

bool TVettRegEdit::DeleteKey(std::string_view subKey) {
    std::string target(subKey);
    if (target.empty()) {
        // The component moves to the parent even when there is nothing to delete: a
        // key of one level has the root as its parent, which is the empty Key.
        const std::string trimmed = TrimKey(key_);
        target = KeyLastPart(trimmed);
        SetKey(KeyParentPart(trimmed));
        if (target.empty()) return false;
    }
    // After the move, Key names the parent of the target; a SubKey given while Key is empty is
    // refused. Key "A\B" deletes "B" below "\A".
    if (key_.empty()) return false;
    const std::string path = openPath();
    return platform::deleteHiveKey(keyRef(*this, path), target);
}

bool TVettRegEdit::DeleteValue(std::string_view name) const {
    if (key_.empty()) return false;
    const std::string path = openPath();
    return platform::deleteHiveValue(keyRef(*this, path), name);
}

void TVettRegEdit::GetKeyNames(std::string_view subKey, std::vector<std::string>& list) const {
    // An empty Key is not refused here: the path is then "\", the root itself.
    const std::string path = openPath(subKey);
    // A key that does not open replaces List's previous contents with an empty list.
    list = platform::hiveSubkeyNames(keyRef(*this, path)).value_or(std::vector<std::string>{});
}

void TVettRegEdit::GetValueNames(std::string_view subKey, std::vector<std::string>& list) const {
    const std::string path = openPath(subKey);
    list = platform::hiveValueNames(keyRef(*this, path)).value_or(std::vector<std::string>{});
}

}  // namespace tw
