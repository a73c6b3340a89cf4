#include "frontend/u_Menu.h"

TMenu *Menu = nullptr;

// Built with the settings file and display-mode changes.
void TMenu::LoadStartupSettings() {}
void TMenu::LoadSettings() {}
void TMenu::SaveSettings() {}
void TMenu::Shutdown() { SaveSettings(); }
void TMenu::ApplyDisplayMode(const std::string &, bool) {}
// Built with the start-up picture and stepped loading.
void TMenu::FrameStartup() {}
// Built with the menu frame driver.
void TMenu::FrameMenu() {}
// Built with the menu frame driver and exit pictures.
void TMenu::FrameExitPictures() {}
// Built with the music playlist.
void TMenu::KeepMusicPlaying() {}
