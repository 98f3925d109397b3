#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bs {

// The CRC-32 of zip and PNG (polynomial 0xEDB88320), the checksum an asset bundle is known by.
class Crc32 {
public:
    // Continues a running checksum; start with 0.
    static std::uint32_t update(std::uint32_t crc, std::span<const std::byte> bytes);
    static std::uint32_t of(std::span<const std::byte> bytes) { return update(0, bytes); }
    static std::uint32_t of(std::string_view text);
    // Empty with `error` set when the file cannot be read.
    static std::optional<std::uint32_t> ofFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace bs
