#pragma once

#include <string>
#include <string_view>
#include <vector>

// Scrambles text with a repeating key (XOR over UTF-8 bytes), then writes it as standard Base64.
class B64X {
public:
    static std::string Encrypt(std::string_view value, std::string_view key);
    // The inverse of Encrypt. Text that is not valid Base64 gives an empty result and ok = false.
    static std::string Decrypt(std::string_view value, std::string_view key, bool* ok = nullptr);
    // XOR with the key repeated from its first byte; changes `bytes` in place and returns it.
    static std::vector<unsigned char>& Encode(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& key);

    static std::string toBase64(const std::vector<unsigned char>& bytes);
    static bool fromBase64(std::string_view text, std::vector<unsigned char>& out);
};
