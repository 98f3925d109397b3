#pragma once

// Registers the screens' component types for content files (once per process).
void registerScreenTypes();
