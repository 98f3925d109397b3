#pragma once

#include "platform/render/Texture.h"

namespace bs {

// A texture a camera draws into: a colour buffer and a depth buffer of `depthBits` (0, 16 or 24).
class RenderTexture : public Texture {
public:
    // Sides are clamped to [1, kMaxSide].
    RenderTexture(int width, int height, int depthBits);

    static constexpr int kMaxSide = 4096;

    int depth() const { return depth_; }
    bool isPowerOfTwo = false;
    // Made by code for its own use and never stored with the scene.
    bool hideAndDontSave = false;

private:
    int depth_;
};

}  // namespace bs
