#pragma once

#include "platform/core/Component.h"

// Asks the file-backed preferences store to write itself to disk when the app quits, gains or loses
// focus, or is paused or resumed. One live listener survives scene loads; a second copy removes itself.
class PrefsFileQuitListener : public bs::Component {
public:
    static bs::Ref<PrefsFileQuitListener> Instance;

    void awake() override;
    void onDestroy() override;
    void onApplicationQuit() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;

private:
    void saveNow();
};
