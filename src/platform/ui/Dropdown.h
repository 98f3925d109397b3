#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/PersistentCalls.h"
#include "platform/ui/Selectable.h"

namespace bs {

class Text;

// A drop-down list: the caption shows the chosen option; a click opens the list of `options` below the
// control (above it when there is no room below), one row per option, over everything else of its
// canvas, with a transparent blocker behind the list that closes it when pressed. Choosing a row sets
// `value` and closes the list; a different value raises `onValueChanged` after the calls bound in content
// (the new index as text). The list is built from the options each time it opens, so options changed
// while it is closed (by localization, for instance) show.
class Dropdown : public Selectable {
public:
    Ref<Text> captionText;
    std::vector<std::string> options;
    // The look of the list and of its rows; an empty sprite draws a plain rectangle.
    std::string listSprite;
    Color listColor{1.f, 1.f, 1.f, 1.f};
    std::string itemSprite;
    Color itemColor{1.f, 1.f, 1.f, 0.f};
    Color selectedItemColor{1.f, 0.80f, 0.45f, 1.f};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1.f};
    // Canvas units; 0 takes the control's own height.
    float itemHeight = 0.f;
    Event<int> onValueChanged;
    PersistentCalls onValueChangedCalls;

    void fields(FieldVisitor& v) override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

    // Always a valid index of `options`, or 0 when there are none.
    int value() const;
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // Writes the chosen option into the caption.
    void refreshShownValue();

    bool isExpanded() const;
    void show();
    void hide();
    // The list's object while it is open, else null.
    GameObject* list() const;

    bool onPointerClick(const PointerEventData& e) override;

    // For the rows of the open list.
    void chooseFromList(int index);

private:
    int clampIndex(int i) const;
    void set(int index, bool notify);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace bs
