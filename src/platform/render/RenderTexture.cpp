/*
 * Clamps the sides and rounds the requested depth up to 16 or 24 bits: 1 gives 16, 17 gives 24.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace bs {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(std::clamp(width, 1, kMaxSide), std::clamp(height, 1, kMaxSide)),
      depth_(depthBits <= 0 ? 0 : depthBits <= 16 ? 16 : 24) {}

}  // namespace bs
