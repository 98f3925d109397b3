#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace bs {

// Gathers the small pieces libcurl hands over (at most 16 KiB each) into blocks of a fixed size, so a
// streamed body reaches its sink in large writes. Every block but the last is full.
class HttpBlockBuffer {
public:
    static constexpr std::size_t defaultBlockSize = 256 * 1024;
    // Answers false when the block could not be taken (a failed write); the buffer then stops.
    using Sink = std::function<bool(std::string_view block)>;

    explicit HttpBlockBuffer(Sink sink, std::size_t blockSize = defaultBlockSize);

    bool append(std::string_view data);
    // Hands over what is left, a short last block.
    bool flush();
    bool failed() const { return failed_; }

private:
    bool emit();

    Sink sink_;
    std::size_t blockSize_;
    std::string buffer_;
    bool failed_ = false;
};

}  // namespace bs
