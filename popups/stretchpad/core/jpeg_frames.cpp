/*
 * Decodes JPEG frame files with libjpeg into four-byte-per-pixel buffers, and loads an exercise's
 * frame set in file order. DecodeJpegFile reads the file with a size cap and passes the bytes to
 * decode. It turns either failure into "path: reason". decode sends libjpeg's fatal errors through
 * onError, which jumps back to decode's setjmp with the formatted message. LoadExerciseFrameFiles
 * decodes the set's files one by one and stops at the first failure.
 */
#include "popups/stretchpad/core/jpeg_frames.h"

// clang-format off
// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdio>
#include <memory>

#include "lib/file_text.h"

namespace tw {
namespace {

// A frame file is a few tens of kilobytes; a picture far larger is not one of ours.
constexpr std::uintmax_t kMaxFrameFileSize = 8 * 1024 * 1024;
constexpr unsigned kMaxFrameSide = 4096;

// base must stay first: onError casts the jpeg_error_mgr pointer that libjpeg holds back to the
// whole ErrorManager.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info) {
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a corrupt but decodable stream) are not printed.
void onMessage(j_common_ptr, int) {}

bool decode(const std::string& bytes, DecodedJpeg& out, std::string& problem) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    // setjmp gives 0 on the way in. A later libjpeg error returns here with 1, and the decoder is
    // destroyed before the message is reported.
    if (setjmp(errors.jump) != 0) {
        problem = errors.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The header gives the size before any pixel memory is taken, so a 5000 x 100 picture is
    // refused here.
    if (info.image_width > kMaxFrameSide || info.image_height > kMaxFrameSide) {
        problem = "the picture is too large";
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    // A 300 x 200 picture has 1200-byte rows and takes 240000 bytes.
    const size_t stride = static_cast<size_t>(out.width) * 4;
    out.pixels.assign(stride * static_cast<size_t>(out.height), 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.pixels.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<DecodedJpeg> DecodeJpegFile(const std::string& path, std::string* error) {
    const std::optional<std::string> bytes = ReadFileText(path, kMaxFrameFileSize);
    std::string problem;
    if (!bytes) {
        problem = "cannot be read";
    } else {
        DecodedJpeg picture;
        if (decode(*bytes, picture, problem)) return picture;
    }
    if (error != nullptr) *error = path + ": " + problem;
    return std::nullopt;
}

LoadedFrames LoadExerciseFrameFiles(const std::string& programFolder, const ExerciseFrames& set) {
    LoadedFrames loaded;
    // File numbers start at 1, so a set with LastFrame 10 reads files 1 to 11.
    for (int n = 1; n <= set.LastFrame + 1; ++n) {
        std::optional<DecodedJpeg> frame =
            DecodeJpegFile(FrameFilePath(programFolder, set.FramePrefix, n), &loaded.problem);
        // The frames decoded before the failure are kept, so a bad fourth file leaves three.
        if (!frame) {
            loaded.error = true;
            break;
        }
        loaded.frames.push_back(std::move(*frame));
    }
    return loaded;
}

}  // namespace tw
