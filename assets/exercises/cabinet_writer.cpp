#include "assets/exercises/cabinet_writer.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace tw::cabinet {
namespace {

constexpr size_t kFrameBytes = 32768;
constexpr size_t kHeaderBytes = 36;
constexpr size_t kFolderBytes = 8;
constexpr size_t kDataHeaderBytes = 8;
constexpr size_t kMaxNameBytes = 255;
constexpr uint16_t kCompressNone = 0;
constexpr uint16_t kCompressLzx = 3;
constexpr uint16_t kLzxWindowBits = 16;
constexpr uint16_t kAttributeArchive = 0x20;
// 2024-01-01 12:00:00 in the cabinet's DOS date and time: the files are generated,
// so a fixed stamp keeps the cabinet the same from build to build.
constexpr uint16_t kDosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;
constexpr uint16_t kDosTime = 12 << 11;

void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}

// The cabinet checksum: the data as little-endian 32-bit words XORed together, the
// last one to three bytes taken with the first byte highest.
uint32_t checksum(const uint8_t* data, size_t size, uint32_t seed) {
    uint32_t sum = seed;
    size_t i = 0;
    for (; i + 4 <= size; i += 4)
        sum ^= uint32_t{data[i]} | uint32_t{data[i + 1]} << 8 | uint32_t{data[i + 2]} << 16 |
               uint32_t{data[i + 3]} << 24;
    uint32_t last = 0;
    for (; i < size; ++i)
        last = last << 8 | data[i];
    return sum ^ last;
}

// Writes bits most significant first into 16-bit little-endian words, as LZX reads them.
class BitWriter {
  public:
    void bits(uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            word_ = static_cast<uint16_t>(word_ << 1 | ((value >> i) & 1));
            if (++used_ == 16) flush();
        }
    }
    // Pads to the next word; LZX reads one to sixteen bits of padding before the
    // raw bytes of an uncompressed block, so a full word is added when aligned.
    std::string alignedForUncompressed() {
        bits(0, 16 - used_);
        return out_;
    }

  private:
    void flush() {
        put16(out_, word_);
        word_ = 0;
        used_ = 0;
    }
    std::string out_;
    uint16_t word_ = 0;
    int used_ = 0;
};

// One frame of output as one uncompressed LZX block: the block header, the three
// repeated-match offsets and the bytes, padded to an even length.
std::string lzxFrame(std::string_view frame, bool first) {
    constexpr uint32_t kBlockUncompressed = 3;
    BitWriter header;
    if (first) header.bits(0, 1);  // no x86 call translation
    header.bits(kBlockUncompressed, 3);
    header.bits(static_cast<uint32_t>(frame.size() >> 8), 16);
    header.bits(static_cast<uint32_t>(frame.size() & 0xFF), 8);
    std::string block = header.alignedForUncompressed();
    for (int i = 0; i < 3; ++i)
        put32(block, 1);
    block.append(frame);
    if (frame.size() % 2 != 0) block.push_back('\0');
    return block;
}

}  // namespace

std::string BuildCabinet(const std::vector<Member>& members, Packing packing) {
    std::string folderData;
    std::string fileEntries;
    for (const Member& member : members) {
        if (member.name.empty() || member.name.size() > kMaxNameBytes) return {};
        if (folderData.size() + member.bytes.size() > 0x7FFF0000u) return {};
        put32(fileEntries, static_cast<uint32_t>(member.bytes.size()));
        put32(fileEntries, static_cast<uint32_t>(folderData.size()));
        put16(fileEntries, 0);  // the one folder
        put16(fileEntries, kDosDate);
        put16(fileEntries, kDosTime);
        put16(fileEntries, kAttributeArchive);
        fileEntries += member.name;
        fileEntries.push_back('\0');
        folderData += member.bytes;
    }

    std::string dataBlocks;
    size_t blockCount = 0;
    for (size_t at = 0; at < folderData.size(); at += kFrameBytes) {
        const std::string_view frame = std::string_view(folderData).substr(at, kFrameBytes);
        const std::string packed =
            packing == Packing::Stored ? std::string(frame) : lzxFrame(frame, blockCount == 0);
        std::string sizes;
        put16(sizes, static_cast<uint16_t>(packed.size()));
        put16(sizes, static_cast<uint16_t>(frame.size()));
        const uint32_t sum =
            checksum(reinterpret_cast<const uint8_t*>(sizes.data()), sizes.size(),
                     checksum(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), 0));
        put32(dataBlocks, sum);
        dataBlocks += sizes;
        dataBlocks += packed;
        ++blockCount;
    }
    if (blockCount > 0xFFFF || members.size() > 0xFFFF) return {};

    const size_t filesOffset = kHeaderBytes + kFolderBytes;
    const size_t dataOffset = filesOffset + fileEntries.size();
    const size_t total = dataOffset + dataBlocks.size();
    std::string cabinet = "MSCF";
    put32(cabinet, 0);
    put32(cabinet, static_cast<uint32_t>(total));
    put32(cabinet, 0);
    put32(cabinet, static_cast<uint32_t>(filesOffset));
    put32(cabinet, 0);
    cabinet.push_back(3);  // format version 1.3
    cabinet.push_back(1);
    put16(cabinet, 1);  // folders
    put16(cabinet, static_cast<uint16_t>(members.size()));
    put16(cabinet, 0);       // no reserve, no previous or next cabinet
    put16(cabinet, 0x5457);  // the set's id
    put16(cabinet, 0);       // first cabinet of the set
    put32(cabinet, static_cast<uint32_t>(dataOffset));
    put16(cabinet, static_cast<uint16_t>(blockCount));
    put16(cabinet, packing == Packing::Stored ? kCompressNone
                                              : static_cast<uint16_t>(kCompressLzx | kLzxWindowBits << 8));
    cabinet += fileEntries;
    cabinet += dataBlocks;
    return cabinet;
}

bool WriteCabinet(const std::string& path, const std::vector<Member>& members, std::string& error,
                  Packing packing) {
    const std::string bytes = BuildCabinet(members, packing);
    if (bytes.empty()) {
        error = "a name is empty or too long, or the files are too large for one cabinet";
        return false;
    }
    const std::string temporary = path + ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = "cannot rename " + temporary + " to " + path + ": " + renameError.message();
        return false;
    }
    return true;
}

}  // namespace tw::cabinet
