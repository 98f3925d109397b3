/*
 * Hands a component's routines, timed calls and enabling over to the current Engine, passing the
 * component itself along so the engine knows whose they are.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace bs {

Component::~Component() = default;

bool Component::receiveMessage(std::string_view, const std::string&) { return false; }

// The fallback is static because a reference is returned, which must outlive the call.
const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return typeName_ ? *typeName_ : unknown;
}

void Component::setEnabled(bool e) {
    if (!alive()) return;
    Engine::current().setComponentEnabled(*this, e);
}

RoutineHandle Component::startRoutine(Routine r) { return Engine::current().startRoutine(*this, std::move(r)); }

// Does nothing once the routine is gone or when another component owns it; the locked pointer
// keeps the routine alive during the call.
void Component::stopRoutine(const RoutineHandle& h) {
    if (auto s = h.lock())
        if (s->owner == this) Engine::current().stopRoutine(s.get());
}

void Component::stopAllRoutines() { Engine::current().stopAllRoutines(*this); }

void Component::invoke(std::function<void()> fn, float delay, std::string tag) {
    Engine::current().addInvoke(*this, std::move(fn), delay, 0.f, std::move(tag));
}

// Differs from invoke() only in the period: a period of 0 makes the same engine call.
void Component::invokeRepeating(std::function<void()> fn, float delay, float period, std::string tag) {
    Engine::current().addInvoke(*this, std::move(fn), delay, period, std::move(tag));
}

void Component::cancelInvoke(const std::string& tag) { Engine::current().cancelInvoke(*this, tag); }

bool Component::isInvoking(const std::string& tag) const { return Engine::current().isInvoking(*this, tag); }

}  // namespace bs
