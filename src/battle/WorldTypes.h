#pragma once

// Registers the component types of the world spawners, score, progress and upgrade shop for content
// files (once per process).
void registerWorldTypes();
