#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "screens/ExtraSettings.h"

namespace bs {
class Text;
}

// One steering direction on the settings panel: `keyText` shows the bound key; the button sends
// "Rebind", after which the next key pressed that can steer this way is bound ("..." shows meanwhile).
// A key that cannot be bound leaves it waiting; closing the panel stops the wait.
class KeyBindingButton : public bs::Component {
public:
    ExtraSettings::Action action = ExtraSettings::Action::Up;
    bs::Ref<bs::Text> keyText;

    void fields(bs::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void Rebind();
    bool waiting() const { return waiting_; }

private:
    void show();

    bool waiting_ = false;
    int armedFrame_ = -1;
};

template <>
struct bs::EnumNames<ExtraSettings::Action> {
    static constexpr bs::EnumName list[] = {{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}};
};
