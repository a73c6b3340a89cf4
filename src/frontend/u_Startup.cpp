// Start-up picture and stepped loading: TMenu::FrameStartup, LoadLists,
// SetVisualDefaults and LoadSounds.
#include "frontend/u_Startup.h"
#include "frontend/u_MenuText.h"
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_random.h"
#include "engine/u_surface.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuFont.h"
#include "frontend/kit/u_MenuPages.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "shell/core/u_Halt.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace startup {


// A value out of range gives Default and is not clamped as in LineNumber: a cursor hot spot of 200
// with the range -128..127 becomes 0.
int64_t ListNumber(const TStringList &List, size_t Index, int64_t Default, int64_t Min, int64_t Max) {
  if (Index >= List.size()) return Default;
  int64_t V = 0;
  if (ParseIntegerText(List[Index], V) != TNumberResult::Ok) return Default;
  return V < Min || V > Max ? Default : V;
}

// One empty last line is not counted, and an incomplete block is dropped: 13 lines with an empty
// last one and 2 blocks give 12 / 2 = 6. Blocks 0 counts as 1 to avoid a division by zero.
uint8_t CountLines(const TStringList &List, uint8_t Blocks) {
  size_t N = List.size();
  if (N > 0 && List.back().empty()) --N;
  return ClampByte(int64_t(N / (Blocks ? Blocks : 1)));
}

void LoadMenuFont() {
  if (Menu->LoadFont(FontIndex)) return;
  // Copied before the second LoadFont, which may write FontFault anew. Index 0 means font 0 itself
  // failed, so there is nothing left to try.
  const TFontFault Failed = FontFault;
  const std::string File = PrintableText(Failed.File);
  if (Failed.Index != 0) {
    std::fprintf(stderr, "The font %u (%s) could not be loaded; trying font 0.\n", unsigned(Failed.Index),
                 File.c_str());
    if (Menu->LoadFont(0)) return;
    std::fprintf(stderr, "The font 0 (%s) could not be loaded either.\n",
                 PrintableText(FontFault.File).c_str());
  } else {
    std::fprintf(stderr, "The font 0 (%s) could not be loaded.\n", File.c_str());
  }
  EndWithMessage("The menu font could not be loaded.\r\n\r\nProgram terminates...");
}

// Callers rely on this not returning; LoadLists, for one, has no other exit for an empty machine
// list.
void EndWithMessage(const std::string &Text) {
  MessageBoxA(nullptr, Text.c_str(), "Error", MB_OK | MB_ICONERROR);
  if (Engine) Engine->RequestQuit();
  Halt(1);
}

} // namespace startup

using namespace startup;

namespace {

const uint32_t White = 0xFFFFFFFFu;

int64_t Round(double V) { return int64_t(std::nearbyint(V)); }

// The progress cover over the bar of the start-up picture at step S: its
// left edge moves from 362 to 757 design units.
void DrawCover(uint8_t S) {
  TQVSpriteEngine *Sprites = Engine->SpriteEngine;
  if (!Sprites || !NextBackgroundTexture.Texture) return;
  // The right edge stays at 757 while the width shrinks by 3.95 units a step: at S = 50 the cover
  // is 197.5 wide and starts at 559.5. S must not exceed 100, or the width turns negative.
  const double K = 100 - S;
  const int64_t W = Round(K * 3.95 * ScaleX), H = Round(36.0 * ScaleY);
  const int64_t X = Round((757.0 - K * 3.95) * ScaleX), Y = Round(497.0 * ScaleY);
  Sprites->DrawScaled(ClampWord(X), ClampWord(Y), float(W), float(H), NextBackgroundTexture, false, White);
}

// Step 60: the machine of MachineIndex; a definition that cannot be read
// is reported and the other machines of the list are tried in turn. Ends
// the program when none loads.
void SwitchFirstMachine() {
  const size_t Count = MachineList ? MachineList->size() : 0;
  if (MachineIndex >= Count) MachineIndex = 0;
  const uint8_t First = MachineIndex;
  for (size_t Tried = 0; Tried < Count; ++Tried) {
    // With 3 machines and First = 2 the order is 2, 0, 1. MachineIndex stays at the machine that
    // loaded.
    MachineIndex = uint8_t((First + Tried) % Count);
    try {
      MainGame->SwitchMachine();
      return;
    } catch (const EMachineDefinitionError &Ex) {
      std::fprintf(stderr, "%s\n", Ex.what());
    }
  }
  EndWithMessage(
      "No machine definition in the folder\r\nMACHINES could be read.\r\n\r\nProgram terminates...");
}

// The hand-over to the menus when the loading has ended.
void OpenFirstPage() {
  // Without a settings file no language choice has been stored yet, so with several languages the
  // language page comes first.
  if (platform::FileExists("FIRSTINT.CFG") || LanguageCount == 1) {
    MenuPage = 1;
    Effects->StartTransition(PictureOr("G-1.K7G", FallbackPicture), 3, 500, 6,
                             false);
  } else {
    MenuPage = 98;
    Effects->StartTransition(PictureOr("LANGUAGE.K7G", FallbackPicture),
                             2, 1500, 4, false);
  }
  if (MenuText) MenuText->BuildPage(true);
  // LoadSounds puts sound file n in slot n + 2, so TransitionSound 1 means slot 2, the file
  // S0.K7V.
  if (SoundOn && TransitionKind > 0 && Effects->TransitionSound > 0 && MusicEngine)
    MusicEngine->PlaySound(0x4080, int32_t(Effects->TransitionSound) + 1, nullptr);
  GameState = GameStateMenus;
}

// The order matters: steps 10 and 20 set start values that LoadSettings at 40 may overwrite, the
// sounds at 50 need its MusicChoice, step 60 its MachineIndex and step 98 its FontIndex. Numbers
// without a case only move the bar.
void RunLoadingStep(uint8_t S) {
  switch (S) {
  case 10:
    Menu->LoadLists();
    break;
  case 20:
    Menu->SetVisualDefaults();
    break;
  case 30:
    Menu->LoadCursor();
    break;
  case 35:
    MainGame->InitDefaults();
    break;
  case 40:
    Menu->LoadSettings();
    break;
  case 50:
    Menu->LoadSounds(true);
    break;
  case 60:
    SwitchFirstMachine();
    break;
  case 70:
    MainGame->MachineStateFile(true);
    break;
  case 80: {
    std::string Text;
    MainGame->HiscoreFile(true, Text);
    break;
  }
  case 97:
    // Direct3D then brings normals back to unit length after the transform, so scaled models keep
    // their lighting.
    if (Engine->Device) Engine->Device->SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    break;
  case 98:
    LoadMenuFont();
    break;
  default:
    break;
  }
}

} // namespace

// Each call is one frame. The first loads the pictures and returns with LoadingStep at 1, so the
// calls that draw run from step 2 to 101, and 101 opens the first page.
void TMenu::FrameStartup() {
  if (!Engine) return;
  if (LoadingStep == 0) {
    // The start-up picture, else the fallback picture; without either the
    // screen stays black while the bar is drawn.
    if (!LoadPicture("SPLASH.K7G", BackgroundTexture)) LoadPicture(FallbackPicture, BackgroundTexture);
    LoadPicture("SPLASHB.K7G", NextBackgroundTexture);
    const double DW = DisplaySetup.DesignWidth ? DisplaySetup.DesignWidth : 800;
    const double DH = DisplaySetup.DesignHeight ? DisplaySetup.DesignHeight : 600;
    ScaleX = float(double(Engine->Width) / DW);
    ScaleY = float(double(Engine->Height) / DH);
    GameState = GameStateLoading;
    LoadingStep = 1;
    return;
  }
  ++LoadingStep;
  const uint8_t S = LoadingStep;
  BeginSpriteBatch();
  DrawFullScreen(BackgroundTexture, White);
  if (S > 0 && S < 101) DrawCover(S);
  EndSpriteBatch();
  RunLoadingStep(S);
  if (S > 100) OpenFirstPage();
}

void TMenu::LoadLists() {
  delete MachineList;
  MachineList = new TStringList(platform::FindFiles("Machines\\*.txt"));
  // The settings store a machine by its position, so the order must not depend on how the folder
  // lists its files. Adding or removing a machine file can still shift it.
  std::stable_sort(MachineList->begin(), MachineList->end(),
                   [](const std::string &A, const std::string &B) { return UpperAscii(A) < UpperAscii(B); });
  if (MachineList->empty())
    EndWithMessage("No machine definition was found\r\nin the folder MACHINES.\r\n\r\nProgram terminates...");
  MachineIndex = 0;

  TStringList List;
  // LanguageCount must come first, because it divides the lists below: 12 lines in MUSIC.TXT with
  // 2 languages give 6 tracks. Fonts are not counted per language.
  LanguageCount = ReadMenuList("LANGS.TXT", List) ? CountLines(List) : 1;
  // The lists below hold one block per language.
  if (LanguageCount == 0) LanguageCount = 1;
  TracksPerLanguage = ReadMenuList("MUSIC.TXT", List) ? CountLines(List, LanguageCount) : 0;
  DetailLevelCount = ReadMenuList("MESHES.TXT", List) ? CountLines(List, LanguageCount) : 0;
  TextureLevelCount = ReadMenuList("TEXTURES.TXT", List) ? CountLines(List, LanguageCount) : 0;
  FontCount = ReadMenuList("FONTS.TXT", List) ? CountLines(List) : 1;
  if (FontCount == 0) FontCount = 1;

  if (ReadMenuList("SPLASH.TXT", List)) {
    ExitPictureCount = uint32_t(ListNumber(List, 0, 0, 0, 255));
    ExitPictureSeconds = uint8_t(ListNumber(List, 1, 5, 0, 255));
    LastExitPictureSeconds = uint8_t(ListNumber(List, 2, 5, 0, 255));
  } else {
    ExitPictureCount = 0;
  }
}

void TMenu::SetVisualDefaults() {
  Randomize();
  BackgroundTransitions = true;
  // LoadSettings sets SoundOn again when the settings file can be read; otherwise this value
  // stays.
  SoundOn = SoundDevicePresent;
  ChosenModeCode.clear();
  for (int s = 0; s < 6; ++s)
    LineStyles[s] = DefaultLineStyles[s];
  const int16_t Offsets[4] = {0, 2, 3, 4};
  const uint16_t Divisors[4] = {1, 2, 4, 6};
  for (int s = 1; s <= 3; ++s) {
    TextShadows[s].Enabled = false;
    TextShadows[s].DX = TextShadows[s].DY = Offsets[s];
    TextShadows[s].AlphaDivisor = Divisors[s];
  }
  HintBox.Style = 0;
  HintBox.Color[1] = 0xFF0000;
  HintBox.Color[2] = 0xFFFF00;
  HintBox.Color[3] = 0xFF00FF;
  ShowHints = true;
  ShadowsEnabled = true;
}

void TMenu::LoadSounds(bool StartMusic) {
  if (!SoundDevicePresent || !MusicEngine) return;
  // N is a count, not the highest number, so files must be numbered from 0 without gaps: with S0,
  // S1 and S5 the loop asks for S0, S1 and S2. The limit of 250 makes 251 the last slot.
  const size_t N = platform::FindFiles("SOUNDS\\S*.K7V").size();
  for (size_t Number = 0; Number < N && Number < 250; ++Number) {
    if (Number == 0 && StartMusic) MusicEngine->LoadSoundFile("SOUNDS\\X.K7V", 1, 1, ScrambleBaseSeed, true);
    const int32_t Slot = int32_t(Number) + 2;
    MusicEngine->LoadSoundFile("SOUNDS\\S" + std::to_string(Number) + ".K7V", Slot, 1, ScrambleBaseSeed,
                               true);
    MusicEngine->SetSoundVolume(100, Slot);
  }
  if (MusicTrack == 0 && MusicChoice > 0 && StartMusic) {
    // PlayMusic replaces this value: choice 3 becomes track 2, the file MUSIC\1.OGG, and choice 1
    // a random track.
    MusicTrack = MusicChoice;
    PlayMusic(MusicChoice);
  }
}
