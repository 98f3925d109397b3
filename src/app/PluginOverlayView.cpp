/*
 * Shows the desktop plugin's ad overlay and consent dialog as two cards on a canvas that survives
 * scene changes. The cards are built once and hidden in PluginOverlayView::awake; each update then
 * asks the plugin what is open, shows or hides the cards to match, and fills in and places their
 * contents for the current canvas size. Button handlers only pass the player's choice to the
 * plugin's object, and the next update that sees it closed or answered hides the card. The plugin
 * thus holds the state, and the view follows it.
 */
#include "app/PluginOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "desktop/DesktopPlugin.h"
#include "desktop/DesktopPluginModule.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bs {
namespace {

const Color kNavy{0.106f, 0.165f, 0.290f, 1.f};
const Color kSlate{0.29f, 0.33f, 0.41f, 1.f};
const Color kOrange{0.93f, 0.50f, 0.08f, 1.f};
const Color kLink{0.13f, 0.42f, 0.80f, 1.f};

// Each element gets its RectTransform here, which is why the builders below dereference
// getComponent<RectTransform>() without a test.
GameObject& element(const std::string& name, GameObject& parent) {
    GameObject& go = Engine::current().createGameObject(name, &parent.transform());
    go.addComponent<RectTransform>();
    return go;
}

// With the anchors on the parent's corners, sizeDelta is the difference from the parent's size:
// zero fills it, and a negative value set afterwards leaves a margin.
void stretch(RectTransform& rt) {
    rt.anchorMin = Vec2(0.f);
    rt.anchorMax = Vec2(1.f);
    rt.sizeDelta = Vec2(0.f);
    rt.anchoredPosition = Vec2(0.f);
}

// Centred on the parent's centre, `at` away from it.
void place(RectTransform* rt, Vec2 at, Vec2 size) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f);
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
}

// Accepts null, as does the overload above, so the layout code can pass on a component that may be
// gone.
void place(Component* c, Vec2 at, Vec2 size) {
    if (c) place(c->getComponent<RectTransform>(), at, size);
}

Text& label(GameObject& go, int size, const Color& color, bool bold, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& t = go.addComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t.alignment = align;
    // Captions let clicks through to the button behind them; the consent links switch this back
    // on.
    t.raycastTarget = false;
    t.resizeTextForBestFit = true;
    t.resizeTextMaxSize = size;
    // Long texts shrink to half the nominal size but not below 12: a size of 60 may go down to 30,
    // and a size of 20 only to 12.
    t.resizeTextMinSize = std::max(12, size / 2);
    return t;
}

Button& textButton(const std::string& name, GameObject& parent, const char* sprite, const std::string& caption) {
    GameObject& go = element(name, parent);
    Image& img = go.addComponent<Image>();
    img.sprite = sprite;
    img.imageType = Image::ImageType::Sliced;
    img.pixelsPerUnitMultiplier = 1.4f;
    Button& b = go.addComponent<Button>();
    GameObject& textObject = element(name + " Label", go);
    stretch(*textObject.getComponent<RectTransform>());
    // Makes the caption 24 narrower and 12 lower than the button, clear of the sliced border.
    textObject.getComponent<RectTransform>()->sizeDelta = Vec2(-24.f, -12.f);
    Text& t = label(textObject, 34, {1.f, 1.f, 1.f, 1.f}, true);
    t.text = caption;
    return b;
}

}  // namespace

// Calling this again returns the view already installed, so there are no second cards or duplicate
// button subscriptions.
PluginOverlayView& PluginOverlayView::install(Engine& engine) {
    if (GameObject* go = engine.find(kObjectName))
        if (auto* v = go->getComponent<PluginOverlayView>()) return *v;
    GameObject& go = engine.createGameObject(kObjectName);
    // Without this a scene load would take the cards away while the plugin still has an ad or
    // dialog open.
    engine.dontDestroyOnLoad(go);
    go.addComponent<RectTransform>();
    Canvas& c = go.addComponent<Canvas>();
    c.sortingOrder = Canvas::kAboveGuiOrder + 2000;
    CanvasScaler& s = go.addComponent<CanvasScaler>();
    s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The same size serves as the fallback in layoutAd and layoutDialog when there is no canvas to
    // ask.
    s.referenceResolution = {1280.f, 720.f};
    s.matchWidthOrHeight = 0.5f;
    // Added last, because awake builds the cards under this object and the canvas and its scaler
    // are then in place.
    return go.addComponent<PluginOverlayView>();
}

void PluginOverlayView::awake() {
    buildDialog();
    buildAd();
}

// A plugin held by the view itself comes first; otherwise the engine's DesktopPluginModule is
// asked. Null when there is no engine or no module, which update treats as nothing to show.
DesktopPlugin* PluginOverlayView::plugin() const {
    if (plugin_) return plugin_.get();
    if (!Engine::exists()) return nullptr;
    const auto* m = Engine::current().module<DesktopPluginModule>();
    return m ? m->plugin().get() : nullptr;
}

// Reads the card's active flag, so the answer is as fresh as the last update and not the plugin's
// state at this moment.
bool PluginOverlayView::showingAd() const {
    const GameObject* r = adCard_.root.get();
    return r && r->activeSelf();
}

bool PluginOverlayView::showingDialog() const {
    const GameObject* r = dialogCard_.root.get();
    return r && r->activeSelf();
}

bool PluginOverlayView::showing() const {
    return showingAd() || showingDialog();
}

// Builds the fixed parts only. Texts that depend on the ad, the positions of the main parts and
// the fill of the bar are set by layoutAd.
void PluginOverlayView::buildAd() {
    Card& c = adCard_;
    GameObject& root = element("Ad", gameObject());
    stretch(*root.getComponent<RectTransform>());
    c.root = &root;

    GameObject& back = element("Backdrop", root);
    stretch(*back.getComponent<RectTransform>());
    back.addComponent<Image>().color = {0.04f, 0.08f, 0.17f, 0.96f};

    GameObject& panel = element("Card", root);
    Image& panelImage = panel.addComponent<Image>();
    panelImage.sprite = "Panel";
    panelImage.imageType = Image::ImageType::Sliced;
    c.panel = panel.getComponent<RectTransform>();

    c.badge = &label(element("Badge", panel), 26, kOrange, true, TextAnchor::MiddleLeft);
    c.title = &label(element("Title", panel), 60, kNavy, true);
    c.body = &label(element("Text", panel), 30, kSlate, false);
    c.status = &label(element("Countdown", panel), 28, kSlate, true);

    GameObject& stars = element("Stars", panel);
    c.stars = stars.getComponent<RectTransform>();
    for (int i = 0; i < 3; ++i) {
        GameObject& s = element("Star", stars);
        Image& img = s.addComponent<Image>();
        img.sprite = "StarGold";
        img.raycastTarget = false;
        // Puts the stars at x = -92, 0 and 92, with the middle one raised by 10 and larger, 88
        // against 72.
        place(&img, {static_cast<float>(i - 1) * 92.f, i == 1 ? 10.f : 0.f}, Vec2(i == 1 ? 88.f : 72.f));
    }

    GameObject& bar = element("Bar", panel);
    Image& barBack = bar.addComponent<Image>();
    barBack.sprite = "BarBack";
    barBack.imageType = Image::ImageType::Sliced;
    barBack.raycastTarget = false;
    c.bar = bar.getComponent<RectTransform>();
    GameObject& fill = element("Fill", bar);
    // Starts out filling the whole bar; layoutAd then moves only the right anchor to show
    // progress.
    stretch(*fill.getComponent<RectTransform>());
    Image& fillImage = fill.addComponent<Image>();
    fillImage.sprite = "BarFill";
    fillImage.imageType = Image::ImageType::Sliced;
    fillImage.color = {1.f, 0.62f, 0.18f, 1.f};
    fillImage.raycastTarget = false;
    c.barFill = &fillImage;

    GameObject& close = element("Close", panel);
    Image& closeImage = close.addComponent<Image>();
    closeImage.sprite = "ButtonRoundOrange";
    Button& closeButton = close.addComponent<Button>();
    closeButton.onClick.subscribe(this, &PluginOverlayView::onClose);
    GameObject& cross = element("Icon", close);
    stretch(*cross.getComponent<RectTransform>());
    cross.getComponent<RectTransform>()->sizeDelta = Vec2(-26.f);
    Image& crossImage = cross.addComponent<Image>();
    crossImage.sprite = "IconClose";
    crossImage.raycastTarget = false;
    c.close = &closeButton;

    // Hidden until update finds an open ad.
    root.setActive(false);
}

void PluginOverlayView::buildDialog() {
    Card& c = dialogCard_;
    GameObject& root = element("Consent", gameObject());
    stretch(*root.getComponent<RectTransform>());
    c.root = &root;

    GameObject& back = element("Backdrop", root);
    stretch(*back.getComponent<RectTransform>());
    back.addComponent<Image>().color = {0.f, 0.f, 0.f, 0.62f};

    GameObject& panel = element("Card", root);
    Image& panelImage = panel.addComponent<Image>();
    panelImage.sprite = "Panel";
    panelImage.imageType = Image::ImageType::Sliced;
    c.panel = panel.getComponent<RectTransform>();

    c.title = &label(element("Title", panel), 46, kNavy, true);
    c.body = &label(element("Text", panel), 32, kSlate, false);

    // The order privacy, licence, terms is shared by the handlers below, the urls array in
    // layoutDialog and the index in openLink; change all of them together.
    const char* names[3] = {"Privacy policy", "Licence agreement", "Terms of service"};
    void (PluginOverlayView::*handlers[3])() = {&PluginOverlayView::onLink0, &PluginOverlayView::onLink1,
                                                &PluginOverlayView::onLink2};
    for (int i = 0; i < 3; ++i) {
        GameObject& link = element(names[i], panel);
        Text& t = label(link, 26, kLink, true);
        t.text = names[i];
        // A link has no image behind it, so the text itself has to receive the click.
        t.raycastTarget = true;
        t.shadow = false;
        Button& b = link.addComponent<Button>();
        b.onClick.subscribe(this, handlers[i]);
        c.links[i] = &b;
    }

    Button& accept = textButton("Accept", panel, "ButtonGreen", "Accept");
    accept.onClick.subscribe(this, &PluginOverlayView::onAccept);
    c.accept = &accept;
    Button& decline = textButton("Decline", panel, "ButtonGrey", "Decline");
    decline.onClick.subscribe(this, &PluginOverlayView::onDecline);
    c.decline = &decline;

    root.setActive(false);
}

// Polls the plugin instead of waiting for events. A closed ad or an answered dialog is dropped
// here even if the plugin still returns it, so its card disappears.
void PluginOverlayView::update() {
    DesktopPlugin* p = plugin();
    std::shared_ptr<DesktopAdOverlay> ad = p ? p->ads().overlay() : nullptr;
    if (ad && ad->isClosed()) ad.reset();
    std::shared_ptr<DesktopConsentDialog> dialog = p ? p->policy().dialog() : nullptr;
    if (dialog && dialog->answer() != DesktopConsentDialog::Answer::None) dialog.reset();
    // Keeps the shown objects alive until the next update, so a click in between acts on what the
    // player sees.
    ad_ = ad;
    dialog_ = dialog;
    // Both cards are switched before the layout, and each is independent: an ad and a dialog can
    // be open together.
    if (GameObject* r = dialogCard_.root.get()) r->setActive(dialog != nullptr);
    if (GameObject* r = adCard_.root.get()) r->setActive(ad != nullptr);
    if (dialog) layoutDialog(*dialog);
    if (ad) layoutAd(*ad);
}

// Runs on each update with an open ad, so the card follows a resized window and the running
// countdown. Positions count from the card's centre with y upwards: on a 1280 by 720 canvas the
// card is 920 by 580, top is 290 and left is -460.
void PluginOverlayView::layoutAd(const DesktopAdOverlay& ad) {
    Card& c = adCard_;
    const Canvas* canvas = getComponent<Canvas>();
    const Vec2 size = canvas ? canvas->size() : Vec2(1280.f, 720.f);
    const float w = std::min(size.x - 48.f, 920.f), h = std::min(size.y - 60.f, 580.f);
    place(c.panel.get(), {0.f, 0.f}, {w, h});
    const float top = h * 0.5f, left = -w * 0.5f;
    const bool rewarded = ad.kind() == DesktopAdKind::RewardedVideo;
    if (Text* t = c.badge.get()) {
        t->text = rewarded ? "REWARDED VIDEO" : "AD";
        // place wants the centre, so the left margin of 44 is followed by half the width of 300.
        place(t, {left + 44.f + 150.f, top - 52.f}, {300.f, 40.f});
    }
    if (Text* t = c.title.get()) {
        t->text = ad.title();
        place(t, {0.f, top - 140.f}, {w - 220.f, 84.f});
    }
    place(c.stars.get(), {0.f, top - 236.f}, {300.f, 90.f});
    if (Text* t = c.body.get()) {
        t->text = ad.text();
        // With a height of 580 the text is centred at -80 and 160 high, from 0 down to -160, just
        // below the stars. On low cards the height stops shrinking at 60.
        place(t, {0.f, -h * 0.5f + 210.f}, {w - 110.f, std::max(60.f, h - 420.f)});
    }
    place(c.bar.get(), {0.f, -h * 0.5f + 110.f}, {w - 160.f, 34.f});
    const double left_s = ad.secondsLeft();
    // The full length is rebuilt from both parts: 2 s elapsed and 3 s left make 5, and the bar is
    // filled to 0.4. A total of zero shows a full bar and avoids the division.
    const double total = ad.elapsed() + left_s;
    // The fill grows from the left as the countdown runs, its round ends kept by slicing.
    if (Image* f = c.barFill.get())
        if (auto* rt = f->getComponent<RectTransform>())
            rt->anchorMax.x = total > 0 ? static_cast<float>(std::clamp(ad.elapsed() / total, 0.0, 1.0)) : 1.f;
    // Rounds up, so 2.2 s left reads as 3. The small subtraction keeps a rounding error such as
    // 3.0000001 from showing as 4.
    const int seconds = static_cast<int>(std::ceil(left_s - 1e-6));
    if (Text* t = c.status.get()) {
        // A rewarded video speaks of the reward throughout; another ad says when it can be closed,
        // then when it ends, and nothing once it has been watched to the end.
        if (rewarded)
            t->text = ad.watchedToEnd() ? "Reward earned! Close the video to collect it."
                                        : "Reward in " + std::to_string(seconds) + " s";
        else
            t->text = ad.closable() ? (ad.watchedToEnd() ? "" : "Ends in " + std::to_string(seconds) + " s")
                                    : "You can close the ad in a moment (" + std::to_string(seconds) + " s)";
        place(t, {0.f, -h * 0.5f + 56.f}, {w - 100.f, 44.f});
    }
    if (Button* b = c.close.get()) {
        // The button exists from the start but appears only once the ad may be closed.
        b->gameObject().setActive(ad.closable());
        place(b, {w * 0.5f - 62.f, top - 62.f}, Vec2(88.f));
    }
}

void PluginOverlayView::layoutDialog(const DesktopConsentDialog& dialog) {
    Card& c = dialogCard_;
    const Canvas* canvas = getComponent<Canvas>();
    const Vec2 size = canvas ? canvas->size() : Vec2(1280.f, 720.f);
    const float w = std::min(size.x - 48.f, 880.f);
    // Below this width three links no longer go side by side; they are stacked and the card may
    // grow to 680. It happens on canvases narrower than 808.
    const bool narrow = w < 760.f;
    const float h = std::min(size.y - 60.f, narrow ? 680.f : 540.f);
    place(c.panel.get(), {0.f, 0.f}, {w, h});
    const float top = h * 0.5f, bottom = -h * 0.5f;
    if (Text* t = c.title.get()) {
        t->text = dialog.type() == "register" ? "Your data" : "Privacy and terms";
        place(t, {0.f, top - 70.f}, {w - 80.f, 70.f});
    }
    // The upper edge of the link area. The narrow value leaves room for three rows of 50 above the
    // buttons.
    const float linksTop = bottom + (narrow ? 320.f : 210.f);
    if (Text* t = c.body.get()) {
        t->text = dialog.text();
        const float bodyTop = top - 120.f;
        // The text fills the space between title and links with 5 free at each end. On a 1280 by
        // 720 canvas bodyTop is 150 and linksTop is -60, so it is centred at 45 and 200 high.
        place(t, {0.f, (bodyTop + linksTop) * 0.5f}, {w - 100.f, std::max(60.f, bodyTop - linksTop - 10.f)});
    }
    const std::string* urls[3] = {&dialog.privacyUrl(), &dialog.eulaUrl(), &dialog.tosUrl()};
    // The visible links are counted first because the width of a cell depends on their number.
    int shown = 0;
    for (int i = 0; i < 3; ++i)
        if (!urls[i]->empty()) ++shown;
    // Counts placed links only, so a hidden link leaves no gap in the row or column.
    int k = 0;
    for (int i = 0; i < 3; ++i) {
        Button* b = c.links[i].get();
        if (!b) continue;
        b->gameObject().setActive(!urls[i]->empty());
        if (urls[i]->empty()) continue;
        if (narrow) {
            place(b, {0.f, linksTop - 30.f - 50.f * static_cast<float>(k)}, {w - 100.f, 44.f});
        } else {
            // Two links on a card 880 wide get cells of 400, centred at -200 and 200, and are 384
            // wide each.
            const float cell = (w - 80.f) / static_cast<float>(std::max(shown, 1));
            place(b, {-w * 0.5f + 40.f + cell * (static_cast<float>(k) + 0.5f), linksTop - 30.f}, {cell - 16.f, 44.f});
        }
        ++k;
    }
    const bool canDecline = dialog.canDecline();
    // At most 260, less on narrow cards, so both buttons fit with a gap of 40 between them. If
    // declining is not allowed, Accept moves to the centre.
    const float buttonWidth = std::min(260.f, (w - 120.f) * 0.5f);
    if (Button* b = c.decline.get()) {
        b->gameObject().setActive(canDecline);
        place(b, {-(buttonWidth * 0.5f + 20.f), bottom + 70.f}, {buttonWidth, 86.f});
    }
    if (Button* b = c.accept.get())
        place(b, {canDecline ? buttonWidth * 0.5f + 20.f : 0.f, bottom + 70.f}, {buttonWidth, 86.f});
}

// Only tells the ad to close; the card stays until update sees isClosed(). The test covers a click
// that arrives after the ad has gone.
void PluginOverlayView::onClose() {
    if (ad_) ad_->close();
}

void PluginOverlayView::onAccept() {
    if (dialog_) dialog_->accept();
}

void PluginOverlayView::onDecline() {
    if (dialog_) dialog_->decline();
}

// Opens the page and leaves the dialog unanswered, so the card stays up. Any index other than 0
// and 1 means the terms of service, and an empty address opens nothing.
void PluginOverlayView::openLink(int i) {
    if (!dialog_) return;
    const std::string& url = i == 0 ? dialog_->privacyUrl() : i == 1 ? dialog_->eulaUrl() : dialog_->tosUrl();
    if (!url.empty()) Application::openURL(url);
}

// The click handlers take no argument, so each link has a small method of its own that supplies
// its index.
void PluginOverlayView::onLink0() { openLink(0); }
void PluginOverlayView::onLink1() { openLink(1); }
void PluginOverlayView::onLink2() { openLink(2); }

}  // namespace bs
