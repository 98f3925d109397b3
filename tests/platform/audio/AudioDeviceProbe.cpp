// audio_device_probe which        prints the backend Audio::start() chose
// audio_device_probe play VOLUME  plays 0.25 s of a constant stereo 0.8 clip at VOLUME through the chosen
//                                 backend and waits until it has finished
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"

int main(int argc, char** argv) {
    using namespace bs;
    const std::string mode = argc > 1 ? argv[1] : "which";
    Audio::start();
    std::printf("backend=%s\n", Audio::backend().name());
    if (mode == "play" && argc > 2) {
        AudioBackend& b = Audio::backend();
        const int rate = 22050;
        auto clip = AudioClip::fromSamples("probe", std::vector<float>(rate / 4 * 2, 0.8f), 2, rate);
        const AudioSourceId id = b.createSource();
        b.setClip(id, clip);
        b.setVolume(id, std::strtof(argv[2], nullptr));
        b.play(id);
        // The device mixes in real time; the bound only keeps a broken device from hanging the test.
        for (int i = 0; i < 2000 && b.isPlaying(id); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const bool finished = !b.isPlaying(id);
        b.destroySource(id);
        Audio::shutdown();
        std::printf("finished=%d\n", finished ? 1 : 0);
        return finished ? 0 : 3;
    }
    Audio::shutdown();
    return 0;
}
