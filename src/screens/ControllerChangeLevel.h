#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/ParametrsProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class Image;
class Text;
}  // namespace bs

// The menu's level chooser: one level at a time, shown from 1, with arrows to step left and right, the
// locked or unlocked look and the stars of the level on display. It opens on the first level not yet won,
// and the level shown is always the level play starts (it is stored at every redraw).
class ControllerChangeLevel : public bs::Component {
public:
    bs::AssetRef<ParametrsProgress> parametrsProgress;
    int maxNumber = 20;
    int currentNumber = 0;
    int passedLevelNumber = 0;
    bs::Ref<bs::GameObject> lockPanel;
    bs::Ref<bs::GameObject> unlockPanel;
    std::vector<bs::Ref<bs::Text>> textsNumberLevel;
    std::vector<bs::Ref<bs::Image>> imagesStars;
    std::string spriteLockStar;
    std::string spriteUnlockStar;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    // "OnChange" with "true" for the left arrow, "false" for the right one.
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void Init();
    void ViewLevel();
    void OnChange(bool isLeft);
};
