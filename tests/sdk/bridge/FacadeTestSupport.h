/*
 * Prepares what facade tests run on: cleared facade state, an in-process Java runtime, an Android
 * bridge and an object name. SetUp keeps the former bridge and name, and TearDown puts them back.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/java/JavaRuntime.h"
#include "sdk/bridge/Ad.h"
#include "sdk/bridge/AndroidBridge.h"
#include "sdk/bridge/Internet.h"
#include "sdk/bridge/NativeBridge.h"
#include "sdk/bridge/PauseController.h"
#include "sdk/bridge/Policy.h"
#include "sdk/bridge/QuorEvents.h"
#include "sdk/bridge/Sharing.h"
#include "support/java/JavaTestPlugin.h"

namespace facadetest {

// Clears state that outlives a single test, event subscriptions included.
inline void resetFacades() {
    QuorEvents::Ad::reset();
    QuorEvents::Policy::reset();
    QuorEvents::Internet::reset();
    QuorEvents::Sharing::reset();
    QuorEvents::PauseController::reset();
}

// The facades over the Android bridge and the in-process recording plugin, with the SDK core's
// object name set as plugin loading leaves it.
class FacadeTest : public testing::Test {
protected:
    void SetUp() override {
        resetFacades();
        rt = &bs::test::testJavaRuntime("in-process");
        bs::JavaRuntime::setCurrent(rt);
        // install returns the bridge it replaces, which previous owns until TearDown.
        previous = QuorEvents::NativeBridge::install(std::make_unique<QuorEvents::AndroidBridge>());
        savedName = QuorEvents::QuorEvents::currentObjectName;
        QuorEvents::QuorEvents::currentObjectName = "QuorEvents";
    }
    // Undoes SetUp in reverse order; the current runtime becomes null, not whatever it was before.
    void TearDown() override {
        QuorEvents::QuorEvents::currentObjectName = savedName;
        QuorEvents::NativeBridge::install(std::move(previous));
        bs::JavaRuntime::setCurrent(nullptr);
        resetFacades();
    }

    std::vector<bs::test::RecordedCall> takeCalls() { return bs::test::takeCalls(*rt); }

    bs::JavaRuntime* rt = nullptr;
    std::unique_ptr<QuorEvents::INativeBridge> previous;
    std::string savedName;
};

}  // namespace facadetest
