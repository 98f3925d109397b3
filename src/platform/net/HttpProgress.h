#pragma once

#include <cstdint>

namespace bs {

struct HttpProgress {
    std::uint64_t received = 0;
    std::uint64_t total = 0;  // 0 while the size is unknown

    float fraction() const {
        if (total == 0) return 0.f;
        return received >= total ? 1.f : static_cast<float>(static_cast<double>(received) / total);
    }
};

}  // namespace bs
