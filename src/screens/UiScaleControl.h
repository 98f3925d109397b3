#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Text;
}

// The settings panel's interface-scale stepper: its buttons send "Smaller" and "Larger", and
// `valueText` shows the stored scale as a percentage.
class UiScaleControl : public bs::Component {
public:
    bs::Ref<bs::Text> valueText;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void Smaller();
    void Larger();

private:
    void show();
};
