#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {
class Button;
}

// The notice that an action needs the network: shown for three seconds of real time whenever the menu or
// the battle screens raise their OnNoInternet. One persistent instance; copies in later scenes go away.
class NoInternetPanel : public bs::Component {
public:
    static constexpr float DELAY_CLOSE_PANEL = 3.f;
    static bs::Ref<NoInternetPanel> Instance;

    bs::Ref<bs::GameObject> panelNotInternet;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void Init();
    void OnNoInternet();
    void OnPress();

private:
    bs::Routine CloseLater();
    bs::Ref<bs::Button> button_;
};
