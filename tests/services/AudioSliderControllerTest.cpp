/*
 * Checks that a volume slider writes the volume of its own type to the settings store and that its
 * button puts back an earlier value. rig() builds slider, button and controller, bound by method
 * name, and the tests then act through the widgets or through a message. Their effect is read from
 * the store, which carries over world.restart().
 */
#include "services/AudioSliderController.h"

#include <gtest/gtest.h>

#include "AudioServiceFixture.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace {

using bs::Settings;
using Types = AudioSliderController::AudioTypes;

class AudioSliderControllerTest : public audiotest::AudioServiceTest {
protected:
    struct Rig {
        bs::Slider* slider;
        bs::Button* button;
        AudioSliderController* controller;
    };
    // A slider whose bound call goes to the controller, as the settings screen wires it.
    Rig rig(Types type) {
        Rig r{};
        bs::GameObject& buttonObject = world.create("AudioButton");
        r.button = &buttonObject.addComponent<bs::Button>();
        // Held until finishConstruction() below, so the type, the button and the slider's bound
        // call are in place before the controller starts.
        bs::GameObject& go = world.engine().createHeldGameObject("VolumeSlider");
        r.slider = &go.addComponent<bs::Slider>();
        r.controller = &go.addComponent<AudioSliderController>();
        r.controller->type = type;
        r.controller->audioButton = r.button;
        r.slider->onValueChangedCalls.targets = {bs::Ref<bs::GameObject>(go)};
        r.slider->onValueChangedCalls.methods = {"OnValueChanged"};
        r.slider->onValueChangedCalls.arguments = {""};
        world.engine().finishConstruction(go);
        return r;
    }
};

TEST_F(AudioSliderControllerTest, TheSliderStoresItsTypesVolumeAndSaves) {
    struct Case {
        Types type;
        const char* key;
    };
    for (const Case c : {Case{Types::Music, "MusicVolume"}, Case{Types::Sound, "SoundVolume"}}) {
        SCOPED_TRACE(c.key);
        world.restart();
        Settings::deleteAll();
        Rig r = rig(c.type);
        r.slider->setValue(0.7f);
        // With the restart between the change and the reads, the value has to come from what was
        // saved. The pointers in r are not used after it.
        world.restart();
        EXPECT_FLOAT_EQ(Settings::getFloat(c.key, -1.f), 0.7f);
        EXPECT_FALSE(Settings::hasKey(c.type == Types::Music ? "SoundVolume" : "MusicVolume"));
        EXPECT_FALSE(Settings::hasKey("music_vol")) << "the user's audio settings are not touched";
        EXPECT_FALSE(Settings::hasKey("sound_vol"));
    }
}

TEST_F(AudioSliderControllerTest, TheButtonStoresTheVolumeSavedBeforeWithoutSaving) {
    Settings::setFloat("Saved Sound Volume", 0.35f);
    Rig r = rig(Types::Sound);
    EXPECT_FLOAT_EQ(r.controller->savedVolume, 0.35f);
    // The store now differs from the controller's copy. After the click it holds 0.35 again, not
    // 0.9, so the button writes the value read at the start.
    Settings::setFloat("Saved Sound Volume", 0.9f);
    r.button->onClick.raise();
    EXPECT_FLOAT_EQ(Settings::getFloat("Saved Sound Volume", -1.f), 0.35f);
    EXPECT_FALSE(Settings::hasKey("Saved Music Volume"));
}

TEST_F(AudioSliderControllerTest, AValueThatIsNotANumberIsRefused) {
    Rig r = rig(Types::Music);
    bs::test::LogCapture log;
    // True means that the method was found; the refusal shows in the absent key and the log line.
    EXPECT_TRUE(r.controller->gameObject().sendMessage("OnValueChanged", "loud"));
    EXPECT_FALSE(Settings::hasKey("MusicVolume"));
    EXPECT_TRUE(log.contains("is not a volume"));
}

}  // namespace
