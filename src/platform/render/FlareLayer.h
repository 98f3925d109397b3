#pragma once

#include "platform/core/Component.h"

namespace bs {

// Marks a camera that shows lens flares. The renderer draws none yet; the mark is kept so cameras made
// by code carry the same parts as authored ones.
class FlareLayer : public Component {};

}  // namespace bs
