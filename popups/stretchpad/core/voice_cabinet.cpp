/*
 * Opens the cabinet with libmspack and refuses it unless every folder in it is LZX-packed. It then
 * walks the cabinet's files twice: once to count them and once to unpack the ones it accepts. Each
 * accepted file is unpacked to a hidden temporary name in the target folder and recorded as a
 * temporary/final pair. Only after the whole walk are the temporaries renamed to their lower-case
 * final names. An unpack or rename failure removes the recorded temporaries and leaves the
 * cabinet; success deletes the cabinet unless the caller keeps it.
 */
#include "popups/stretchpad/core/voice_cabinet.h"

#include <mspack.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "lib/strings.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// One accepted file between unpacking and renaming: the path it was unpacked to and the path it
// will finally have.
struct Unpacked {
    std::string temporary;
    std::string final;
};

// Checks only the 12-byte header, "RIFF" at offset 0 and "WAVE" at offset 8; a file shorter than
// 12 bytes fails the read and so is not a WAVE file.
bool isWave(const std::string& path) {
    char header[12] = {};
    std::ifstream file(path, std::ios::binary);
    if (!file.read(header, sizeof header)) return false;
    return std::string_view(header, 4) == "RIFF" && std::string_view(header + 8, 4) == "WAVE";
}

// Removes only the temporaries; errors, such as a temporary already renamed away, are ignored.
void removeAll(const std::vector<Unpacked>& files) {
    std::error_code ignored;
    for (const Unpacked& file : files)
        fs::remove(file.temporary, ignored);
}

}  // namespace

bool IsVoiceFileName(std::string_view name) {
    // LowerCase lets "EX11.WAV" match; the name is compared whole, so "ex01.wav" or "x/ex1.wav"
    // matches no n.
    const std::string lower = LowerCase(name);
    for (int n = 1; n <= 11; ++n)
        if (lower == "ex" + std::to_string(n) + ".wav") return true;
    return false;
}

CabinetOutcome ExtractVoiceCabinet(const std::string& cabinet, const std::string& targetFolder,
                                   const std::function<void(const std::string&, int, int)>& progress,
                                   CabinetAfterwards afterwards) {
    CabinetOutcome outcome;
    // The decompressor is released by the unique_ptr on every return path.
    const std::unique_ptr<mscab_decompressor, void (*)(mscab_decompressor*)> cab(
        mspack_create_cab_decompressor(nullptr), mspack_destroy_cab_decompressor);
    if (!cab) {
        outcome.problem = "no cabinet reader";
        return outcome;
    }
    mscabd_cabinet* opened = cab->open(cab.get(), cabinet.c_str());
    if (opened == nullptr) {
        outcome.problem =
            cabinet + " is not a cabinet (error " + std::to_string(cab->last_error(cab.get())) + ")";
        return outcome;
    }
    // Declared after cab, so it is destroyed first and the cabinet is closed while its
    // decompressor still exists.
    const std::unique_ptr<mscabd_cabinet, std::function<void(mscabd_cabinet*)>> hold(
        opened, [&](mscabd_cabinet* c) { cab->close(cab.get(), c); });
    // All folders are checked before any file is unpacked, so a cabinet with a non-LZX folder
    // leaves nothing in the target folder.
    for (const mscabd_folder* folder = opened->folders; folder != nullptr; folder = folder->next) {
        if (MSCABD_COMP_METHOD(folder->comp_type) != MSCAB_COMP_LZX) {
            outcome.problem = cabinet + " holds a folder that is not LZX-packed";
            return outcome;
        }
    }
    // Counted in a separate pass so that the progress callback has the total from the first file
    // on.
    int count = 0;
    for (const mscabd_file* file = opened->files; file != nullptr; file = file->next)
        ++count;

    std::vector<Unpacked> unpacked;
    int position = 0;
    for (mscabd_file* file = opened->files; file != nullptr; file = file->next) {
        const std::string name = file->filename != nullptr ? file->filename : "";
        ++position;
        // Progress is reported for every file, skipped ones included, so position ends equal to
        // count.
        if (progress) progress(name, count, position);
        if (!IsVoiceFileName(name)) {
            outcome.skipped.push_back(name + ": not a voice file name");
            continue;
        }
        // This is the length the cabinet declares, checked before any byte is unpacked.
        if (static_cast<int64_t>(file->length) > kMaxVoiceFileBytes) {
            outcome.skipped.push_back(name + ": too large");
            continue;
        }
        const std::string final = targetFolder + LowerCase(name);
        // The leading dot and the ".unpacking" suffix keep the temporary apart from the real
        // names; "EX3.WAV" unpacks to ".ex3.wav.unpacking" and is later renamed to "ex3.wav".
        const std::string temporary = targetFolder + "." + LowerCase(name) + ".unpacking";
        // A name met twice: the later copy counts.
        std::erase_if(unpacked, [&](const Unpacked& earlier) { return earlier.final == final; });
        // Both copies of a repeated name share one temporary path, so the later extract overwrites
        // the earlier copy's bytes.
        unpacked.push_back({temporary, final});
        if (cab->extract(cab.get(), file, temporary.c_str()) != MSPACK_ERR_OK) {
            outcome.problem = cabinet + " does not unpack at " + name + " (error " +
                              std::to_string(cab->last_error(cab.get())) + ")";
            // No file has been renamed yet, so removing the temporaries leaves the folder as it
            // was.
            removeAll(unpacked);
            return outcome;
        }
        // A failed check drops the entry pushed just above, which is the last one in the list.
        if (!isWave(temporary)) {
            outcome.skipped.push_back(name + ": not a WAVE file");
            std::error_code ignored;
            fs::remove(temporary, ignored);
            unpacked.pop_back();
        }
    }
    // Renaming replaces a voice file of the same name that is already in the folder.
    for (const Unpacked& file : unpacked) {
        std::error_code error;
        fs::rename(file.temporary, file.final, error);
        if (error) {
            outcome.problem = "cannot write " + file.final + ": " + error.message();
            removeAll(unpacked);
            return outcome;
        }
        outcome.installed.push_back(file.final);
    }
    outcome.extracted = true;
    // Deletion happens only after every rename succeeded; every failure path has returned before
    // this point.
    if (afterwards == CabinetAfterwards::Delete) {
        std::error_code ignored;
        fs::remove(cabinet, ignored);
    }
    return outcome;
}

}  // namespace tw
