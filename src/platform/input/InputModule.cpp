#include "platform/input/InputModule.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace bs {

// Input is process-wide; each engine starts from a clean slate so no key stays held across engines.
InputModule::InputModule() {
    Input::reset();
}
InputModule::~InputModule() {
    Input::reset();
}

void InputModule::sampleInput() {
    Input::beginFrame(Time::unscaledDeltaTime());
}

}  // namespace bs
