/*
 * Ties the component classes of the screens to the names they are looked up by, and joins the win
 * panel's reward event to the battle score label. It runs as one guarded pass over the shared type
 * registry, so callers need not track whether another caller came first. A component added to this
 * folder can be created by name only after it has a line here.
 */
#include "screens/ScreenTypes.h"

#include "battle/ScoreUI.h"
#include "platform/core/TypeRegistry.h"
#include "screens/AspectRatioVariations.h"
#include "screens/BlackBack.h"
#include "screens/ButtonPause.h"
#include "screens/ButtonSound.h"
#include "screens/ControllerChangeLevel.h"
#include "screens/FixIphoneX.h"
#include "screens/ForcePauseIOS.h"
#include "screens/GameUIController.h"
#include "screens/HealthBarPalette.h"
#include "screens/KeyBindingButton.h"
#include "screens/KeyBindings.h"
#include "screens/MenuUIController.h"
#include "screens/NoInternetPanel.h"
#include "screens/OffscreenIndicators.h"
#include "screens/PaletteToggle.h"
#include "screens/PlayClick.h"
#include "screens/TweenAlphaCanvas.h"
#include "screens/TweenColorCanvas.h"
#include "screens/TweenRectSize.h"
#include "screens/UiScaleControl.h"
#include "screens/UiScaleSetting.h"
#include "screens/WinPanel.h"

void registerScreenTypes() {
    static bool done = false;
    // The guard covers the score source at the end as well as the types, so a second call does not
    // add that source again.
    if (done) return;
    done = true;
    auto& types = bs::TypeRegistry::instance();
    // The string is the lookup key and is independent of the C++ name: after renaming a class,
    // keep the string or change the content with it.
    types.add<MenuUIController>("MenuUIController");
    types.add<ControllerChangeLevel>("ControllerChangeLevel");
    types.add<ButtonSound>("ButtonSound");
    types.add<PlayClick>("PlayClick");
    types.add<GameUIController>("GameUIController");
    types.add<WinPanel>("WinPanel");
    types.add<ButtonPause>("ButtonPause");
    types.add<BlackBack>("BlackBack");
    types.add<TweenAlphaCanvas>("TweenAlphaCanvas");
    types.add<TweenColorCanvas>("TweenColorCanvas");
    types.add<TweenRectSize>("TweenRectSize");
    types.add<FixIphoneX>("FixIphoneX");
    types.add<AspectRatioVariations>("AspectRatioVariations");
    types.add<ForcePauseIOS>("ForcePauseIOS");
    types.add<NoInternetPanel>("NoInternetPanel");
    types.add<OffscreenIndicators>("OffscreenIndicators");
    types.add<HealthBarPalette>("HealthBarPalette");
    types.add<UiScaleSetting>("UiScaleSetting");
    types.add<UiScaleControl>("UiScaleControl");
    types.add<PaletteToggle>("PaletteToggle");
    types.add<KeyBindingButton>("KeyBindingButton");
    types.add<KeyBindings>("KeyBindings");
    // The battle's score label also shows the amount the video reward adds.
    ScoreUI::AddViewScoreSource(WinPanel::OnNewScore);
}
