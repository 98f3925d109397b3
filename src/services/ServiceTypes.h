#pragma once

// Registers the services' component types for content files (once per process).
void registerServiceTypes();
