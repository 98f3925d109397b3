#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/PersistentCalls.h"
#include "platform/ui/Selectable.h"

namespace bs {

class Graphic;

// An on/off switch: a click flips `isOn`; the check mark `graphic` is enabled exactly while it is on.
// A change raises `onValueChanged` after the calls bound in content ("true" or "false" as the argument).
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;
    // Bound in content: "onValueChangedTargets", "onValueChangedMethods", "onValueChangedArguments".
    PersistentCalls onValueChangedCalls;

    void fields(FieldVisitor& v) override;
    void onEnable() override;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    bool onPointerClick(const PointerEventData& e) override;

private:
    void set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace bs
