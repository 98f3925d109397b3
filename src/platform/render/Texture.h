#pragma once

#include <memory>
#include <string>

namespace bs {

// A picture the renderer can sample. The backend keeps its GPU copy in `native`, made on first use.
// destroy() frees that copy at once and makes the texture read as gone wherever it is still held, as a
// destroyed engine object would.
class Texture {
public:
    struct Native {
        virtual ~Native() = default;
    };

    Texture(int width, int height);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;

    void destroy();
    bool destroyed() const { return destroyed_; }

    Native* native() const { return native_.get(); }
    void setNative(std::unique_ptr<Native> n) { native_ = std::move(n); }

    // Textures alive in the process (not destroyed), for leak checks.
    static int liveCount();

protected:
    int width_, height_;

private:
    std::unique_ptr<Native> native_;
    bool destroyed_ = false;
};

}  // namespace bs
