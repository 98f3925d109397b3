#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/scene/AssetDatabase.h"
#include "platform/storage/Settings.h"
#include "services/AudioServiceTypes.h"
#include "services/SoundPlayer.h"
#include "services/UserSettings.h"
#include "app/GameTypes.h"
#include "support/TestWorld.h"

namespace audiotest {

// A fresh engine on an empty settings store, a null mixer that records what was played, and the audio
// settings read as on a first run.
class AudioServiceTest : public ::testing::Test {
protected:
    AudioServiceTest() {
        // The real scenes the players move through hold the game's own components.
        bs::registerGameTypes();
        auto b = std::make_unique<bs::NullAudioBackend>();
        backend = b.get();
        bs::Audio::setBackend(std::move(b));
        SoundPlayer::sounds.clear();
        UserSettings::ReadPrefs();
    }
    ~AudioServiceTest() override {
        bs::Audio::setListenerPaused(false);
        bs::Audio::setListenerVolume(1.f);
        bs::Time::setTimeScale(1.f);
        bs::Audio::shutdown();
        SoundPlayer::sounds.clear();
    }

    // A copy of a content template, as a scene holding it would make.
    bs::GameObject& spawn(const std::string& templateName) {
        bs::GameObject* t = bs::AssetDatabase::instance().templateRoot(templateName);
        if (!t) throw std::runtime_error("no template " + templateName);
        bs::GameObject& go = bs::instantiate(*t);
        go.setName(templateName);
        return go;
    }

    std::vector<bs::AudioRecord> recordsOf(bs::AudioRecord::Kind kind) const {
        std::vector<bs::AudioRecord> out;
        for (const auto& r : backend->records())
            if (r.kind == kind) out.push_back(r);
        return out;
    }

    static std::shared_ptr<bs::AudioClip> clip(const std::string& name, float seconds) {
        constexpr int kRate = 1000;
        return bs::AudioClip::fromSamples(
            name, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f), 1, kRate);
    }

    bs::test::TestWorld world;
    bs::NullAudioBackend* backend = nullptr;
};

}  // namespace audiotest
