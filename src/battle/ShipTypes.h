#pragma once

// Registers the ship, cannon-ball, flash and health-bar types for content files (once per process).
void registerShipTypes();
