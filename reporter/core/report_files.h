#pragma once

#include <string>
#include <string_view>

// File and folder routines the diagnostic report uses. Folders are written with
// '/' and carried with a trailing '/'.
namespace tw {

// The parent of a folder, with a trailing '/': Path without one trailing '/', up
// to and including its last '/'. The parent of a top folder ("/opt/") is "/", and
// of "/" itself "/"; a relative name without a '/' comes back without its
// trailing '/'.
std::string GetParentFolder(std::string_view path);

// The version of a file from its version resource, as four numbers joined by
// points. Programs and libraries here carry no version resource, so the text is
// empty; the report then shows an empty version field.
std::string GetFileVersionText(const std::string& fileName);

}  // namespace tw
