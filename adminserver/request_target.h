#pragma once

#include <string>
#include <string_view>

// Maps the target of an HTTP request line onto a file below the served folder.
// Only the two areas the suite fetches from are served: "/wren/" (help pages)
// and "/install/" (install-on-demand downloads). The mapping is purely textual;
// where links lead is checked when the file is opened (ServedFolder).
namespace tw {

enum class TargetVerdict {
    serve,     // relativePath names the file
    notFound,  // a sound target that names nothing we serve
    refused,   // a target that tries to leave the folder or cannot be read safely
};

struct TargetMapping {
    TargetVerdict verdict = TargetVerdict::refused;
    // For serve: the decoded path below the served folder, '/'-separated and
    // starting with "wren/" or "install/".
    std::string relativePath;
    // For notFound and refused: why, for the log.
    std::string reason;
};

// The target as it stands on the request line (still percent-encoded, with any
// query). Each path segment is decoded on its own, so an encoded '/' or '\' can
// never become a separator; ".", "..", empty segments, NUL and other control
// bytes are refused, as are targets that are not an absolute path ("http://...").
TargetMapping mapRequestTarget(std::string_view target);

}  // namespace tw
