/*
 * Pays out the level's score, plain or tripled, and then leaves for the menu. awake() reads the
 * score, fills the labels and starts polling for a video. OnTake() pays at once, while OnGet()
 * only asks for the video: payment then needs the Success event followed by Closed, joined while
 * the panel is enabled. Both paths share banked_, so whichever pays first shuts out the other.
 */
#include "screens/WinPanel.h"

#include "battle/LevelRange.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/ClickSound.h"
#include "sdk/bridge/Ad.h"
#include "services/CustomLevelLoader.h"
#include "services/NumberText.h"
#include "services/PrefsHelper.h"

namespace {
constexpr const char* kCurrentScore = "CurrentScore";
constexpr const char* kGlobalScore = "GlobalScore";

// The stored global score plus an amount; a hand-edited store must not wrap the sum round.
void addToGlobalScore(long long amount) {
    // The sum is made in long long: 2,147,483,600 + 100 would already be past the int range before
    // Saturate could act on it.
    PrefsHelper::SetInt(kGlobalScore,
                        LevelRange::Saturate(static_cast<long long>(PrefsHelper::GetInt(kGlobalScore, 0)) + amount));
}
}  // namespace

bs::Event<int> WinPanel::OnNewScore;

void WinPanel::fields(bs::FieldVisitor& v) {
    v.field("buttonTake", buttonTake);
    v.field("buttonGet", buttonGet);
    v.field("textTake", textTake);
    v.field("textGet", textGet);
    v.field("textLevel", textLevel);
    v.field("score", score);
    v.field("parametrsProgress", parametrsProgress);
    v.field("isSuccessReward", isSuccessReward);
}

void WinPanel::awake() {
    score = PrefsHelper::GetInt(kCurrentScore, 0);
    // Widened before multiplying for the same reason: 1,000,000,000 * 3 does not fit an int. A
    // score of 120 offers 360.
    const int tripled = LevelRange::Saturate(static_cast<long long>(score) * kRewardFactor);
    if (textTake) textTake->text = NumberText::formatInt(score);
    if (textGet) textGet->text = NumberText::formatInt(tripled);
    if (textLevel) {
        const int level = parametrsProgress ? LevelRange::ReadLevel(parametrsProgress->KeyCurrentLevel) : 0;
        // Stored levels count from 0 and the label from 1, so without parametrsProgress it shows
        // 1.
        textLevel->text = NumberText::formatInt(level + 1);
    }
    if (!parametrsProgress) bs::Log::error("WinPanel on \"" + gameObject().name() + "\" has no ParametrsProgress");
    // Hidden before the routine starts, since the routine may find a video ready and show the
    // button.
    if (buttonGet) buttonGet->gameObject().setActive(false);
    startRoutine(CheckReady());
}

void WinPanel::onEnable() {
    QuorEvents::Ad::RewardedVideo::Success.subscribe(this, &WinPanel::OnSuccesReward);
    QuorEvents::Ad::RewardedVideo::Closed.subscribe(this, &WinPanel::OnClosedReward);
}

void WinPanel::onDisable() {
    QuorEvents::Ad::RewardedVideo::Success.unsubscribe(this, &WinPanel::OnSuccesReward);
    QuorEvents::Ad::RewardedVideo::Closed.unsubscribe(this, &WinPanel::OnClosedReward);
}

bool WinPanel::receiveMessage(std::string_view method, const std::string&) {
    if (method == "OnTake") OnTake();
    else if (method == "OnGet") OnGet();
    else return false;
    return true;
}

bs::Routine WinPanel::CheckReady() {
    for (;;) {
        if (QuorEvents::Ad::RewardedVideo::IsReady()) {
            if (buttonGet) buttonGet->gameObject().setActive(true);
            // The first ready answer ends the polling.
            co_return;
        }
        co_await bs::Wait::realSeconds(kReadyCheckPeriod);
    }
}

void WinPanel::disableButtons() {
    if (buttonTake) buttonTake->interactable = false;
    if (buttonGet) buttonGet->interactable = false;
}

void WinPanel::OnTake() {
    playClickSound();
    // The score is banked once per panel, whichever way: a repeated message must not pay twice.
    if (banked_) return;
    banked_ = true;
    disableButtons();
    CustomLevelLoader::LoadLevel("Menu");
    addToGlobalScore(score);
}

void WinPanel::OnGet() {
    playClickSound();
    // Nothing is banked and the buttons stay usable, so a video that does not pay leaves both
    // choices open.
    QuorEvents::Ad::RewardedVideo::Show();
}

// Only notes that the video paid. The plugin's amount is ignored, as the payout is worked out from
// score when the video closes.
void WinPanel::OnSuccesReward(int) { isSuccessReward = true; }

void WinPanel::OnClosedReward() {
    // A close without a success pays nothing, and one after OnTake() has banked the score does not
    // pay again.
    if (!isSuccessReward || banked_) return;
    banked_ = true;
    disableButtons();
    startRoutine(LoadMenuLater());
    const int reward = LevelRange::Saturate(static_cast<long long>(score) * kRewardFactor);
    addToGlobalScore(reward);
    // Raised after the store is updated, so a subscriber that reads the global score finds the
    // reward included. It carries the tripled amount, not the new total.
    OnNewScore.raise(reward);
}

bs::Routine WinPanel::LoadMenuLater() {
    co_await bs::Wait::realSeconds(kMenuDelay);
    CustomLevelLoader::LoadLevel("Menu");
}
