#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class AudioClip;
struct Scene;
enum class LoadSceneMode;
}  // namespace bs

class CustomMusicSource;

// Background music: random tracks of the menu set or the battle set, chosen by the scene's name, each
// track a copy of TrackTemplate that fades in and out and hands over to the next. A persistent single
// instance: a second copy destroys itself.
class MusicPlayer : public bs::Component {
public:
    enum class MusicMode : std::int32_t { None = 0, Menu = 1, Game = 2 };

    static bs::Ref<MusicPlayer> Instance;

    bs::Ref<bs::GameObject> TrackTemplate;
    // Tracks are not chained automatically.
    bool IsCustomMode = false;
    // Play() does nothing.
    bool IsEndStop = false;
    bool IsPauseWait = false;
    // Factor on the music volume.
    float Volume = 1.f;
    // The menu clips followed by the battle clips.
    std::vector<bs::AssetRef<bs::AudioClip>> all_music;
    std::vector<bs::AssetRef<bs::AudioClip>> menu_music;
    std::vector<bs::AssetRef<bs::AudioClip>> game_music;
    MusicMode mode = MusicMode::Menu;
    bs::Ref<CustomMusicSource> current_track;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    // Starts a track, or ends the current one so that the next starts when it has faded out.
    void Play();
    // Plays the clip at once; a current track fades out beside it.
    void Play(const bs::AssetRef<bs::AudioClip>& clip);

    static bool IsAvailable();
    static bool IsEnabled();

private:
    void OnSceneLoaded(bs::Scene scene, bs::LoadSceneMode loadMode);
    bs::AssetRef<bs::AudioClip> ChooseClip() const;
    void PlayClip(const bs::AssetRef<bs::AudioClip>& clip);
    void EndCurrentTrack();

    bool joinedSceneLoaded_ = false;
};

template <>
struct bs::EnumNames<MusicPlayer::MusicMode> {
    static constexpr bs::EnumName list[] = {{"None", 0}, {"Menu", 1}, {"Game", 2}};
};
