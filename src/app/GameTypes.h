#pragma once

namespace bs {

// Registers every component and data-asset type of the game, so content files can name them.
void registerGameTypes();

}  // namespace bs
