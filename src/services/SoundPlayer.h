#pragma once

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace bs {
class AudioClip;
class AudioSource;
}  // namespace bs

// Plays named one-shot effects from the resource folder "Sounds" on its own two-dimensional source,
// under the user's sound switch and volume. A persistent single instance: a second copy destroys itself.
class SoundPlayer : public bs::Component {
public:
    static bs::Ref<SoundPlayer> Instance;
    // Clip name -> clip; filled by the first player, kept for the whole run.
    static std::map<std::string, bs::AssetRef<bs::AudioClip>> sounds;

    // Template of placed sounds for the scene's own use.
    bs::Ref<bs::GameObject> CustomSource;

    void fields(bs::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    void Play(const bs::AssetRef<bs::AudioClip>& clip);
    void Play(const bs::AssetRef<bs::AudioClip>& clip, float volume);
    // A name without a clip of its own plays a random clip whose name contains it (or, failing that,
    // any clip): "shoot" picks one of "shoot1" and "shoot2" each time.
    void Play(const std::string& name);
    void Play(const std::string& name, float volume);
    void PlayClick();

    static bool IsEnabled();

private:
    static void LoadSounds();

    bs::Ref<bs::AudioSource> source_;
};
