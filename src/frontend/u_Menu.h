// The menus: settings, the frame drivers of the start-up, the menus and the
// exit pictures, and the music playlist. One instance `Menu`.
#pragma once
#include <cstdint>
#include <string>
#include "frontend/u_MenuFont.h"
#include "frontend/u_MenuLines.h"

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

  // Bitmap font (u_MenuFont). LoadFont loads font Index of FONTS.TXT
  // (clamped to FontCount) and sets FontIndex; false when the name is
  // empty, the sheet is missing or the font is invalid (the font in use then
  // stays whole).
  bool LoadFont(uint8_t Index);
  // Glyph 0..57 of a character, GlyphNone when the font does not have it.
  static uint8_t GlyphIndex(char Ch);
  // Width of Text in screen pixels in variant Variant at TextScaleX.
  static int32_t TextWidth(const std::string &Text, uint8_t Variant);

  // Menu lines and layout strings (u_MenuLines).
  void ClearLines();
  void ResetHint();
  bool PlaceLines(const std::string &Layout);
  bool SetLineRows(const std::string &Layout);
  bool SetLineBehavior(const std::string &Layout);
  bool SetWrapLines(const std::string &Layout);
  bool PlaceHintLines(const std::string &Layout);
};

extern TMenu *Menu;
