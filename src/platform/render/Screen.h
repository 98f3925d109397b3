#pragma once

namespace bs {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The size of the screen (the window, or the headless frame) in pixels.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    static float dpi();
    static void setDpi(float dpi);
    static ScreenOrientation orientation();
    static void setOrientation(ScreenOrientation o);
};

}  // namespace bs
