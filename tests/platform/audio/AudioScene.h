#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AudioTestSupport.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/NullAudioBackend.h"
#include "support/TestWorld.h"

namespace bs::audiotest {

// A fresh engine with the audio module and a null backend to read what was played.
class AudioScene : public ::testing::Test {
protected:
    AudioScene() {
        auto b = std::make_unique<NullAudioBackend>();
        backend = b.get();
        Audio::setBackend(std::move(b));
        AudioModule::install(world.engine());
    }
    ~AudioScene() override {
        Audio::setListenerPaused(false);
        Audio::setListenerVolume(1.f);
        Audio::shutdown();
    }

    // An active object whose components are added before any of them wakes.
    template <class Build>
    GameObject& object(const std::string& name, Build&& build) {
        GameObject& go = world.engine().createHeldGameObject(name);
        build(go);
        world.engine().finishConstruction(go);
        return go;
    }

    std::vector<AudioRecord> recordsOf(AudioRecord::Kind kind) const {
        std::vector<AudioRecord> out;
        for (const auto& r : backend->records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    test::TestWorld world;
    NullAudioBackend* backend = nullptr;
    std::shared_ptr<AudioClip> theme = constantClip("theme", 0.5f, 2.f, 1000);
    std::shared_ptr<AudioClip> coin = constantClip("coin", 0.5f, 0.3f, 1000);
};

}  // namespace bs::audiotest
