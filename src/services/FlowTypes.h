#pragma once

// Registers the component types of the start-up flow and the scene loader for content files (once
// per process).
void registerFlowTypes();
