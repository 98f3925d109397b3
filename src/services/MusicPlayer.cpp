/*
 * Keeps a single music player and picks random tracks by the kind of scene. awake claims the
 * instance, loads both sets and subscribes to scene loads; start begins a track if none is
 * running. A change between menu and game scenes calls Play, where current_track decides what
 * happens: if it is set that track is told to end, otherwise a new clip starts.
 */
#include "services/MusicPlayer.h"

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "services/CustomMusicSource.h"
#include "services/UserSettings.h"

bs::Ref<MusicPlayer> MusicPlayer::Instance;

namespace {

constexpr const char* kMusicFolder = "Music/";

std::vector<bs::AssetRef<bs::AudioClip>> loadMusic(const std::string& set) {
    const std::string folder = kMusicFolder + set;
    // A folder name that the resource system rejects gives an empty set, not an error.
    if (!bs::Resources::validName(folder)) return {};
    return bs::AudioClip::loadFolder(bs::Application::resourcesPath() + "/" + folder);
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

void MusicPlayer::fields(bs::FieldVisitor& v) {
    v.field("TrackTemplate", TrackTemplate);
    v.field("IsCustomMode", IsCustomMode);
    v.field("IsEndStop", IsEndStop);
    v.field("IsPauseWait", IsPauseWait);
    v.field("Volume", Volume);
    v.field("all_music", all_music);
    v.field("menu_music", menu_music);
    v.field("game_music", game_music);
    v.field("mode", mode);
    v.field("current_track", current_track);
}

void MusicPlayer::awake() {
    // Only the copy that holds or is about to claim Instance leaves its parent. A duplicate stays
    // where it is and returns below without loading music or subscribing.
    if (!Instance || Instance.get() == this) transform().setParent(nullptr);
    if (!bs::claimPersistentInstance(Instance, *this)) return;
    if (bs::SceneManager::exists()) {
        bs::SceneManager::sceneLoaded().subscribe(this, &MusicPlayer::OnSceneLoaded);
        // Lets onDestroy undo only a subscription that was really made; a duplicate never gets
        // this far.
        joinedSceneLoaded_ = true;
    }
    menu_music = loadMusic("Menu");
    game_music = loadMusic("Game");
    // The two sets are replaced above, but all_music is appended to, so entries it already has
    // stay in front.
    all_music.insert(all_music.end(), menu_music.begin(), menu_music.end());
    all_music.insert(all_music.end(), game_music.begin(), game_music.end());
    mode = MusicMode::Menu;
}

void MusicPlayer::start() {
    // The load of the scene that made the player may have started a track already; playing again would
    // mark that track as ending before it has begun, and an ending track ignores the sound switch.
    if (!IsCustomMode && !current_track) Play();
}

void MusicPlayer::onDestroy() {
    if (joinedSceneLoaded_ && bs::SceneManager::exists())
        bs::SceneManager::sceneLoaded().unsubscribe(this, &MusicPlayer::OnSceneLoaded);
    joinedSceneLoaded_ = false;
    bs::releaseInstance(Instance, *this);
}

bool MusicPlayer::IsAvailable() {
    return UserSettings::IsSoundEnabled();
}

bool MusicPlayer::IsEnabled() {
    return UserSettings::IsSoundEnabled();
}

void MusicPlayer::OnSceneLoaded(bs::Scene scene, bs::LoadSceneMode) {
    // The loading scene sits between every two screens and must not disturb the music.
    if (contains(scene.name, "Load") || contains(scene.name, "load")) return;
    // Only these two spellings are matched; a scene with neither in its name counts as Game.
    const MusicMode next =
        contains(scene.name, "Menu") || contains(scene.name, "menu") ? MusicMode::Menu : MusicMode::Game;
    const MusicMode previous = mode;
    mode = next;
    // Going from one game scene to another keeps the mode, so the running track plays on
    // undisturbed.
    if (next != previous) Play();
}

void MusicPlayer::Play() {
    if (IsEndStop) return;
    if (current_track) {
        // No clip is chosen yet. A later call, made once current_track is empty, picks it from the
        // mode valid at that time.
        EndCurrentTrack();
        return;
    }
    if (auto clip = ChooseClip()) PlayClip(clip);
}

// Does not look at IsEndStop, so that flag holds back only the form without a clip.
void MusicPlayer::Play(const bs::AssetRef<bs::AudioClip>& clip) {
    if (!clip) return;
    // On success PlayClip points current_track at the new copy, so the old track must get its end
    // signal before that.
    if (current_track) EndCurrentTrack();
    PlayClip(clip);
}

// Needs a current track: the reference is used without a test here, and both callers check it
// first.
void MusicPlayer::EndCurrentTrack() {
    CustomMusicSource& track = *current_track;
    track.Wait = false;
    track.stop = true;
    track.SetEndFade();
}

bs::AssetRef<bs::AudioClip> MusicPlayer::ChooseClip() const {
    // all_music serves when both sets are empty or the mode is None. If only the set of the
    // current mode is empty nothing is chosen: a menu without clips stays silent even when game
    // clips exist.
    const std::vector<bs::AssetRef<bs::AudioClip>>* list = &all_music;
    if (!menu_music.empty() || !game_music.empty()) {
        if (mode == MusicMode::Menu)
            list = &menu_music;
        else if (mode == MusicMode::Game)
            list = &game_music;
    }
    if (list->empty()) return nullptr;
    // Relies on the upper bound being left out: with three clips the index has to be 0, 1 or 2.
    return (*list)[static_cast<std::size_t>(bs::Random::range(0, static_cast<int>(list->size())))];
}

void MusicPlayer::PlayClip(const bs::AssetRef<bs::AudioClip>& clip) {
    if (!TrackTemplate) {
        bs::Log::error("MusicPlayer: no track template to play \"" + clip->name() + "\"");
        return;
    }
    bs::GameObject& copy =
        bs::instantiate(*TrackTemplate, transform().position(), transform().rotation(), &transform());
    copy.setName(clip->name());
    CustomMusicSource* track = copy.getComponent<CustomMusicSource>();
    if (!track) {
        bs::Log::error("MusicPlayer: the track template \"" + TrackTemplate->name() +
                       "\" has no CustomMusicSource");
        // Removes the copy again, so a template without the component leaves no stray object
        // behind, and current_track keeps its value.
        bs::destroy(copy);
        return;
    }
    current_track = track;
    track->Clip = clip;
    // The volume setting is read once per track, when the track is made.
    track->MaxVolume = UserSettings::SoundVolume();
}
