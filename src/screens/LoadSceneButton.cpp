/*
 * Ties the button on the same object to the scene loader for as long as the component is enabled;
 * without a button nothing is subscribed.
 */
#include "screens/LoadSceneButton.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "services/CustomLevelLoader.h"
#include "services/SoundPlayer.h"

void LoadSceneButton::fields(bs::FieldVisitor& v) { v.field("sceneName", sceneName); }

void LoadSceneButton::onEnable() {
    if (auto* button = getComponent<bs::Button>()) button->onClick.subscribe(this, &LoadSceneButton::OnClick);
}

void LoadSceneButton::onDisable() {
    if (auto* button = getComponent<bs::Button>()) button->onClick.unsubscribe(this, &LoadSceneButton::OnClick);
}

void LoadSceneButton::OnClick() {
    if (SoundPlayer::Instance) SoundPlayer::Instance->PlayClick();
    // The click has already been requested by here, so a press with an unset name still gets its
    // sound but loads nothing.
    if (sceneName.empty()) {
        bs::Log::warning("LoadSceneButton \"" + gameObject().name() + "\": no scene to load");
        return;
    }
    CustomLevelLoader::LoadLevel(sceneName);
}
