/*
 * Returns the cached player while it lives, otherwise scans the TypeObject components and caches
 * the first Player match; a miss leaves the cache empty, so the next call scans again.
 */
#include "battle/FindPlayer.h"

#include "battle/TypeObject.h"
#include "platform/core/Engine.h"

bs::Ref<bs::GameObject> FindPlayer::player;

bs::Transform* FindPlayer::Find() {
    if (player) return &player->transform();
    player.reset();
    for (TypeObject* t : bs::Engine::current().findObjectsOfType<TypeObject>()) {
        if (t->Type == TypeObject::Types::Player) {
            player = bs::Ref<bs::GameObject>(&t->gameObject());
            return &player->transform();
        }
    }
    return nullptr;
}
