/*
 * Sells ship upgrades in the menu. A message triggers OnUpgrade, and CheckUpgrade compares the
 * stored score with the price, takes the payment, raises the stored level and refreshes the
 * labels. When the new level reaches the next ship model, CheckSpawnNewModel creates it and two
 * routines sail the old ship out and the new one in. The level and score live in the preferences;
 * currentLevel and currentPrice are working copies that ApplyParametrs renews.
 */
#include "battle/MenuUpgrade.h"

#include <cmath>

#include "battle/FindPlayer.h"
#include "battle/LevelRange.h"
#include "battle/RealTime.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "services/NumberText.h"
#include "services/PrefsHelper.h"
#include "services/SoundPlayer.h"

namespace {
// The same key that MenuUIScore reads for its first value.
constexpr const char* kGlobalScore = "GlobalScore";
const bs::Vec3 kShowPlace{0.f, 0.f, 0.f};
const bs::Vec3 kArrivalStart{0.f, 0.f, -50.f};
const bs::Vec3 kDeparture{0.f, 0.f, 50.f};
constexpr float kSailSpeed = 100.f;

float share(const ParametrsPlayer& p) {
    return static_cast<float>(p.PercentUpgrade) / 100.f;
}
}  // namespace

MenuUpgrade::NewScoreEventHandler MenuUpgrade::OnNewScore;

void MenuUpgrade::fields(bs::FieldVisitor& v) {
    v.field("parametrsPlayer", parametrsPlayer);
    v.field("transformCurrentPlayer", transformCurrentPlayer);
    v.field("transformNewPlayer", transformNewPlayer);
    v.field("templates", templates);
    v.field("textPrice", textPrice);
    v.field("textHP", textHP);
    v.field("textDPS", textDPS);
    v.field("textMS", textMS);
    v.field("currentLevel", currentLevel);
    v.field("currentPrice", currentPrice);
    v.field("currentModel", currentModel);
}

int MenuUpgrade::DamageAt(const ParametrsPlayer& p, int level) {
    return UpgradedValue(p.StartDamage, p.PercentUpgrade, level);
}

int MenuUpgrade::HealthAt(const ParametrsPlayer& p, int level) {
    return UpgradedValue(p.StartHealth, p.PercentUpgrade, level);
}

// The bonus grows linearly with the level and loses its fraction before it is added: start 25, 50
// percent and level 3 give 37.5, cut to 37, so 62. The sum is formed in long long, so a bonus
// already at the int limit cannot wrap.
int MenuUpgrade::UpgradedValue(int start, int percentUpgrade, int level) {
    const float bonus =
        static_cast<float>(percentUpgrade) / 100.f * static_cast<float>(start) * static_cast<float>(level);
    return LevelRange::Saturate(static_cast<long long>(start) + LevelRange::Saturate(static_cast<double>(bonus)));
}

// Level 0 costs PriceFirstUpgrade; with 100 for the first and 50 for each next one, level 3 costs
// 250.
int MenuUpgrade::PriceAt(const ParametrsPlayer& p, int level) {
    return LevelRange::Saturate(static_cast<long long>(p.PriceFirstUpgrade) +
                                static_cast<long long>(level) * p.PriceNextUpgrade);
}

// Only the bonus is truncated, so a fractional start speed keeps its fraction: 7.5 with 50 percent
// at level 3 gains 11.25, cut to 11, and shows 18.5.
float MenuUpgrade::ShownSpeedAt(const ParametrsPlayer& p, int level) {
    return p.StartSpeed + std::trunc(p.StartSpeed * share(p) * static_cast<float>(level));
}

// An interval of 0 or less is a content error; it must not bring the menu down with a division by zero.
int MenuUpgrade::modelFor(int level) const {
    if (parametrsPlayer->IntervalNewModel <= 0) return currentModel;
    // With an interval of 5, levels 0 to 3 give model 0 and levels 4 to 8 give model 1.
    return (level + 1) / parametrsPlayer->IntervalNewModel;
}

void MenuUpgrade::awake() {
    Init();
}

void MenuUpgrade::Init() {
    if (!parametrsPlayer) {
        bs::Log::error("MenuUpgrade on \"" + gameObject().name() + "\" has no ParametrsPlayer");
        return;
    }
    if (parametrsPlayer->IntervalNewModel <= 0)
        bs::Log::error("MenuUpgrade: IntervalNewModel must be greater than 0, not " +
                       std::to_string(parametrsPlayer->IntervalNewModel));
    // Starting from the model of the saved level keeps a model reached earlier from sailing in as
    // new after the next purchase.
    currentModel = modelFor(LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel));
    ApplyParametrs();
    ViewParametrs();
}

void MenuUpgrade::update() {
    if (transformCurrentPlayer) return;
    if (bs::Transform* found = FindPlayer::Find())
        transformCurrentPlayer = bs::Ref<bs::GameObject>(&found->gameObject());
}

bool MenuUpgrade::receiveMessage(std::string_view method, const std::string&) {
    // Other messages are reported as not handled, and the string argument is ignored.
    if (method != "OnUpgrade") return false;
    OnUpgrade();
    return true;
}

void MenuUpgrade::OnUpgrade() {
    // The sound plays before the purchase is checked, so it is heard even when the score is too
    // low.
    if (SoundPlayer* sound = SoundPlayer::Instance.get()) sound->Play(std::string("coin"));
    CheckUpgrade();
}

void MenuUpgrade::ApplyParametrs() {
    currentLevel = LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel);
    currentPrice = PriceAt(*parametrsPlayer, currentLevel);
}

void MenuUpgrade::ViewParametrs() {
    const ParametrsPlayer& p = *parametrsPlayer;
    if (textPrice) textPrice->text = NumberText::formatInt(currentPrice);
    if (textDPS) textDPS->text = NumberText::formatInt(DamageAt(p, currentLevel));
    if (textHP) textHP->text = NumberText::formatInt(HealthAt(p, currentLevel));
    if (textMS)
        textMS->text =
            NumberText::formatFloat(ShownSpeedAt(p, currentLevel), bs::Application::numberFormat());
}

void MenuUpgrade::CheckUpgrade() {
    if (!parametrsPlayer) return;
    const int level = LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel);
    // The top level has no next upgrade to sell, so the score is not taken for one.
    if (level >= LevelRange::MaxUpgradeLevel) return;
    const int score = PrefsHelper::GetInt(kGlobalScore, 0);
    if (score < currentPrice) return;
    // The subtraction is done in long long and clamped, so unusual price values cannot wrap the
    // score.
    const int left = LevelRange::Saturate(static_cast<long long>(score) - currentPrice);
    PrefsHelper::SetInt(kGlobalScore, left);
    // The event is raised after the score is stored but before the level is, so a subscriber that
    // reads the level here still gets the old one.
    OnNewScore.raise(left);
    PrefsHelper::SetInt(parametrsPlayer->KeyLevel, level + 1);
    // This must come first: the labels and the model check both work from the currentLevel and
    // currentPrice it renews.
    ApplyParametrs();
    ViewParametrs();
    CheckSpawnNewModel();
}

void MenuUpgrade::CheckSpawnNewModel() {
    if (!parametrsPlayer || parametrsPlayer->IntervalNewModel <= 0) return;
    const int m = modelFor(currentLevel);
    // Levels beyond the last template keep the present ship, and a model already reached is not
    // spawned again.
    if (m >= static_cast<int>(templates.size()) || currentModel >= m) return;
    const bs::GameObject* original = templates[static_cast<std::size_t>(m)].get();
    if (!original) {
        bs::Log::error("MenuUpgrade: the ship model " + std::to_string(m) + " is missing");
        return;
    }
    // Set only once the template is known to exist, so a missing model is tried again at the next
    // purchase.
    currentModel = m;
    transformNewPlayer =
        bs::Ref<bs::GameObject>(&bs::instantiate(*original, kArrivalStart, bs::math::identity()));
    startRoutine(MoveCurrentShip());
    startRoutine(MoveNewShip());
}

bs::Routine MenuUpgrade::MoveCurrentShip() {
    // The reference is tested on every pass because the ship may disappear between waits. The 0.1
    // tolerance ends the loop without needing an exact match of positions.
    while (transformCurrentPlayer &&
           bs::math::distance(transformCurrentPlayer->transform().position(), kDeparture) > 0.1f) {
        bs::Transform& t = transformCurrentPlayer->transform();
        // At speed 100 a real frame of 0.02 seconds moves the ship 2 units, so the 50 units from
        // the show place take about half a second.
        t.setPosition(bs::math::moveTowards(t.position(), kDeparture, kSailSpeed * RealTime::deltaTime()));
        co_await bs::Wait::realSeconds(RealTime::deltaTime());
    }
}

bs::Routine MenuUpgrade::MoveNewShip() {
    while (transformNewPlayer &&
           bs::math::distance(transformNewPlayer->transform().position(), kShowPlace) > 0.1f) {
        bs::Transform& t = transformNewPlayer->transform();
        t.setPosition(bs::math::moveTowards(t.position(), kShowPlace, kSailSpeed * RealTime::deltaTime()));
        co_await bs::Wait::realSeconds(RealTime::deltaTime());
    }
    // MoveCurrentShip reads transformCurrentPlayer on each pass, so the handover waits until the
    // old ship has had time to leave; done too early, it would make that loop carry the new ship
    // away.
    co_await bs::Wait::realSeconds(1.f);
    transformCurrentPlayer = transformNewPlayer;
}
