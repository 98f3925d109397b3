/*
 * Counts live textures across the process: the constructor adds one, and the first destroy(),
 * explicit or from the destructor, takes it off.
 */
#include "platform/render/Texture.h"

#include <algorithm>

namespace bs {
namespace {

int& live() {
    static int count = 0;
    return count;
}

}  // namespace

Texture::Texture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) { ++live(); }

Texture::~Texture() { destroy(); }

void Texture::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    native_.reset();
    --live();
}

int Texture::liveCount() { return live(); }

}  // namespace bs
