#pragma once

#include <string>
#include <string_view>

#include "battle/ParametrsProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

// The menu's buttons: play the chosen level, the settings panel over the backdrop, the sound button's
// click and the privacy-policy link. The buttons call the actions by name ("OnPlay", "OnSettings" with
// "true" or "false", "OnSound", "OnPrivacy").
class MenuUIController : public bs::Component {
public:
    // An action needs the network and cannot go on; the no-internet panel shows.
    static bs::Event<> OnNoInternet;

    bs::Ref<bs::GameObject> settingsPanel;
    bs::AssetRef<ParametrsProgress> parametrsProgress;

    void fields(bs::FieldVisitor& v) override;
    bool receiveMessage(std::string_view method, const std::string& argument) override;

    void OnPlay();
    // Loads the battle when the chosen level is open; otherwise nothing.
    void CheckLevel();
    void OnSettings(bool isActive);
    void OnSound();
    void OnPrivacy();
};
