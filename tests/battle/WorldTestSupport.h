#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameTypes.h"
#include "battle/FindCamera.h"
#include "battle/FindPlayer.h"
#include "battle/StateGame.h"
#include "battle/TypeObject.h"
#include "battle/WorldTypes.h"
#include "platform/audio/Audio.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/AssetDatabase.h"
#include "services/SoundPlayer.h"
#include "services/UserSettings.h"
#include "support/TestWorld.h"

namespace worldtest {

inline void registerTypes() {
    bs::registerGameTypes();
    registerWorldTypes();
}

// A fresh battle: types registered, no cached ship or camera, the match running at normal speed.
inline void resetBattle() {
    registerTypes();
    FindPlayer::player.reset();
    FindCamera::camera.reset();
    StateGame::OnStartLevel();
    bs::Time::setTimeScale(1.f);
}

// An object whose components are given their fields before they wake, as content would.
inline bs::GameObject& build(const std::string& name, const std::function<void(bs::GameObject&)>& fill,
                             bs::Transform* parent = nullptr) {
    bs::Engine& e = bs::Engine::current();
    bs::GameObject& go = e.createHeldGameObject(name, parent);
    fill(go);
    e.finishConstruction(go);
    return go;
}

// An object template built in code (inactive, never found by look-ups), as a template file would be.
inline bs::GameObject& buildTemplate(const std::string& name,
                                     const std::function<void(bs::GameObject&)>& fill) {
    bs::Engine& e = bs::Engine::current();
    bs::GameObject& go = e.createHeldGameObject(name);
    fill(go);
    e.markTemplate(go);
    e.finishConstruction(go);
    return go;
}

inline bs::GameObject& contentTemplate(const std::string& name) {
    return bs::AssetDatabase::instance().loadTemplate(name);
}

inline std::vector<bs::Ref<bs::GameObject>> contentTemplates(const std::vector<std::string>& names) {
    std::vector<bs::Ref<bs::GameObject>> out;
    for (const auto& n : names) out.emplace_back(&contentTemplate(n));
    return out;
}

// A moving body of the given kind with a round hull, like a ship.
inline bs::GameObject& ship(const std::string& name, TypeObject::Types kind, const bs::Vec3& position,
                            float radius = 2.f) {
    return build(name, [&](bs::GameObject& go) {
        go.transform().setPosition(position);
        go.addComponent<TypeObject>().Type = kind;
        go.addComponent<bs::Rigidbody>();
        go.addComponent<bs::SphereCollider>().setRadius(radius);
    });
}

// A sound player over a silent mixer that remembers every effect played.
class SoundProbe {
public:
    SoundProbe() {
        auto backend = std::make_unique<bs::NullAudioBackend>();
        backend_ = backend.get();
        bs::Audio::setBackend(std::move(backend));
        UserSettings::ReadPrefs();
        bs::Engine::current().createGameObject("SoundPlayer").addComponent<SoundPlayer>();
    }
    ~SoundProbe() { bs::Audio::setBackend(nullptr); }
    int played(const std::string& clip) const {
        int n = 0;
        for (const auto& r : backend_->records())
            if (r.kind == bs::AudioRecord::Kind::OneShot && r.clip == clip) ++n;
        return n;
    }

private:
    bs::NullAudioBackend* backend_;
};

// Collects every raise of an event for assertions.
template <class... Args>
struct Heard {
    std::vector<std::tuple<Args...>> calls;
    void on(Args... args) { calls.emplace_back(args...); }
};

}  // namespace worldtest
