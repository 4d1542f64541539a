#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/date_time.h"

// Folder and file-search routines. The folder separator is '/'; the routines that
// are named after a backslash add or remove that separator. Failures are reported
// by the result, never by an exception.
namespace tw {

// Special folder numbers the suite asks for.
inline constexpr int CSIDL_LOCAL_APPDATA = 28;

// File attributes for FindFiles. On this system a hidden entry is one whose name
// begins with '.'.
enum FileAttr : int {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faVolumeID = 0x08,
    faDirectory = 0x10,
    faArchive = 0x20,
    faAnyFile = 0x3F,
};

// Empties an absolute Folder recursively, dot-files included, and with RemoveFolder
// removes it too. Symbolic links are removed, never followed. False when Folder is
// not an existing folder, is relative, or something could not be removed; "/" is
// never removed.
bool DeleteTree(const std::string& folder, bool removeFolder);

// The folder of a special folder number, without a trailing separator; empty when
// it has none here.
std::string GetSpecialFolderPath(int csidl);

// Path with '/' appended unless it ends with one; an empty Path gives "/".
std::string AddTrailingBackslash(std::string_view path);
// Path without one trailing '/'.
std::string RemoveTrailingBackslash(std::string_view path);

bool DirExists(const std::string& path);

// Adds the full path of every file matching Mask (a folder followed by a pattern of
// '*' and '?', matched without regard to case; "*.*" matches every name) to List.
// Hidden files count only when Attr holds faHidden. With Recurse every subfolder is
// searched too (the pattern applies to files only; symbolic links to folders are
// not entered). Each folder's entries are taken in case-blind name order. True
// when at least one file was added.
bool FindFiles(const std::string& mask, std::vector<std::string>& list, int attr, bool recurse);

// The file Name in Folder (which ends with '/' or is empty for the working folder):
// Folder + Name when that is a file, else the first file of Folder, in case-blind
// name order, whose name equals Name without regard to case; nothing when there
// is neither or Name is empty or holds a '/'. Names that settings store lose their
// letter case (the console stores quotes-file names proper-cased) and are found
// this way.
std::optional<std::string> FindFileCaseBlind(const std::string& folder, std::string_view name);

// The name MoveAsideDamaged gives Path with Stamp: "CurrentMonthBreaks.HLV" and
// "20240315-093012" give "CurrentMonthBreaks-damaged-20240315-093012.HLV".
std::string DamagedName(std::string_view path, std::string_view stamp);

// Renames a file that is no file of ours (damaged from outside, cut short) out of
// the way, beside itself under a dated name (DamagedName, stamped with When's date
// and time), or "...-093012-2.HLV" and on when that name is taken; an existing
// file is never replaced. The new full name, or nothing with the reason in Error
// (the file is then where it was).
std::optional<std::string> MoveAsideDamaged(const std::string& path, TDateTime when,
                                            std::string* error = nullptr);

// Creates Path and every missing parent; False for an empty Path or when it cannot
// be created.
bool ForceDirs(const std::string& path);

// The per-user data folder ($XDG_DATA_HOME) with a trailing '/'; empty when unknown.
std::string GetLocalAppDataPath();

// The folder of the running program with a trailing '/'.
std::string GetAppPath();

// The suite's installation folder with a trailing '/': GetAppPath, or its parent
// for the programs in its Addins subfolder.
std::string GetInstallationPath();

// The temporary folder ($TMPDIR or /tmp) with a trailing '/'.
std::string GetTempFolder();

}  // namespace tw
