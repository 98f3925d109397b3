#pragma once

#include "platform/render/Texture.h"

namespace bs {

class RenderTexture;

// The GPU side of a RenderTexture: a framebuffer with an RGBA colour texture and a depth buffer of the
// texture's depth (16 or 24 bits, none for 0).
class GlRenderTarget : public Texture::Native {
public:
    explicit GlRenderTarget(const RenderTexture& texture);
    ~GlRenderTarget() override;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // The target of `texture`, made on first use. Null when the driver refuses the framebuffer.
    static GlRenderTarget* of(RenderTexture& texture);

    bool complete() const { return complete_; }
    void bind() const;
    unsigned int colorTexture() const { return color_; }

private:
    unsigned int fbo_ = 0, color_ = 0, depth_ = 0;
    bool complete_ = false;
};

}  // namespace bs
