/*
 * Gives a RenderTexture a framebuffer with a colour texture and an optional depth buffer. of()
 * creates it on first use and hands it to the texture, which keeps it for later calls; bind() then
 * directs drawing into it.
 */
#include "platform/window/GlRenderTarget.h"

#include <epoxy/gl.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/window/GlContext.h"

namespace bs {

GlRenderTarget::GlRenderTarget(const RenderTexture& texture) {
    GLint previous = 0;
    // The framebuffer bound before is restored at the end, so creating a target during a pass does
    // not redirect that pass.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Null data reserves storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (texture.depth() > 0) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // A depth of 1 to 16 gets 16 bits and anything above gets 24, so 32 also gives 24.
        glRenderbufferStorage(GL_RENDERBUFFER, texture.depth() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              texture.width(), texture.height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

GlRenderTarget::~GlRenderTarget() {
    if (!GlContext::alive()) return;
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

// Returns null for a destroyed texture or an incomplete target; the texture owns the result.
GlRenderTarget* GlRenderTarget::of(RenderTexture& texture) {
    if (texture.destroyed()) return nullptr;
    auto* target = dynamic_cast<GlRenderTarget*>(texture.native());
    if (!target) {
        auto made = std::make_unique<GlRenderTarget>(texture);
        if (!made->complete()) Log::error("the render texture \"" + texture.name + "\" cannot be drawn into here");
        target = made.get();
        // An incomplete target is stored as well, so the next call finds it and neither rebuilds
        // it nor logs the error again.
        texture.setNative(std::move(made));
    }
    return target->complete() ? target : nullptr;
}

void GlRenderTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

}  // namespace bs
