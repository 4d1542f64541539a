#pragma once

#include <string>
#include <vector>

// Writes cabinet files: one folder holding every file, in 32 KB data blocks with
// their checksums. The folder is LZX-typed with its data in uncompressed LZX blocks
// (valid LZX that any LZX reader takes; spoken PCM gains little from compression),
// or stored without any packing.
namespace tw::cabinet {

enum class Packing { LzxUncompressedBlocks, Stored };

struct Member {
    std::string name;  // as stored, unchecked: tests write hostile names on purpose
    std::string bytes;
};

// The whole cabinet as bytes; empty when a name is too long or the data too large.
std::string BuildCabinet(const std::vector<Member>& members,
                         Packing packing = Packing::LzxUncompressedBlocks);

// BuildCabinet written to Path (a temporary file beside it, then renamed). False
// with the reason in Error.
bool WriteCabinet(const std::string& path, const std::vector<Member>& members, std::string& error,
                  Packing packing = Packing::LzxUncompressedBlocks);

}  // namespace tw::cabinet
