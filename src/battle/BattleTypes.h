#pragma once

// Registers the battle's component and data-asset types for content files (once per process).
void registerBattleTypes();
