/*
 * Computes checksums with zlib's crc32; text and files both go through update, a file in blocks of
 * 256 KiB so that it need not fit in memory.
 */
#include "platform/bundle/Crc32.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <zlib.h>

namespace bs {

std::uint32_t Crc32::update(std::uint32_t crc, std::span<const std::byte> bytes) {
    uLong c = crc;
    const auto* p = reinterpret_cast<const Bytef*>(bytes.data());
    std::size_t left = bytes.size();
    // zlib takes the length as a 32-bit uInt.
    while (left > 0) {
        // Pieces of at most 1 GiB fit in a uInt, and c carries over, so splitting does not change
        // the result.
        const std::size_t n = std::min<std::size_t>(left, 1u << 30);
        c = ::crc32(c, p, static_cast<uInt>(n));
        p += n;
        left -= n;
    }
    return static_cast<std::uint32_t>(c);
}

std::uint32_t Crc32::of(std::string_view text) {
    return of(std::as_bytes(std::span(text.data(), text.size())));
}

std::optional<std::uint32_t> Crc32::ofFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<char> buffer(256 * 1024);
    std::uint32_t crc = 0;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        // The final short read ends the loop but still delivers its bytes. An empty file gives 0.
        crc = update(crc, std::as_bytes(std::span(buffer.data(), got)));
    }
    // Reaching the end also sets failbit; only badbit marks a read error.
    if (in.bad()) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    return crc;
}

}  // namespace bs
