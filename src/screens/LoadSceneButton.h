#pragma once

#include <string>

#include "platform/core/Component.h"

// A canvas button that changes the screen through the scene loader: a click plays the click effect and
// asks CustomLevelLoader for `sceneName`.
class LoadSceneButton : public bs::Component {
public:
    std::string sceneName;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    void OnClick();
};
