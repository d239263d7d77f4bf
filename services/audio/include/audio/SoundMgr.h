#pragma once
// The sound manager's volume store: the music volume factor, persisted under "BGMVolume"
// (1 when never set).
class SoundMgr {
  public:
    static float BGMVolume();
    static void SetBgmVolume(float value);
};
