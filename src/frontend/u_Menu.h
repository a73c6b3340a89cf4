// The menus: settings, the frame drivers of the start-up, the menus and the
// exit pictures, and the music playlist. One instance `Menu`.
#pragma once
#include <string>

class TMenu {
public:
  // Settings and display mode.
  void LoadStartupSettings();
  void LoadSettings();
  void SaveSettings();
  void Shutdown();
  void ApplyDisplayMode(const std::string &Code, bool Initial);
  // Frame drivers.
  void FrameStartup();
  void FrameMenu();
  void FrameExitPictures();
  // Music playlist.
  void KeepMusicPlaying();
};

extern TMenu *Menu;
