/*
 * Builds the debug menu as a tree of MenuFolder nodes and moves through it with a stack. Folders
 * and plain actions are the same type and differ in their click: a folder's click pushes the
 * folder itself, an action's runs a plugin call. Show draws the top of the stack, and the clicks
 * made there change what the next Show draws. The stack starts with the root and is never emptied,
 * which Show relies on.
 */
#include "sdk/bridge/QuorMenu.h"

#include "sdk/bridge/Ad.h"
#include "sdk/bridge/FB.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/bridge/VK.h"

namespace QuorEvents::UI {

namespace {

// The object name is read when the button is pressed, not when the menu is built, so the call uses
// the name current at that moment. Adding and removing must use the same kind string to concern
// the same service.
void listener(bool add, const char* kind) {
    if (add)
        NativeBridge::AddAdListener(QuorEvents::currentObjectName, kind);
    else
        NativeBridge::RemoveAdListener(QuorEvents::currentObjectName, kind);
}

}  // namespace

// One Back node is shared by the folders below the root; it works for each of them because it pops
// whatever is on top. The root has none, as nothing lies beneath it at first. Several clicks
// capture this, so the menu must stay at its address while its buttons exist.
Menu::Menu() {
    // Leaves first: a folder's buttons copy their children's clicks when the folder is made.
    auto backFolder = action("Back", [this] { back(); });

    auto social =
        folder("Social API",
               {backFolder,
                action("FB API",
                       [] {
                           FB profile;
                           profile.SetBirthday("10/02/2000").SetGender("male").SetMaritalStatus("single");
                           profile.ConfigureFinished();
                       }),
                action("VK API", [] {
                    VK profile;
                    profile.SetBirthday("20.02.1990").SetGender(1).SetMaritalStatus(6);
                    profile.ConfigureFinished();
                })});

    auto banner = folder("Banner", {backFolder, action("Add\nListener ", [] { listener(true, "banner"); }),
                                    action("Remove\nListener ", [] { listener(false, "banner"); }),
                                    action("Get\nWidth", [] { Ad::Banner::GetBannerWidth(); }),
                                    action("Get\nHeight", [] { Ad::Banner::GetBannerHeight(); }),
                                    action("Show\nBanner", [] { Ad::Banner::SetBannerVisible(true); }),
                                    action("Hide\nBanner", [] { Ad::Banner::SetBannerVisible(false); })});

    auto interstitial =
        folder("Interstitial",
               {backFolder, action("Add\nListener ", [] { listener(true, "interstitial"); }),
                action("Remove\nListener ", [] { listener(false, "interstitial"); }),
                action("Is Ready", [] { Ad::Interstitial::IsReady(); }),
                action("Show ", [] { Ad::Interstitial::Show(); }),
                action("Time After\nInterstitial ", [] { Ad::Interstitial::TimeAfterInterstitial(); })});

    auto rewarded =
        folder("Rewarded", {backFolder, action("Add\nListener ", [] { listener(true, "rewardedVideo"); }),
                            action("Remove\nListener ", [] { listener(false, "rewardedVideo"); }),
                            action("Show ",
                                   [] {
                                       // IsReady is asked at the moment of the press, so a press
                                       // without a loaded video does nothing.
                                       if (Ad::RewardedVideo::IsReady()) Ad::RewardedVideo::Show();
                                   }),
                            action("Is Ready", [] { Ad::RewardedVideo::IsReady(); })});

    auto ads = folder(
        "AD API", {backFolder,
                   action("Disable\nAds",
                          [] {
                              // The disabled state is checked first, so a second press only writes
                              // a log line and sends no further request.
                              if (Ad::Banner::IsAdDisabled())
                                  QuorEvents::quorLogger.Log("Ad is already disabled");
                              else
                                  Ad::Banner::DisableAd();
                          }),
                   action("Enable\nCross", [] { Ad::EnableCross(false); }), banner, interstitial, rewarded});

    mainMenuFolder = folder("Main", {social, ads});
    stackCalls.push_back(mainMenuFolder);
}

std::shared_ptr<MenuFolder> Menu::folder(const char* name,
                                         std::vector<std::shared_ptr<MenuFolder>> children) {
    auto made = std::make_shared<MenuFolder>(name, std::move(children));
    // The click is stored inside the folder it opens. A shared pointer captured there would make
    // the folder own itself and never be freed; the weak one leaves ownership to the parent's
    // child list and the stack.
    std::weak_ptr<MenuFolder> self = made;
    made->click = [this, self] {
        if (std::shared_ptr<MenuFolder> f = self.lock()) open(f);
    };
    return made;
}

// Makes a leaf: a node without children whose click runs the given function. It is not pushed on
// the stack by its click, so the folder holding the button stays on show. The click must be set
// before the node is given to a folder, because the folder's button takes a copy.
std::shared_ptr<MenuFolder> Menu::action(const char* name, std::function<void()> run) {
    auto made = std::make_shared<MenuFolder>(name, std::vector<std::shared_ptr<MenuFolder>>{});
    made->click = std::move(run);
    return made;
}

void Menu::open(const std::shared_ptr<MenuFolder>& f) {
    stackCalls.push_back(f);
}

void Menu::back() {
    // The bottom entry is kept even when Back is pressed once too often, so that Show and current
    // have a folder to use.
    if (stackCalls.size() > 1) stackCalls.pop_back();
}

void Menu::Show() {
    stackCalls.back()->Show();
}

// Pushes the root instead of clearing the stack: Main, AD API becomes Main, AD API, Main. A folder
// opened from there returns to this new root on Back.
void Menu::Reset() {
    stackCalls.push_back(mainMenuFolder);
}

}  // namespace QuorEvents::UI
