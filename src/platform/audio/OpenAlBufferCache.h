#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace bs {

class AudioClip;

// One OpenAL buffer per clip, made the first time the clip is played and kept while the clip lives.
// Buffers of clips nobody holds any more are freed when the next new clip comes (such a clip cannot be
// attached to a voice: every voice holds its clip). Calls need the owning context to be current.
class OpenAlBufferCache {
public:
    explicit OpenAlBufferCache(bool floatBuffers) : floatBuffers_(floatBuffers) {}
    ~OpenAlBufferCache();
    OpenAlBufferCache(const OpenAlBufferCache&) = delete;
    OpenAlBufferCache& operator=(const OpenAlBufferCache&) = delete;

    // The AL buffer name for the clip; 0 for an empty clip or when OpenAL refuses the data (logged).
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    std::size_t size() const { return buffers_.size(); }

private:
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    void sweep();

    bool floatBuffers_;
    std::unordered_map<std::uint64_t, Entry> buffers_;
};

}  // namespace bs
