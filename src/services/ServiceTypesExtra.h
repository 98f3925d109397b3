#pragma once

// Registers the component types of localization, quality setup and asset bundles for content files
// (once per process).
void registerLocalizationAndQualityTypes();
