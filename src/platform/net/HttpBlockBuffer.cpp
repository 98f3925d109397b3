/*
 * Collects appended bytes in one reusable buffer and passes it to the sink each time it fills, so
 * the producer must end with flush().
 */
#include "platform/net/HttpBlockBuffer.h"

#include <algorithm>

namespace bs {

HttpBlockBuffer::HttpBlockBuffer(Sink sink, std::size_t blockSize)
    : sink_(std::move(sink)), blockSize_(std::max<std::size_t>(blockSize, 1)) {
    buffer_.reserve(blockSize_);
}

bool HttpBlockBuffer::append(std::string_view data) {
    while (!failed_ && !data.empty()) {
        std::size_t take = std::min(blockSize_ - buffer_.size(), data.size());
        // With 10-byte blocks and 8 bytes held, a 5-byte piece gives 2, triggers emit(), then
        // leaves 3.
        buffer_.append(data.substr(0, take));
        data.remove_prefix(take);
        if (buffer_.size() == blockSize_ && !emit()) return false;
    }
    return !failed_;
}

bool HttpBlockBuffer::flush() {
    if (failed_) return false;
    return buffer_.empty() || emit();
}

bool HttpBlockBuffer::emit() {
    if (!sink_(buffer_)) failed_ = true;
    buffer_.clear();
    return !failed_;
}

}  // namespace bs
