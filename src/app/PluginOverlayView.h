#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace bs {

class Button;
class Engine;
class DesktopAdOverlay;
class DesktopConsentDialog;
class DesktopPlugin;
class Image;
class RectTransform;
class Text;

// Draws what the desktop plugin puts on screen, full-screen over everything (a canvas above the
// immediate-mode GUI): the in-house ad of an interstitial or a rewarded video, with its title, text,
// a countdown bar and a close button once the ad allows it; and a pending consent dialog with its text,
// links to the three addresses and its Accept (and, for the register policy, Decline) buttons. Each
// frame it follows the plugin's current overlay and dialog; the buttons answer them through close(),
// accept() and decline(). While either is up its backdrop takes every press.
//
// The layout follows the canvas size, so the card fits a wide window and a tall phone alike.
class PluginOverlayView : public Component {
public:
    static constexpr const char* kObjectName = "PluginOverlays";

    // Creates the view on a persistent object of that name (or returns the one there).
    static PluginOverlayView& install(Engine& engine);

    void awake() override;
    void update() override;

    // Whether an ad or a dialog is drawn now.
    bool showing() const;
    bool showingAd() const;
    bool showingDialog() const;

    // The plugin it follows; without one it finds the engine's desktop plugin module each frame.
    void setPlugin(std::shared_ptr<DesktopPlugin> plugin) { plugin_ = std::move(plugin); }

private:
    struct Card {
        Ref<GameObject> root;
        Ref<RectTransform> panel;
        Ref<Text> badge;
        Ref<Text> title;
        Ref<Text> body;
        Ref<Text> status;
        Ref<Image> barFill;
        Ref<RectTransform> bar;
        Ref<RectTransform> stars;
        Ref<Button> close;
        Ref<Button> accept;
        Ref<Button> decline;
        Ref<Button> links[3];
    };

    DesktopPlugin* plugin() const;
    void buildAd();
    void buildDialog();
    void layoutAd(const DesktopAdOverlay& ad);
    void layoutDialog(const DesktopConsentDialog& dialog);
    void onClose();
    void onAccept();
    void onDecline();
    void onLink0();
    void onLink1();
    void onLink2();
    void openLink(int i);

    std::shared_ptr<DesktopPlugin> plugin_;
    std::shared_ptr<DesktopAdOverlay> ad_;
    std::shared_ptr<DesktopConsentDialog> dialog_;
    Card adCard_;
    Card dialogCard_;
};

}  // namespace bs
