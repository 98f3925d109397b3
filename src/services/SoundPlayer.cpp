/*
 * Keeps a static library of clips by name and plays them on one audio source. awake claims the
 * single instance, loads the library and prepares the source; the name-based Play overloads pick a
 * clip and hand it to the clip-based ones, where the user's sound switch and volume are applied.
 */
#include "services/SoundPlayer.h"

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/scene/Resources.h"
#include "services/UserSettings.h"

bs::Ref<SoundPlayer> SoundPlayer::Instance;
std::map<std::string, bs::AssetRef<bs::AudioClip>> SoundPlayer::sounds;

namespace {
constexpr const char* kSoundsFolder = "Sounds";
}

void SoundPlayer::fields(bs::FieldVisitor& v) {
    v.field("CustomSource", CustomSource);
}

void SoundPlayer::awake() {
    // Moved out of its parent before it is marked, so only this object (not the old tree) survives loads.
    if (!Instance || Instance.get() == this) transform().setParent(nullptr);
    // A duplicate stops here, before it loads clips or gets a source, so its source_ stays null
    // and its Play calls do nothing.
    if (!bs::claimPersistentInstance(Instance, *this)) return;
    LoadSounds();
    bs::AudioSource* source = getComponent<bs::AudioSource>();
    if (!source) source = &gameObject().addComponent<bs::AudioSource>();
    source->setSpatialBlend(0.f);
    source_ = source;
}

void SoundPlayer::onDestroy() {
    bs::releaseInstance(Instance, *this);
}

void SoundPlayer::LoadSounds() {
    if (!bs::Resources::validName(kSoundsFolder)) return;
    // emplace does not overwrite, so the first clip loaded under a name is the one that stays.
    for (auto& clip : bs::AudioClip::loadFolder(bs::Application::resourcesPath() + "/" + kSoundsFolder))
        sounds.emplace(clip->name(), clip);
}

bool SoundPlayer::IsEnabled() {
    return UserSettings::IsSoundEnabled();
}

void SoundPlayer::Play(const bs::AssetRef<bs::AudioClip>& clip) {
    Play(clip, 1.f);
}

void SoundPlayer::Play(const bs::AssetRef<bs::AudioClip>& clip, float volume) {
    if (!UserSettings::IsSoundEnabled() || !clip || !source_) return;
    // The two volumes multiply: a user setting of 0.8 and a call with 0.5 play at 0.4.
    source_->playOneShot(clip, UserSettings::SoundVolume() * volume);
}

void SoundPlayer::Play(const std::string& name) {
    Play(name, 1.f);
}

void SoundPlayer::Play(const std::string& name, float volume) {
    std::string chosen = name;
    if (!sounds.count(chosen)) {
        // Points at the map's own keys instead of copying them, which holds because the map is not
        // changed before the choice is made.
        std::vector<const std::string*> candidates;
        for (const auto& entry : sounds)
            if (entry.first.find(name) != std::string::npos) candidates.push_back(&entry.first);
        // With no partial match every clip becomes a candidate; only an empty library ends in
        // silence.
        if (candidates.empty())
            for (const auto& entry : sounds) candidates.push_back(&entry.first);
        if (candidates.empty()) return;
        chosen =
            *candidates[static_cast<std::size_t>(bs::Random::range(0, static_cast<int>(candidates.size())))];
    }
    auto it = sounds.find(chosen);
    if (it != sounds.end()) Play(it->second, volume);
}

// Goes through the name lookup, so without a clip called "click" the same random fallback applies.
void SoundPlayer::PlayClick() {
    Play("click", 1.f);
}
