#pragma once

// Registers the water reflection component for content files (once per process).
void registerRenderServiceTypes();
