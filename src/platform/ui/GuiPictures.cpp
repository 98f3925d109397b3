/*
 * Turns encoded image bytes or a named sprite into texture ids by handing RGBA pixels to one
 * shared uploader guarded by a mutex. Both conversions copy the uploader under the lock and call
 * it after release, so a slow upload does not hold up other threads and an uploader may call back
 * into this class without deadlock.
 */
#include "platform/ui/GuiPictures.h"

#include <stb/stb_image.h>

#include <climits>
#include <mutex>

#include "platform/ui/Sprite.h"

namespace bs {
namespace {

std::mutex gMutex;
GuiPictures::Uploader gUploader;

}  // namespace

void GuiPictures::setUploader(Uploader uploader) {
    std::lock_guard<std::mutex> lock(gMutex);
    gUploader = std::move(uploader);
}

bool GuiPictures::hasUploader() {
    std::lock_guard<std::mutex> lock(gMutex);
    return static_cast<bool>(gUploader);
}

std::uintptr_t GuiPictures::fromImageBytes(const std::string& bytes, int* width, int* height) {
    Uploader up;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        up = gUploader;
    }
    // stb_image takes the length as an int, so larger buffers are refused before the cast.
    if (!up || bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return 0;
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &w, &h, &n, 4);
    if (!pixels) return 0;
    std::uintptr_t id = 0;
    if (w > 0 && h > 0 && w <= 4096 && h <= 4096) {
        id = up(pixels, w, h);
        // Written once the size is accepted, even if the uploader returns 0; on earlier failures
        // the caller's values stay untouched.
        if (width) *width = w;
        if (height) *height = h;
    }
    stbi_image_free(pixels);
    return id;
}

std::uintptr_t GuiPictures::fromSprite(const std::string& name) {
    Uploader up;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        up = gUploader;
    }
    if (!up) return 0;
    const auto sprite = SpriteLibrary::find(name);
    return sprite ? up(sprite->rgba.data(), sprite->width, sprite->height) : 0;
}

}  // namespace bs
