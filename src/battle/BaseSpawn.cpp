/*
 * Copies scene objects on request and keeps track of the copies. Spawn picks a template, places
 * and names the copy, then records it in SpawnObjects and advances Count, while RandomPosition is
 * a static helper that yields a point to pass to it. Separately, update looks the player up for as
 * long as the Player reference is empty.
 */
#include "battle/BaseSpawn.h"

#include "battle/FindPlayer.h"
#include "battle/MyMathematics.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

void BaseSpawn::fields(bs::FieldVisitor& v) {
    v.field("Player", Player);
    v.field("Templates", Templates);
    v.field("Parent", Parent);
    v.field("SpawnObjects", SpawnObjects);
    v.field("Count", Count);
}

void BaseSpawn::update() {
    if (Player) return;
    if (bs::Transform* found = FindPlayer::Find()) Player = bs::Ref<bs::GameObject>(&found->gameObject());
}

bs::GameObject* BaseSpawn::Spawn(const bs::Vec3& pointToSpawn, const std::string& name,
                                 bool isRandomRotation) {
    // The upper bound is exclusive, so an index below the size is a valid slot; an empty list
    // fails the size check below and ends in the error branch, as does a slot whose reference is
    // empty.
    const int index = bs::Random::range(0, static_cast<int>(Templates.size()));
    const bs::GameObject* original = index < static_cast<int>(Templates.size())
                                         ? Templates[static_cast<std::size_t>(index)].get()
                                         : nullptr;
    if (!original) {
        bs::Log::error(typeName() + " on \"" + gameObject().name() + "\" has no template to spawn " + name);
        return nullptr;
    }
    bs::GameObject& copy =
        bs::instantiate(*original, original->transform().position(), original->transform().rotation());
    if (isRandomRotation)
        copy.transform().setRotation(
            bs::math::euler(0.f, static_cast<float>(bs::Random::range(0, 360)), 0.f));
    copy.transform().setPosition(pointToSpawn);
    // Count is read before it is raised, so with Count at 0 the first "Bot" is named "Bot_0".
    copy.setName(name + "_" + std::to_string(Count));
    copy.transform().setParent(Parent ? &Parent->transform() : nullptr, true);
    SpawnObjects.emplace_back(&copy);
    ++Count;
    return &copy;
}

// With a = 12, s = -1, b = 15, r = 1 and a centre of (100, 0, 50) the point is (88, 0, 65).
bs::Vec3 BaseSpawn::RandomPosition(int minDistance, int maxDistance, const bs::Vec3& vectorCenterPosition) {
    const int a = bs::Random::range(minDistance, maxDistance);
    const int s = MyMathematics::RandomSing();
    const int b = bs::Random::range(minDistance, maxDistance);
    const int r = MyMathematics::RandomSing();
    return {vectorCenterPosition.x + static_cast<float>(a * s), vectorCenterPosition.y,
            vectorCenterPosition.z + static_cast<float>(b * r)};
}
