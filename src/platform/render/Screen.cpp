/*
 * Holds one process-wide screen state in a function-local static, which the static accessors read
 * and write directly.
 */
#include "platform/render/Screen.h"

#include <algorithm>

namespace bs {
namespace {
struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.f;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
};
ScreenState& st() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::width() { return st().width; }
int Screen::height() { return st().height; }
void Screen::setSize(int w, int h) {
    // Each side is kept at 1 or more, so setSize(0, 600) stores 1 by 600 and width / height has no
    // zero divisor.
    st().width = std::max(w, 1);
    st().height = std::max(h, 1);
}
float Screen::dpi() { return st().dpi; }
void Screen::setDpi(float d) { st().dpi = d; }
ScreenOrientation Screen::orientation() { return st().orientation; }
void Screen::setOrientation(ScreenOrientation o) { st().orientation = o; }

}  // namespace bs
