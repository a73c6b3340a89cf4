// The menus: settings, the frame drivers of the start-up, the menus and the
// exit pictures, and the music playlist. One instance `Menu`.
#pragma once
#include <cstdint>
#include <string>
#include "frontend/kit/u_MenuFont.h"
#include "frontend/kit/u_MenuLines.h"

class TMenu {
public:
  // Settings and display mode. The settings file FIRSTINT.CFG holds 14
  // lines; DEFRESO.TXT the design size. Missing lines and words where a
  // number belongs give the defaults, numbers outside a value's range are
  // clamped into it.
  // Before the engine exists: display mode (from DisplayModes), language
  // (the command line "-E" or "-G" wins), anti-aliasing level and design
  // size. Halts when DisplayModes offers no mode.
  void LoadStartupSettings();
  // During the loading: details, music, sound, font, brightness, machine
  // and aspect correction.
  void LoadSettings();
  // Writes the settings file, only once the loading has finished.
  void SaveSettings();
  void Shutdown();
  // Applies a DisplayModeCode (more characters after the ten are ignored)
  // and the anti-aliasing choice to the running device; Initial resets the
  // device in its current mode.
  void ApplyDisplayMode(const std::string &Code, bool Initial);
  // Start-up picture and stepped loading (frontend). FrameStartup is the
  // frame of GameStateStartup and GameStateLoading: the first frame loads
  // the start-up picture, every later one moves the progress cover and runs
  // at most one loading step, the 101st hands over to the menus.
  void FrameStartup();
  // Step 10: the machine list and the counts of the list files.
  void LoadLists();
  // Step 20: the random seed, sound switch, line styles, shadows and hints.
  void SetVisualDefaults();
  // Step 50: the menu sounds and, with StartMusic, the click sound and the
  // music.
  void LoadSounds(bool StartMusic);
  // (end of the stepped loading)

  // Menu frame driver, menu keys and exit pictures (frontend; DrawFps is the
  // toolkit's).
  void FrameMenu();
  void FrameExitPictures();
  // The "FPS: " line, red on a dark red shadow; counts this frame once.
  void DrawFps();
  // Polls the input and records the press edges of Escape and Space.
  void ReadMenuKeys();
  // Shift+I (the FPS line) and Escape in the menus.
  void HandleMenuKeys();
  // A click or a held Escape or Space ends the current exit picture early.
  void WatchSkipInput();
  // (end of the menu frame driver)

  // Music playlist (frontend) and cursor loading.
  // Every frame: a track that has ended is restarted or replaced.
  void KeepMusicPlaying();
  // Loads and starts a track into music slot 1: Choice 1 a random one of
  // the language's tracks whose files exist, c >= 2 track c - 1. A track
  // that is missing or does not start turns the music off at once.
  void PlayMusic(uint8_t Choice);
  // Step 30: the cursor picture and CURSOR.TXT (hot spot and colour).
  void LoadCursor();
  // (end of the playlist)

  // Line animation, hover and clicks (toolkit).
  void UpdateHover();
  void HandleClicks();
  // The colour of line Line (1..25) from its style and level, 0x00RRGGBB.
  uint32_t LineColor(uint8_t Line);
  // (end of line animation)

  // Line and hint drawing (toolkit), inside the caller's sprite batch.
  void DrawLines();
  void DrawHint();
  // (end of line drawing)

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

// The FPS line shows from Shift+I until Shift is released (ShowFps), in
// the menus and in the game.
void UpdateFpsSwitch();

// The stepped loading's step counter (0 before the first frame, 101 after
// the loading); the settings are saved only when it is above 99.
extern uint8_t LoadingStep;
// SPLASH.TXT: seconds of each exit picture and of the last one.
extern uint8_t ExitPictureSeconds, LastExitPictureSeconds;
