/*
 * Asks the shared sound player for its click effect and stays silent while Instance is null.
 */
#include "screens/ClickSound.h"

#include "services/SoundPlayer.h"

void playClickSound() {
    if (SoundPlayer::Instance) SoundPlayer::Instance->PlayClick();
}
