#pragma once

namespace bs {

// Names the canvas component types for content files: "RectTransform", "Canvas", "CanvasScaler",
// "CanvasGroup", "Image", "Text", "Button", "Slider", "Toggle", "OnScreenStick", "TweenScale",
// "TweenAlpha", "UITable", "Dropdown", "BackButton". Safe to call more than once.
void registerUiTypes();

}  // namespace bs
