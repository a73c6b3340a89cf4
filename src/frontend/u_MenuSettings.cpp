/*
 * Carries the player's choices between a scrambled text list and the running menu, and switches
 * the display mode. The list is read twice: LoadStartupSettings takes display mode, language and
 * anti-aliasing level, and LoadSettings takes the rest at loading step 40. A value is known only
 * by its line position, so both readers and SaveSettings must agree on the order. ApplyDisplayMode
 * works on the existing engine and, after a change of mode, renews the scale factors.
 */
#include "frontend/kit/u_Menu.h"
#include <cstdio>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_camera.h"
#include "engine/u_helperfunctions.h"
#include "frontend/u_Startup.h"
#include "frontend/u_MenuText.h"
#include "engine/u_error.h"
#include "game/u_MachineDefinition.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "shell/core/u_CheckSystem.h"
#include "shell/core/u_Halt.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

uint8_t LoadingStep = 0;

namespace {
const char *const SettingsFileName = "FIRSTINT.CFG";
const char *const DesignSizeFileName = "DEFRESO.TXT";

// Line Index as a whole number in Min..Max (clamped); Default for a missing
// line or one that is not a number.
int64_t LineNumber(const TStringList &List, size_t Index, int64_t Default, int64_t Min, int64_t Max) {
  if (Index >= List.size()) return Default;
  int64_t V = 0;
  // Only NotANumber gives Default here; a value out of range is clamped, so 300 with a maximum of
  // 255 becomes 255.
  if (ParseIntegerText(List[Index], V) == TNumberResult::NotANumber) return Default;
  return V < Min ? Min : V > Max ? Max : V;
}

// The ten characters of a DisplayModeCode: depth (or 99), width, height.
bool ParseModeCode(const std::string &Code, int64_t &Depth, int64_t &Width, int64_t &Height) {
  // "1608000600" splits into 16, 0800 and 0600. Characters after the tenth are ignored, and on
  // false the three outputs keep their values.
  if (Code.size() < 10) return false;
  for (size_t i = 0; i < 10; ++i)
    if (Code[i] < '0' || Code[i] > '9') return false;
  ParseIntegerText(Code.substr(0, 2), Depth);
  ParseIntegerText(Code.substr(2, 4), Width);
  ParseIntegerText(Code.substr(6, 4), Height);
  return true;
}


void SetDesktopProjection() {
  // The height is the divisor of the aspect ratio, so 0 must leave the projection as it is.
  if (!Camera || DesktopHeight == 0) return;
  Camera->SetProjection(Camera->Fov, float(DesktopWidth) / float(DesktopHeight), 30.0f, 1700.0f);
}
} // namespace

void TMenu::LoadStartupSettings() {
  std::string Code = "1608000600";
  Language = 0;
  TStringList List;
  if (ReadMenuList(SettingsFileName, List)) {
    if (!List.empty()) Code = List[0];
    Language = uint8_t(LineNumber(List, 1, 0, 0, 255));
    // Only types 0..16 exist.
    AntiAliasing.Level = uint8_t(LineNumber(List, 13, 0, 0, 16));
  }
  // The command line wins over the saved language. The whole parameter must be -E or -G, in either
  // case; other text leaves Language alone.
  if (!CommandLineParameter.empty()) {
    std::string P = UpperAscii(CommandLineParameter);
    if (P == "-E") Language = 0;
    else if (P == "-G") Language = 1;
  }

  const TStringList Empty;
  const TStringList &Modes = DisplayModes ? *DisplayModes : Empty;
  int64_t Found = -1;
  // Only the first ten characters of an entry are compared, and without a break the last of
  // several equal entries wins.
  for (size_t i = 0; i < Modes.size(); ++i)
    if (Code.size() == 10 && Modes[i].compare(0, 10, Code) == 0) Found = int64_t(i);
  if (Found < 0) {
    // The saved mode is not offered here: the first full-screen mode, else
    // the first window mode.
    for (size_t i = 0; i < Modes.size() && Found < 0; ++i)
      if (!IsWindowModeCode(Modes[i])) Found = int64_t(i);
    for (size_t i = 0; i < Modes.size() && Found < 0; ++i)
      if (IsWindowModeCode(Modes[i])) Found = int64_t(i);
    if (Found < 0) {
      MessageBoxA(nullptr,
                  "No valid screen-resolution     \r\nwas found. Are you sure\r\nthat you have a graphic-\r\n"
                  "card installed ?????\r\n\r\nProgram terminates...",
                  "Error", MB_OK | MB_ICONERROR);
      // Found is still -1 here, so the indexing below relies on Halt not returning.
      Halt(1);
    }
    Code = Modes[size_t(Found)];
  }
  DisplayModeIndex = uint16_t(Found);

  int64_t Depth = 16, W = 640, H = 480;
  if (ParseModeCode(Code, Depth, W, H)) {
    if (IsWindowModeCode(Code)) {
      DisplaySetup.FullScreen = false;
      DisplaySetup.BitDepth = uint8_t(DesktopBitDepth);
    } else {
      DisplaySetup.FullScreen = true;
      DisplaySetup.BitDepth = uint8_t(Depth);
    }
    DisplaySetup.Width = uint16_t(W);
    DisplaySetup.Height = uint16_t(H);
  }

  // A design size of 0 would leave nothing to scale by.
  DisplaySetup.DesignWidth = 800;
  DisplaySetup.DesignHeight = 600;
  if (ReadMenuList(DesignSizeFileName, List)) {
    DisplaySetup.DesignWidth = uint16_t(LineNumber(List, 0, 0, 0, 65535));
    DisplaySetup.DesignHeight = uint16_t(LineNumber(List, 1, 0, 0, 65535));
    if (DisplaySetup.DesignWidth == 0) DisplaySetup.DesignWidth = 800;
    if (DisplaySetup.DesignHeight == 0) DisplaySetup.DesignHeight = 600;
  }
}

void TMenu::LoadSettings() {
  TStringList List;
  // Without the file only the music values are set: choice 1 picks a random track, and PlayMusic
  // turns volume 29 into 29 * 2 + 2 = 60.
  if (!ReadMenuList(SettingsFileName, List)) {
    MusicVolume = 29;
    MusicChoice = 1;
    MusicTrack = 0;
    return;
  }
  ObjectDetail = uint8_t(LineNumber(List, 2, 0, 0, 255));
  TextureQuality = uint8_t(LineNumber(List, 3, 0, 0, 255));
  MusicChoice = uint8_t(LineNumber(List, 4, 0, 0, 255));
  // The saved track at index 5 is not used: LoadSounds starts music only while MusicTrack is 0.
  MusicTrack = 0;
  MusicVolume = uint8_t(LineNumber(List, 6, 0, 0, 255));
  if (!SoundDevicePresent) MusicChoice = 0;
  SoundOn = List.size() > 7 && List[7] == "1" && SoundDevicePresent;
  (void)LineNumber(List, 8, 0, 0, 255);
  for (int s = 1; s <= 3; ++s) TextShadows[s].Enabled = false;
  FontIndex = uint8_t(LineNumber(List, 9, 0, 0, 255));
  Gamma = int8_t(LineNumber(List, 10, 0, -128, 127));
  if (Engine) {
    Engine->FadeLevel = int32_t(Gamma) * 18;
    Engine->SetFadeLevel(Engine->FadeLevel);
  }
  MachineIndex = uint8_t(LineNumber(List, 11, 0, 0, 255));
  // A missing line keeps the current value. SaveSettings writes -1 for true, which reads as
  // non-zero; the word TRUE in any case is accepted too.
  if (List.size() > 12) {
    std::string S = UpperAscii(List[12]);
    int64_t V = 0;
    if (ParseIntegerText(S, V) != TNumberResult::NotANumber) AspectCorrection = V != 0;
    else AspectCorrection = S == "TRUE";
  }
  if (AspectCorrection && Engine && Engine->Fullscreen) SetDesktopProjection();
}

void TMenu::SaveSettings() {
  // A save before step 100 could replace the stored choices with start values, since LoadSettings
  // itself runs only at step 40.
  if (LoadingStep <= 99) return;
  // The file is replaced atomically, so the old one stays until the new one
  // is complete.
  std::string Mode;
  if (!ChosenModeCode.empty()) {
    Mode = ChosenModeCode.substr(0, 10);
  } else if (Engine) {
    Mode = MakeDisplayModeCode(Engine->Fullscreen ? uint32_t(Engine->Bpp) : 99u, Engine->Width, Engine->Height);
  } else {
    Mode = MakeDisplayModeCode(DisplaySetup.FullScreen ? DisplaySetup.BitDepth : 99u, DisplaySetup.Width,
                               DisplaySetup.Height);
  }
  // The position of a line is its meaning: index 5 is written but not used on loading, and index 8
  // is a fixed 0 that keeps the font at index 9. New values belong at the end.
  TStringList L;
  L.push_back(Mode);
  L.push_back(std::to_string(Language));
  L.push_back(std::to_string(ObjectDetail));
  L.push_back(std::to_string(TextureQuality));
  L.push_back(std::to_string(MusicChoice));
  L.push_back(std::to_string(MusicTrack));
  L.push_back(std::to_string(MusicVolume));
  L.push_back(SoundOn ? "1" : "0");
  L.push_back("0");
  L.push_back(std::to_string(FontIndex));
  L.push_back(std::to_string(int(Gamma)));
  L.push_back(std::to_string(MachineIndex));
  L.push_back(AspectCorrection ? "-1" : "0");
  L.push_back(std::to_string(AntiAliasing.Level));
  TEncrypt E;
  E.SaveStringList(SettingsFileName, 0, L, ScrambleBaseSeed, true);
}

void TMenu::Shutdown() { SaveSettings(); }

void TMenu::ApplyDisplayMode(const std::string &Code, bool Initial) {
  if (!Engine) return;
  TGraphicSystem &GS = Engine->GraphicSystem;
  TD3DDeviceInfo *Dev = nullptr;
  if (GS.CurrentAdapter < GS.AdapterCount) {
    TD3DAdapterInfo &A = GS.Adapters[GS.CurrentAdapter];
    if (A.CurrentDevice < A.DeviceCount) Dev = &A.Devices[A.CurrentDevice];
  }
  bool LevelChanged = false;
  // A new level needs a device change even when the mode is the same; LevelChanged keeps the early
  // return below from skipping it.
  if (!Initial && AntiAliasing.Choice != AntiAliasing.Level) {
    AntiAliasing.Level = AntiAliasing.Choice;
    LevelChanged = true;
  }
  if ((Initial || LevelChanged) && Dev) {
    // Level 1 becomes 0, because in Direct3D 9 type 1 is the non-maskable kind and not a sample
    // count.
    uint8_t L = AntiAliasing.Level > 16 ? 16 : AntiAliasing.Level;
    Dev->MultiSampleType = D3DMULTISAMPLE_TYPE(L >= 2 ? L : 0);
  }

  // At start Code is ignored and the engine's own size is applied again. ScaleX and ScaleY are not
  // set here; FrameStartup computes them on its first call.
  if (Initial) {
    Engine->ChangeDisplayMode(Engine->Width, Engine->Height, Engine->Fullscreen ? Engine->Bpp : DesktopBitDepth,
                              Engine->Fullscreen);
    AspectCorrection = CheckSystem->AdjustCameraAspect();
    return;
  }

  int64_t Depth = 0, W = 0, H = 0;
  // A code that is not a mode code changes nothing.
  if (!ParseModeCode(Code, Depth, W, H)) return;
  bool Window = IsWindowModeCode(Code);
  if (!LevelChanged && uint32_t(W) == Engine->Width && uint32_t(H) == Engine->Height &&
      Window == !Engine->Fullscreen && (Window || Depth == Engine->Bpp))
    return;

  // MusicTrack stays set, so KeepMusicPlaying can start the music again after the change.
  if (MusicEngine) {
    MusicEngine->StopOgg(1);
    for (uint32_t i = 1; i <= LastMachineSound + 8; ++i) MusicEngine->StopSound(int32_t(i));
  }

  // A mode larger than the desktop is placed at the corner; in full screen
  // the position has no effect.
  int64_t Left = (int64_t(DesktopWidth) - W) / 2, Top = (int64_t(DesktopHeight) - H) / 2;
  // 800 by 600 on a 1920 by 1080 desktop gives 560 and 240. The signed sum lets a larger mode come
  // out negative and be caught as 0.
  Engine->Left = uint32_t(Left > 0 ? Left : 0);
  Engine->Top = uint32_t(Top > 0 ? Top : 0);

  if (Window)
    Engine->ChangeDisplayMode(uint32_t(W), uint32_t(H), DesktopBitDepth, false);
  else
    Engine->ChangeDisplayMode(uint32_t(W), uint32_t(H), int32_t(Depth), true);

  uint16_t DW = DisplaySetup.DesignWidth ? DisplaySetup.DesignWidth : 800;
  uint16_t DH = DisplaySetup.DesignHeight ? DisplaySetup.DesignHeight : 600;
  // The engine's size is read after the change. 1024 over a design width of 800 gives ScaleX 1.28,
  // and a FontSizePercent of 50 then gives TextScaleX 0.64.
  ScaleX = float(Engine->Width) / float(DW);
  ScaleY = float(Engine->Height) / float(DH);
  TextScaleX = float(double(FontSizePercent) * ScaleX / 100.0);
  TextScaleY = float(double(FontSizePercent) * ScaleY / 100.0);
  AspectCorrection = CheckSystem->AdjustCameraAspect();
}
