#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// One layout panel per designed aspect ratio (width / height); on its first frame the panel whose ratio is
// nearest to the screen's shows and the others hide (on a tie the earlier one wins).
class AspectRatioVariations : public bs::Component {
public:
    struct AspectRatioConfig {
        bs::Ref<bs::GameObject> panel;
        float aspectRatio = 0.f;
    };

    // Listed in content as two lists of the same length, "Configs.panel" and "Configs.aspectRatio".
    std::vector<AspectRatioConfig> Configs;
    bool applyInEditMode = false;

    void fields(bs::FieldVisitor& v) override;
    void start() override;

    void UpdateAspectRatio();
    // The index of the config nearest to the ratio, or -1 with no configs.
    int nearest(float ratio) const;
};
