#pragma once

// Registers the audio services' component types for content files (once per process).
void registerAudioServiceTypes();
