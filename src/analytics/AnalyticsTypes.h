#pragma once

// Registers the analytics component types for content files (once per process).
void registerAnalyticsTypes();
