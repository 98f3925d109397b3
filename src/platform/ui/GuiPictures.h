#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bs {

// Pictures for the immediate-mode GUI (the console's check boxes, say): image bytes (PNG, JPEG, ...)
// or a sprite become a texture id that the GUI's draw data carries to the renderer. The window's
// renderer sets the uploader; without one (headless play) every id is 0 and the GUI draws no picture.
class GuiPictures {
public:
    using Uploader = std::function<std::uintptr_t(const std::uint8_t* rgba, int width, int height)>;
    static void setUploader(Uploader uploader);
    static bool hasUploader();

    // 0 when the bytes do not decode, the picture is larger than 4096 pixels a side, or nothing uploads.
    static std::uintptr_t fromImageBytes(const std::string& bytes, int* width = nullptr, int* height = nullptr);
    static std::uintptr_t fromSprite(const std::string& name);
};

}  // namespace bs
