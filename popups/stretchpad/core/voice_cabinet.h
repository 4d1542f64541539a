#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Unpacks the downloaded cabinet of voice files into the sounds folder. What comes
// from the server is checked before it lands: only the names ex1.wav .. ex11.wav (in
// any case, without a folder part) are taken, each at most kMaxVoiceFileBytes and
// starting as a RIFF/WAVE file; everything else in the cabinet is skipped. Files are
// unpacked under temporary names and given their real (lower-case) names only once
// the whole cabinet has unpacked, so a damaged cabinet leaves no partial voice file.
inline constexpr int64_t kMaxVoiceFileBytes = 16 * 1024 * 1024;

// True for "ex1.wav" .. "ex11.wav" in any case.
bool IsVoiceFileName(std::string_view name);

struct CabinetOutcome {
    bool extracted = false;              // the cabinet was whole, LZX-packed and unpacked
    std::string problem;                 // otherwise: why
    std::vector<std::string> installed;  // the voice files now in the folder
    std::vector<std::string> skipped;    // names in the cabinet that were not taken, and why
};

// What becomes of the cabinet once it has unpacked: a downloaded one is deleted, the
// program folder's copy is kept.
enum class CabinetAfterwards { Delete, Keep };

// Unpacks Cabinet into TargetFolder (with a trailing '/') and, when that succeeded
// and Afterwards says so, deletes the cabinet; a cabinet whose folders are not LZX,
// or that does not unpack, stays where it is. Progress gets each file's name with
// the number of files and the one being unpacked.
CabinetOutcome ExtractVoiceCabinet(
    const std::string& cabinet, const std::string& targetFolder,
    const std::function<void(const std::string& fileName, int maximum, int position)>& progress = {},
    CabinetAfterwards afterwards = CabinetAfterwards::Delete);

}  // namespace tw
