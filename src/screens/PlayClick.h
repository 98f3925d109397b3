#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Button;
}

// A click effect for the button on the same object.
class PlayClick : public bs::Component {
public:
    void awake() override;
    void onDestroy() override;

    void OnClick();

private:
    bs::Ref<bs::Button> button_;
};
