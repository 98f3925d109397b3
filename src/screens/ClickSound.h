#pragma once

// The click effect every button action plays, when a sound player exists.
void playClickSound();
