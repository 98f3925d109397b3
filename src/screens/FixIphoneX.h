#pragma once

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class RectTransform;
}

// Moves an interface element away from the notch on the three tall-phone screens that have one: the
// offset of the upper edge grows by `compression.value`, and/or the element moves sideways by
// `offset.value`.
class FixIphoneX : public bs::Component {
public:
    enum class Orientation { Left = 0, Right = 1 };
    struct Compression {
        bool isActive = false;
        float value = 60.f;
    };
    struct Offset {
        bool isActive = false;
        Orientation orientation = Orientation::Left;
        float value = 60.f;
    };
    struct TypeFix {
        Compression compression;
        Offset offset;
    };

    bs::Ref<bs::RectTransform> rectTransform;
    // In content: "typeFix.compression.isActive", "typeFix.compression.value", "typeFix.offset.isActive",
    // "typeFix.offset.orientation" and "typeFix.offset.value".
    TypeFix typeFix;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;

    // The screen is 1125 × 2436, 828 × 1792 or 1242 × 2688 pixels.
    static bool IsFixed();
};

template <>
struct bs::EnumNames<FixIphoneX::Orientation> {
    static constexpr EnumName list[] = {{"Left", 0}, {"Right", 1}};
};
