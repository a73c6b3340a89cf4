// The program-wide global variables that the shell, the front end and the
// game share. Globals that belong to one subsystem only live in that
// subsystem's modules.
#pragma once
#include <cstdint>
#include <string>
#include "engine/u_typedefs.h"

// The one instance of TVariables is created first and used for nothing
// else.
class TVariables {};
extern TVariables *Variables;

// Top-level state dispatched by the frame.
constexpr uint8_t GameStateStartup = 0;
constexpr uint8_t GameStateLoading = 1;
constexpr uint8_t GameStateMenus = 10;
constexpr uint8_t GameStatePlay = 20;
constexpr uint8_t GameStateLikelihood = 30;
constexpr uint8_t GameStateSimulation = 40;
constexpr uint8_t GameStateExitPictures = 250;
extern uint8_t GameState;

// The mouse as the window messages report it. A click is an event flag:
// set on the press, cleared only by the code that acts on it.
struct TMouseState {
  int32_t X = 0;
  int32_t Y = 0;
  int8_t HotSpotX = 0;
  int8_t HotSpotY = 0;
  bool LeftClick = false;
  bool MiddleClick = false;
  bool RightClick = false;
  uint32_t CursorColor = 0xFFFFFFFFu;
};
extern TMouseState Mouse;

// The system tick at the start of the frame.
extern uint32_t FrameTick;

extern std::string GameTitle;
extern uint8_t ShutdownPending;
extern bool CloseRequested;
extern uint16_t DesktopWidth, DesktopHeight;

struct TDisplaySetup {
  uint16_t DesignWidth = 800;
  uint16_t DesignHeight = 600;
  uint16_t Width = 640;
  uint16_t Height = 480;
  uint8_t BitDepth = 16;
  bool FullScreen = true;
};
extern TDisplaySetup DisplaySetup;
extern float ScaleX, ScaleY, TextScaleX, TextScaleY;

// System checks.
extern bool SoundDevicePresent;
extern uint16_t DesktopBitDepth;
extern uint16_t MaxTextureWidth;
struct TAntiAliasingInfo {
  bool FullScreen[17] = {};
  bool Windowed[17] = {};
  uint8_t Level = 0;
  uint8_t Choice = 0;
};
extern TAntiAliasingInfo AntiAliasing;
extern TStringList *DisplayModes;
extern uint16_t DisplayModeIndex;
extern std::string ChosenModeCode;

// Settings.
extern uint8_t Language, ObjectDetail, TextureQuality, MusicChoice, MusicTrack, MusicVolume, FontIndex,
    MachineIndex;
extern bool SoundOn;
extern int8_t Gamma;
extern bool AspectCorrection;

// Menus.
extern uint8_t MenuPage, PreviousMenuPage;
extern uint8_t HoveredLine;
extern uint8_t ClickedLineFont;
extern uint32_t ExitPictureCount;
extern uint32_t ExitPictureDue;
extern TStringList *MachineList;

// Game screens: the hint box and the frame-rate line, and the page ids the
// game and the shell switch to.
extern bool ShowHints;
extern bool ShowFps;
// Page ids of MenuPage.
constexpr uint8_t PageMain = 1;
constexpr uint8_t PageSetup = 2;
constexpr uint8_t PageInfos = 3;
constexpr uint8_t PageGraphics = 6;
constexpr uint8_t PageSound = 7;
constexpr uint8_t PageSystem = 8;
constexpr uint8_t PageProgramInfo = 10;
constexpr uint8_t PageManual = 11;
constexpr uint8_t PageCredits = 12;
constexpr uint8_t PageMachine = 49;
constexpr uint8_t PagePlay = 50;
constexpr uint8_t PageLikelihoodSetup = 51;
constexpr uint8_t PageLikelihoodRun = 52;
constexpr uint8_t PageSimulation = 55;
constexpr uint8_t PageLanguage = 98;
constexpr uint8_t PageQuit = 99;
// (end of game screens)

// The number of machine sounds loaded (slots 8 onward).
extern uint32_t LastMachineSound;

// The command line (the first parameter selects the language).
extern std::string CommandLineParameter;

// Menu lists and switches: the counts of the list files LANGS.TXT (at most
// 8 languages are offered), MUSIC.TXT, MESHES.TXT and TEXTURES.TXT, written
// by the loading and read by the pages; the hint box switch (not saved);
// page transitions on clicks; the press edges of the menu keys by
// DirectInput key code (1 Escape, 57 Space).
extern uint8_t LanguageCount, TracksPerLanguage, DetailLevelCount, TextureLevelCount;
extern bool ShowHints, BackgroundTransitions;
extern bool KeyPressEdge[256];
// (end of the menu lists)
