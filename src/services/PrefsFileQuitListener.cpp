/*
 * Passes the quit, focus and pause callbacks to one save, whatever their flag says.
 */
#include "services/PrefsFileQuitListener.h"

#include "platform/core/Singleton.h"
#include "platform/storage/PreferencesFile.h"

bs::Ref<PrefsFileQuitListener> PrefsFileQuitListener::Instance;

void PrefsFileQuitListener::awake() { bs::claimPersistentInstance(Instance, *this); }

void PrefsFileQuitListener::onDestroy() { bs::releaseInstance(Instance, *this); }

void PrefsFileQuitListener::onApplicationQuit() { saveNow(); }
void PrefsFileQuitListener::onApplicationFocus(bool) { saveNow(); }
void PrefsFileQuitListener::onApplicationPause(bool) { saveNow(); }

void PrefsFileQuitListener::saveNow() {
    // Only the copy held in Instance writes, so a callback reaching a duplicate does not save
    // again.
    if (Instance.get() == this) bs::PreferencesFile::instance().save();
}
