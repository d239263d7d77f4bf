#pragma once
// The sound manager: the music volume factor, persisted under "BGMVolume" (1 when never set),
// and the front through which every effect is played.
#include <string>

class SoundMgr {
  public:
    // Routes the UI's sounds (button clicks, open sounds) to PlaySound.
    static void Initialize();
    // Plays the effect of that id; for now it only logs it ("PlaySound " + id). An empty id
    // plays nothing.
    static void PlaySound(const std::string& id);

    static float BGMVolume();
    static void SetBgmVolume(float value);
};
