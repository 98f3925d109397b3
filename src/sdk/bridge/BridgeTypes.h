#pragma once

namespace QuorEvents {

// Registers the SDK bridge's component types that content may name ("QuorEvents"). Once per process.
void registerBridgeTypes();

}  // namespace QuorEvents
