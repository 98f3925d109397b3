/*
 * Builds a temporary list under the root canvas when the control is clicked, and removes it on a
 * choice, a press outside, or when the control is disabled or destroyed. Rows and blocker hold a
 * Ref back to the dropdown and call chooseFromList or hide. Every change of selection made through
 * the setters ends in set, which clamps the index, refreshes the caption and then notifies. show
 * fills list_ and blocker_, hide clears them, and list_ alone decides whether the dropdown counts
 * as expanded.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bs {
namespace {

// A row of an open list: a click chooses its option.
class DropdownRow : public Component, public PointerHandler {
public:
    Ref<Dropdown> owner;
    int index = 0;
    bool onPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->chooseFromList(index);
        return true;
    }
};

// The transparent cover behind an open list: pressing anywhere outside the list closes it.
class DropdownBlocker : public Component, public PointerHandler {
public:
    Ref<Dropdown> owner;
    bool onPointerClick(const PointerEventData&) override {
        if (Dropdown* d = owner.get()) d->hide();
        return true;
    }
};

// Gives a new object a rectangle covering an area in screen pixels. Both anchors share one point,
// so sizeDelta is the whole size, in the parent's units: 300 pixels under a scale of 2 become 150.
// The central pivot matches the centre passed as the position.
RectTransform& placeOnScreen(GameObject& go, const UiRect& screen, const RectTransform::Frame& parent) {
    auto& rt = go.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = Vec2(0.f);
    rt.pivot = Vec2(0.5f);
    rt.sizeDelta = screen.size() / parent.scale;
    rt.setScreenPosition(screen.center());
    return rt;
}

}  // namespace

void Dropdown::fields(FieldVisitor& v) {
    selectableFields(v);
    v.field("captionText", captionText);
    v.field("options", options);
    v.field("value", value_);
    v.field("listSprite", listSprite);
    v.field("listColor", listColor);
    v.field("itemSprite", itemSprite);
    v.field("itemColor", itemColor);
    v.field("selectedItemColor", selectedItemColor);
    v.field("itemTextColor", itemTextColor);
    v.field("itemHeight", itemHeight);
    onValueChangedCalls.fields(v, "onValueChangedTargets", "onValueChangedMethods", "onValueChangedArguments");
}

void Dropdown::start() {
    // The index may have come from the fields and lie outside options; it is settled here without
    // notifying anyone.
    value_ = clampIndex(value_);
    refreshShownValue();
}

void Dropdown::onDisable() {
    // The list hangs below the root canvas, not below this control, so it would stay on screen if
    // it were not removed here.
    hide();
}

void Dropdown::onDestroy() {
    hide();
}

int Dropdown::clampIndex(int i) const {
    // With no options the upper bound below would be -1, and std::clamp requires it not to be less
    // than the lower one.
    if (options.empty()) return 0;
    return std::clamp(i, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const {
    // Clamped on reading too, because options is public and can shrink after value_ was stored.
    return clampIndex(value_);
}

void Dropdown::setValue(int index) {
    set(index, true);
}

void Dropdown::setValueWithoutNotify(int index) {
    set(index, false);
}

void Dropdown::set(int index, bool notify) {
    const int next = clampIndex(index);
    const bool changed = next != value_;
    value_ = next;
    // value_ and the caption are settled before any listener runs, so a handler that reads them
    // sees the new choice.
    refreshShownValue();
    if (!changed || !notify) return;
    onValueChangedCalls.invoke(std::to_string(next), *this);
    onValueChanged.raise(next);
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value())];
}

bool Dropdown::isExpanded() const {
    return list_.get() != nullptr;
}

GameObject* Dropdown::list() const {
    return list_.get();
}

bool Dropdown::onPointerClick(const PointerEventData&) {
    if (!isInteractable()) return false;
    if (isExpanded())
        hide();
    else
        show();
    return true;
}

void Dropdown::chooseFromList(int index) {
    // Closing comes first, so a listener that calls show opens a fresh list instead of meeting the
    // early return for an expanded one.
    hide();
    setValue(index);
}

void Dropdown::show() {
    if (isExpanded() || options.empty()) return;
    const RectTransform* own = rectTransform();
    Canvas* root = Canvas::rootCanvasOf(gameObject());
    if (!own || !root) return;
    Engine& engine = Engine::current();
    GameObject& rootObject = root->gameObject();
    const RectTransform::Frame rootFrame = RectTransform::frameOf(rootObject);
    const UiRect me = own->screenRect();
    // The layout below is worked out in screen pixels, so lengths in canvas units are multiplied
    // by this.
    const float scale = rootFrame.scale.y > 0.f ? rootFrame.scale.y : 1.f;
    const float rowHeight = (itemHeight > 0.f ? itemHeight * scale : me.height);
    const float pad = 4.f * scale;
    // With an itemHeight of 30, a scale of 2 and three options, rows are 60 pixels, the pad is 8
    // and the height is 3 * 60 + 16 = 196.
    const float height = rowHeight * static_cast<float>(options.size()) + 2.f * pad;
    const UiRect screen = RectTransform::screenFrame().local;
    const float screenHeight = screen.height;
    // Below the control when it fits, else above it, else from the top of the screen down.
    float bottom = me.y - height;
    // Screen y grows upward. For a 196-pixel list and a control from y 100 to 160, bottom starts
    // at -96. On a 600-pixel screen the list fits above (160 + 196 = 356), so bottom becomes 160;
    // on a 300-pixel screen it does not, and bottom becomes 104.
    if (bottom < 0.f) bottom = me.yMax() + height <= screenHeight ? me.yMax() : std::max(0.f, screenHeight - height);

    // Made before the list under the same parent, because the list has to lie over the blocker for
    // its rows to get the clicks.
    GameObject& blocker = engine.createGameObject("Dropdown Blocker", &rootObject.transform());
    placeOnScreen(blocker, UiRect(0.f, 0.f, screen.width, screenHeight), rootFrame);
    // Alpha 0 hides the cover, but raycastTarget keeps its default of true, so it still catches
    // the pointer.
    blocker.addComponent<Image>().color = {0.f, 0.f, 0.f, 0.f};
    blocker.addComponent<DropdownBlocker>().owner = Ref<Dropdown>(this);
    blocker_ = Ref<GameObject>(&blocker);

    GameObject& list = engine.createGameObject("Dropdown List", &rootObject.transform());
    placeOnScreen(list, UiRect(me.x, bottom, me.width, height), rootFrame);
    Image& back = list.addComponent<Image>();
    back.sprite = listSprite;
    back.imageType = Image::ImageType::Sliced;
    back.color = listColor;
    list_ = Ref<GameObject>(&list);

    const Text* caption = captionText.get();
    const RectTransform::Frame listFrame = RectTransform::frameOf(list);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Rows run downward from the padded top edge: with a bottom of 160 and the height of 196
        // above, row 0 starts at 348 and row 1 at 288.
        const float top = bottom + height - pad - rowHeight * static_cast<float>(i);
        GameObject& row = engine.createGameObject("Item " + std::to_string(i) + ": " + options[i], &list.transform());
        placeOnScreen(row, UiRect(me.x + pad, top - rowHeight, me.width - 2.f * pad, rowHeight), listFrame);
        Image& rowImage = row.addComponent<Image>();
        rowImage.sprite = itemSprite;
        rowImage.imageType = Image::ImageType::Sliced;
        rowImage.color = static_cast<int>(i) == value() ? selectedItemColor : itemColor;
        auto& handler = row.addComponent<DropdownRow>();
        handler.owner = Ref<Dropdown>(this);
        handler.index = static_cast<int>(i);

        GameObject& label = engine.createGameObject("Item Label", &row.transform());
        auto& lrt = label.addComponent<RectTransform>();
        lrt.anchorMin = Vec2(0.f);
        lrt.anchorMax = Vec2(1.f);
        // The anchors span the whole row, so the negative width makes the label 20 units narrower
        // than it.
        lrt.sizeDelta = Vec2(-20.f, 0.f);
        Text& t = label.addComponent<Text>();
        t.text = options[i];
        t.color = itemTextColor;
        // Presses must reach the row's image, whose object carries the click handler.
        t.raycastTarget = false;
        t.shadow = false;
        t.alignment = TextAnchor::MiddleLeft;
        // Without a caption the size is half the row height, taken back to canvas units: 60 / 2 *
        // 0.5 = 15.
        t.fontSize = caption ? caption->fontSize : static_cast<int>(rowHeight / scale * 0.5f);
        t.font = caption ? caption->font : t.font;
        t.fontStyle = caption ? caption->fontStyle : t.fontStyle;
    }
}

// Can be called repeatedly: once the refs are cleared, a second call, such as onDestroy after
// onDisable, finds nothing to destroy. Clearing them also makes isExpanded false at once.
void Dropdown::hide() {
    if (GameObject* l = list_.get()) Engine::current().destroy(*l);
    if (GameObject* b = blocker_.get()) Engine::current().destroy(*b);
    list_ = {};
    blocker_ = {};
}

}  // namespace bs
