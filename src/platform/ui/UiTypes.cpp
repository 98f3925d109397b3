/*
 * Enters the UI component types in the shared type registry, each under a fixed name.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/BackButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/UITable.h"

namespace bs {

// A new component type needs both its include above and a line here. The name is passed as a
// string, so renaming a class doesn't change it. UITweener is abstract and has no line; its
// concrete tweens are added instead.
void registerUiTypes() {
    TypeRegistry& r = TypeRegistry::instance();
    r.add<RectTransform>("RectTransform");
    r.add<Canvas>("Canvas");
    r.add<CanvasScaler>("CanvasScaler");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<Toggle>("Toggle");
    r.add<OnScreenStick>("OnScreenStick");
    r.add<TweenScale>("TweenScale");
    r.add<TweenAlpha>("TweenAlpha");
    r.add<UITable>("UITable");
    r.add<Dropdown>("Dropdown");
    r.add<BackButton>("BackButton");
}

}  // namespace bs
