/*
 * Turns text into XOR-scrambled Base64 and back. Encrypt runs Encode and then toBase64; Decrypt
 * runs fromBase64 and then the same Encode, so both sides need the same key. No state is kept
 * between calls.
 */
#include "services/B64X.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a Base64 character, the reverse of kAlphabet: 'a' gives 26 and '0'
// gives 52. Anything else gives -1, including '=', which fromBase64 handles before it calls this.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

// XOR undoes itself, so a second call with the same key restores the bytes.
std::vector<unsigned char>& B64X::Encode(std::vector<unsigned char>& bytes, const std::vector<unsigned char>& key) {
    // An empty key would divide the stream by nothing; the bytes are left as they are.
    if (key.empty()) return bytes;
    std::size_t j = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= key[j];
        if (++j == key.size()) j = 0;
    }
    return bytes;
}

std::string B64X::toBase64(const std::vector<unsigned char>& b) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes reserve (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((b.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < b.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes: "Man" becomes
        // "TWFu".
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8) | b[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One byte left over fills two characters, the second completed with zero bits: "M" becomes
    // "TQ==".
    if (i + 1 == b.size()) {
        const unsigned v = b[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == b.size()) {
        // Two bytes left over fill three characters: "Ma" becomes "TWE=".
        const unsigned v = (b[i] << 16) | (b[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// On a false return, `out` may still hold the groups decoded before the error.
bool B64X::fromBase64(std::string_view text, std::vector<unsigned char>& out) {
    out.clear();
    // Whitespace is skipped, as lenient decoders do; anything else outside the alphabet is an error.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
    // Unpadded text is refused here. Empty text passes and decodes to no bytes.
    if (clean.size() % 4 != 0) return false;
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = clean[i + static_cast<std::size_t>(k)];
            if (c == '=') {
                // Padding only at the very end, in the last two places.
                if (i + 4 != clean.size() || k < 2) return false;
                v[k] = 0;
                ++pad;
            } else {
                // A character after padding, as in "TQ=u", is an error.
                if (pad) return false;
                v[k] = sextet(c);
                if (v[k] < 0) return false;
            }
        }
        const unsigned n = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                           (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
        out.push_back(static_cast<unsigned char>((n >> 16) & 0xFF));
        // Each '=' drops one byte: "TQ==" has pad 2 and gives only the first.
        if (pad < 2) out.push_back(static_cast<unsigned char>((n >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<unsigned char>(n & 0xFF));
    }
    return true;
}

std::string B64X::Encrypt(std::string_view value, std::string_view key) {
    std::vector<unsigned char> bytes(value.begin(), value.end());
    const std::vector<unsigned char> k(key.begin(), key.end());
    Encode(bytes, k);
    return toBase64(bytes);
}

std::string B64X::Decrypt(std::string_view value, std::string_view key, bool* ok) {
    std::vector<unsigned char> bytes;
    const bool decoded = fromBase64(value, bytes);
    // Lets a caller tell a failed decode from a value that is really empty.
    if (ok) *ok = decoded;
    if (!decoded) return {};
    const std::vector<unsigned char> k(key.begin(), key.end());
    Encode(bytes, k);
    return std::string(bytes.begin(), bytes.end());
}
