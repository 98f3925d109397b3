/*
 * Marks its object as persistent with the current engine on awake.
 */
#include "battle/DontDestroy.h"

#include "platform/core/Engine.h"

void DontDestroy::awake() { bs::Engine::current().dontDestroyOnLoad(gameObject()); }
