#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bs {

// A picture of the interface, decoded to RGBA (first row at the top). `border` is the nine-slice border
// in pixels as (left, bottom, right, top); all zero for a picture that only stretches.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    Vec4 border{0.f};
    std::vector<std::uint8_t> rgba;

    Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    bool hasBorder() const { return border.x > 0.f || border.y > 0.f || border.z > 0.f || border.w > 0.f; }
};

// The sprites of content/Resources/Sprites: "<name>.png" with the borders of "sprites.json" (an object of
// {"<name>": {"border": [l, b, r, t]}}). Each picture is read on first use and kept; a name without a
// file (or a file that does not decode) is null, logged once, and the caller draws its fallback.
class SpriteLibrary {
public:
    static std::shared_ptr<const Sprite> find(const std::string& name);
    // Forgets every sprite (a new content tree, or tests).
    static void clear();
    // Parses a sprites.json text into name -> border; entries that are not four finite, non-negative
    // numbers are skipped with a warning. Exposed for tests.
    static std::vector<std::pair<std::string, Vec4>> parseBorders(const std::string& json);
};

}  // namespace bs
