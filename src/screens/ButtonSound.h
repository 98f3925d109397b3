#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Button;
class Image;
}  // namespace bs

// The sound on/off switch: its button turns the effects on or off (volume 0.5 or 0) and its picture
// shows the state.
class ButtonSound : public bs::Component {
public:
    bs::Ref<bs::Button> soundButton;
    bs::Ref<bs::Image> imageButton;
    std::string activeButton;
    std::string deactiveButton;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    void OnClick();
    void ViewState();
};
