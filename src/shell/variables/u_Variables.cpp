/*
 * Defines the shared globals with the values they hold before start-up fills them in. The pointers
 * start as null, and the code that creates an object replaces them.
 */
#include "shell/variables/u_Variables.h"

TVariables *Variables = nullptr;
uint8_t GameState = GameStateStartup;
TMouseState Mouse;
uint32_t FrameTick = 0;
std::string GameTitle;
// HandleFrame ends the program when this is 1.
uint8_t ShutdownPending = 0;
bool CloseRequested = false;
uint16_t DesktopWidth = 0, DesktopHeight = 0;
TDisplaySetup DisplaySetup;
float ScaleX = 1, ScaleY = 1, TextScaleX = 1, TextScaleY = 1;
bool SoundDevicePresent = false;
// A placeholder until EnumerateDisplayModes stores the real depth.
uint16_t DesktopBitDepth = 32;
uint16_t MaxTextureWidth = 0;
TAntiAliasingInfo AntiAliasing;
// Allocated by EnumerateDisplayModes and deleted by ShutdownGame, so it is null before and after.
TStringList *DisplayModes = nullptr;
uint16_t DisplayModeIndex = 0;
std::string ChosenModeCode;
uint8_t Language = 0, ObjectDetail = 0, TextureQuality = 0, MusicChoice = 1, MusicTrack = 0, MusicVolume = 29,
        FontIndex = 0, MachineIndex = 0;
bool SoundOn = true;
int8_t Gamma = 0;
bool AspectCorrection = false;
uint8_t MenuPage = 0, PreviousMenuPage = 0;
uint8_t HoveredLine = 0;
uint8_t ClickedLineFont = 0;
uint32_t ExitPictureCount = 0;
uint32_t ExitPictureDue = 0;
TStringList *MachineList = nullptr;
bool ShowFps = false;
uint32_t LastMachineSound = 0;
std::string CommandLineParameter;
uint8_t LanguageCount = 1, TracksPerLanguage = 0, DetailLevelCount = 0, TextureLevelCount = 0;
bool ShowHints = true, BackgroundTransitions = true;
bool KeyPressEdge[256] = {};
