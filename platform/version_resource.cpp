/*
 * Finds one named section in a 64-bit ELF file and returns its bytes, and looks up values in that
 * section's NUL-separated pairs. ReadVersionResource checks the file header, reads the section
 * header table and loads the section-name string table. It then matches each section's name
 * against kVersionResourceSection. QueryVersionValue walks the returned bytes as alternating path
 * and value strings.
 */
#include "platform/version_resource.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/unique_fd.h"

namespace tw::platform {
namespace {

// Section names are short; a table larger than this is no program's.
constexpr std::size_t kMaxSectionNamesSize = 1024 * 1024;

// Reads exactly Size bytes at Offset, looping because pread may return fewer. A zero return at end
// of file, or an error, fails the whole read.
bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

std::optional<std::string> readSection(int fd, const Elf64_Shdr& section, std::size_t limit) {
    // SHT_NOBITS sections occupy no bytes in the file, and the limit bounds the allocation that a
    // damaged header could ask for.
    if (section.sh_type == SHT_NOBITS || section.sh_size > limit) return std::nullopt;
    std::string bytes(section.sh_size, '\0');
    if (!readAt(fd, bytes.data(), bytes.size(), section.sh_offset)) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> ReadVersionResource(const std::string& fileName) {
    const UniqueFd fd(open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    Elf64_Ehdr header{};
    // The entry size must equal sizeof(Elf64_Shdr) so the table can be read straight into the
    // vector, and e_shstrndx must index into that table.
    if (!readAt(fd.get(), &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum) {
        return std::nullopt;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!readAt(fd.get(), sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff))
        return std::nullopt;
    const std::optional<std::string> names =
        readSection(fd.get(), sections[header.e_shstrndx], kMaxSectionNamesSize);
    if (!names) return std::nullopt;
    for (const Elf64_Shdr& section : sections) {
        // Name offsets past the table are skipped. strcmp cannot run past the string, because
        // c_str always ends with a NUL.
        if (section.sh_name >= names->size()) continue;
        if (std::strcmp(names->c_str() + section.sh_name, kVersionResourceSection) == 0)
            return readSection(fd.get(), section, kMaxVersionResourceSize);
    }
    return std::nullopt;
}

std::optional<std::string> QueryVersionValue(std::string_view resource, std::string_view path) {
    std::size_t at = 0;
    while (at < resource.size()) {
        const std::size_t pathEnd = resource.find('\0', at);
        if (pathEnd == std::string_view::npos) break;
        const std::size_t valueEnd = resource.find('\0', pathEnd + 1);
        // A final path whose value has no closing NUL ends the walk with nothing.
        if (valueEnd == std::string_view::npos) break;
        if (resource.substr(at, pathEnd - at) == path)
            return std::string(resource.substr(pathEnd + 1, valueEnd - pathEnd - 1));
        at = valueEnd + 1;
    }
    return std::nullopt;
}

}  // namespace tw::platform
