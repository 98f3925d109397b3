/*
 * Chooses one ship template by the stored upgrade level and instantiates it during awake. A higher
 * level moves on to a later template every IntervalNewModel levels, up to the last one.
 */
#include "battle/SpawnPlayer.h"

#include "battle/LevelRange.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "services/PrefsHelper.h"

void SpawnPlayer::fields(bs::FieldVisitor& v) {
    v.field("templates", templates);
    v.field("parametrsPlayer", parametrsPlayer);
}

void SpawnPlayer::awake() {
    Spawn();
}

int SpawnPlayer::ModelIndex(int level, int intervalNewModel, int count) {
    // An interval below 1 would divide by zero; a stored level near the integer limits must not overflow
    // or index before the first model.
    const long long interval = intervalNewModel < 1 ? 1 : intervalNewModel;
    // With an interval of 5 and 3 models, level 3 gives 4 / 5 = 0, level 4 gives 1, and level 14
    // gives 3, which is capped to 2.
    long long index = (static_cast<long long>(level) + 1) / interval;
    if (index >= count) index = count - 1;
    // A count of 0 also ends up as 0, which is no valid index, so Spawn rules out an empty list
    // first.
    return index < 0 ? 0 : static_cast<int>(index);
}

void SpawnPlayer::Spawn() {
    if (templates.empty()) {
        bs::Log::error("SpawnPlayer: no ship templates on \"" + gameObject().name() + "\"");
        return;
    }
    const int level = LevelRange::ReadUpgradeLevel(parametrsPlayer->KeyLevel);
    const auto index = static_cast<std::size_t>(
        ModelIndex(level, parametrsPlayer->IntervalNewModel, static_cast<int>(templates.size())));
    const bs::GameObject* model = templates[index].get();
    if (!model) return;
    bs::instantiate(*model, model->transform().position(), model->transform().rotation());
}
