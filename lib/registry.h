#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "lib/variant.h"

// The suite's registry component: a root, a key path and an access mode, and
// operations that each open the key, do one thing and close it again. Reads never
// fail: they give the caller's default, typed by what is stored. Writes and
// deletions report failure by their result.
namespace tw {

enum TRootKey {
    hkClassesRoot,
    hkCurrentConfig,
    hkCurrentUser,
    hkDynData,
    hkLocalMachine,
    hkPerformanceData,
    hkUsers
};

enum TAccess { kRead, kWrite, kExecute, kAllAccess };

// The roots' short names, indexed by TRootKey (registry exports start key lines with them).
inline constexpr std::array<std::string_view, 7> RootKeyShortNames{"HKCR", "HKCC", "HKCU", "HKDD",
                                                                   "HKLM", "HKPD", "HKUS"};

class TVettRegEdit {
  public:
    TAccess Access = kAllAccess;
    TRootKey RootKey = hkCurrentUser;

    // The key path below the root; outer backslashes are allowed.
    const std::string& Key() const { return key_; }
    // Runs of backslashes are collapsed into one.
    void SetKey(std::string_view value);

    // Path without one trailing backslash, then without one leading backslash when
    // more than one character is left.
    static std::string TrimKey(std::string_view path);
    // The text after the last backslash; empty without a backslash.
    static std::string KeyLastPart(std::string_view path);
    // The text up to and including the last backslash; empty without a backslash.
    static std::string KeyParentPart(std::string_view path);

    // By the stored kind: a text for a string (unexpanded); for a dword a Boolean
    // when Default is one, else an integer; for a qword likewise with a 64-bit
    // integer; for binary data a date-time when Default is one (8 bytes), else its
    // length (up to 255 bytes). Anything else, and every failure: Default.
    Variant ReadValue(std::string_view name, const Variant& defaultValue) const;

    // Integers and Booleans (1 or 0) as a dword, 64-bit integers as a qword, doubles
    // and date-times as their 8 bytes, everything else as its text. Creates the key
    // when missing. False for an empty Key or when the key cannot be written.
    bool WriteValue(std::string_view name, const Variant& value) const;

    bool ValueExists(std::string_view name) const;

    // Deletes SubKey below Key with everything in it. An empty SubKey means the key
    // Key names: Key then names its parent (e.g. A\B becomes A\). A key of one
    // level (A, \A, A\) is not deleted: the result is false and Key becomes empty.
    bool DeleteKey(std::string_view subKey);

    bool DeleteValue(std::string_view name) const;

    // Fill List with the names of the subkeys or values of Key (or of SubKey below
    // it); List is left empty when the key does not open.
    void GetKeyNames(std::string_view subKey, std::vector<std::string>& list) const;
    void GetValueNames(std::string_view subKey, std::vector<std::string>& list) const;

  private:
    std::string openPath(std::string_view subKey = {}) const;

    std::string key_;
};

}  // namespace tw
