// The value texts behind the option lines, the language page's lines and
// the info pages read from INFOS\.
//
// An info file is a scrambled text list: lines 0 to 2 are three colours
// (signed decimal, the low 24 bits are the RGB colour), then the text lines,
// 8 per screen page. A text line begins with its alignment character, a
// control digit (5: kind 5; 1, 2, 3: the colour of file line 0, 1, 2) and one
// ignored character; the text starts at the fourth character.
#include "engine/u_Encrypt.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_MenuText.h"
#include "game/u_Machine.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MainGame.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"
#include <string>

namespace {

const char *const LanguageListName = "LANGS.TXT";

// Line Index of a list whose blocks of Count lines follow the languages.
std::string BlockLine(const char *ListName, uint8_t Count, uint8_t Entry) {
  if (Entry >= Count) return "";
  TStringList List;
  ReadMenuList(ListName, List);
  return ListLine(List, int64_t(Language) * Count + Entry);
}

std::string ScreenText() {
  const std::string Code = ChosenDisplayMode();
  if (Code.size() < 10) return "";
  std::string S = IsWindowModeCode(Code) ? "WINDOW " : Code.substr(0, 2) + " BIT ";
  S += Code[2] == '0' ? Code.substr(3, 3) : Code.substr(2, 4);
  S += " X ";
  S += Code[6] == '0' ? Code.substr(7, 3) : Code.substr(6, 4);
  return S;
}

std::string AntiAliasingText() {
  const bool *T = AntiAliasingTable();
  uint8_t &C = AntiAliasing.Choice;
  if (C > 16) C = 16;
  if (T[1]) {
    while (!T[C] && C > 0)
      --C;
    if (C == 1) C = 0;
  } else {
    C = 0;
  }
  if (C == 0) return LanguageText("OFF", "AUS");
  return std::to_string(C) + LanguageText("-FOLD", "-FACH");
}

std::string MusicText() {
  if (MusicChoice == 0) return LanguageText("OFF", "AUS");
  if (MusicChoice >= 100) return "";
  if (MusicChoice == 1) MusicChoice = 2;
  return BlockLine("MUSIC.TXT", TracksPerLanguage, uint8_t(MusicChoice - 2));
}

// A whole signed 32-bit decimal number.
bool ParseColor(const std::string &S, int32_t &Color) {
  int64_t V = 0;
  if (ParseIntegerText(S, V) != TNumberResult::Ok || V < INT32_MIN || V > INT32_MAX) return false;
  Color = int32_t(uint32_t(V) & 0x00FFFFFFu);
  return true;
}

void DisableLine(int Line) {
  MenuLines[Line].Kind = 2;
  MenuLines[Line].Style = 2;
}

} // namespace

std::string InfoPageFileName() {
  const char *Stem = InfoPageId == PageProgramInfo ? "PROGRAM"
                     : InfoPageId == PageManual    ? "MANUAL"
                     : InfoPageId == PageCredits   ? "CREDITS"
                                                   : nullptr;
  if (!Stem) return "";
  const std::string WithLanguage = std::string("INFOS\\") + Stem + std::to_string(Language) + ".TXT";
  if (platform::FileExists(WithLanguage)) return WithLanguage;
  const std::string Plain = std::string("INFOS\\") + Stem + ".TXT";
  if (platform::FileExists(Plain)) return Plain;
  return "";
}

void TMenuText::GetValueText(uint8_t Id, std::string &S) {
  S.clear();
  switch (Id) {
  case ValueScreen:
    S = ScreenText();
    break;
  case ValueDetails:
    S = BlockLine("MESHES.TXT", DetailLevelCount, ObjectDetail);
    break;
  case ValueTextures:
    S = BlockLine("TEXTURES.TXT", TextureLevelCount, TextureQuality);
    break;
  case ValueSound:
    S = SoundOn && SoundDevicePresent ? LanguageText("ON", "AN") : LanguageText("OFF", "AUS");
    break;
  case ValueMusic:
    S = MusicText();
    break;
  case ValueAntiAliasing:
    S = AntiAliasingText();
    break;
  case ValueFont: {
    TStringList List;
    ReadMenuList("FONTS.TXT", List);
    S = ListLine(List, FontIndex);
    break;
  }
  case ValueLanguage: {
    TStringList List;
    ReadMenuList(LanguageListName, List);
    S = ListLine(List, Language);
    break;
  }
  case ValueLanguageLines:
    WriteLanguageLines();
    break;
  case ValueInfoPage:
    WriteInfoPage();
    break;
  case ValueMachineName:
    // A machine index outside the list names no machine.
    if (MachineList && MachineIndex < MachineList->size()) LoadMachineDefinition(S);
    break;
  case ValueHiscore: {
    std::string Text;
    MainGame->HiscoreFile(true, Text);
    S = LanguageText("HISCORE: ", "HISCORE: ") + Text;
    break;
  }
  default:
    break;
  }
}

void TMenuText::WriteLanguageLines() {
  TStringList List;
  ReadMenuList(LanguageListName, List);
  // Lines 1 to 8 choose a language; line 10 is the page heading.
  const size_t Count = List.size() < MaxLanguages ? List.size() : MaxLanguages;
  for (size_t k = 0; k < Count; ++k) {
    const std::string N = std::to_string(k + 1);
    MenuLines[k + 1].Text = List[k];
    Menu->PlaceLines(N + "-11,");
    Menu->SetLineRows(N + std::to_string(200 + 40 * k) + ",");
    Menu->SetLineBehavior("0" + N + "1-A0101,");
  }
}

void TMenuText::WriteInfoPage() {
  const std::string Name = InfoPageFileName();
  TStringList File;
  if (Name.empty() || !ReadMenuList(Name, File)) {
    MenuLines[8].Text = LanguageText("FILE NOT FOUND...", "FILE NICHT GEFUNDEN...");
    Menu->PlaceLines("8-10,");
    Menu->SetLineRows("8260,");
    Menu->SetLineBehavior("084-A0000,");
    DisableLine(3);
    DisableLine(4);
    return;
  }
  const int64_t n = InfoPageNumber < 0 ? 0 : InfoPageNumber;
  for (int k = 0; k < 8; ++k) {
    const int64_t j = 3 + 8 * n + k;
    if (j >= int64_t(File.size())) continue;
    // A line shorter than its three control characters counts as "-".
    const std::string &Source = File[size_t(j)];
    const bool Short = Source.size() < 3;
    char Align = Short ? '-' : Source[0];
    // A comma would end the layout item early.
    if (Align == ',') Align = '-';
    const char Control = Short ? '-' : Source[1];
    const int Line = k + 5;
    const std::string N = std::to_string(Line);
    MenuLines[Line].Text = Short ? "" : Source.substr(3);
    Menu->PlaceLines(N + Align + "10,");
    Menu->SetLineRows(N + std::to_string(140 + 40 * k) + ",");
    // The line number in two digits ("05", "10"): a leading zero before a
    // two-digit number would make three.
    Menu->SetLineBehavior((Line < 10 ? "0" + N : N) + (Control == '5' ? "5" : "4") + "-A0000,");
    if (Control >= '1' && Control <= '3') {
      int32_t Color;
      if (ParseColor(ListLine(File, Control - '1'), Color)) MenuLines[Line].Color = Color;
    }
  }
  if (InfoPageId == PageProgramInfo) {
    MenuLines[8].Text = LanguageText("VERSION 2.20", "VERSION 2.20");
    Menu->PlaceLines("8-10,");
  }
  const bool First = n == 0;
  const bool Last = 3 + 8 * (n + 1) >= int64_t(File.size());
  if (First) DisableLine(3);
  if (Last) DisableLine(4);
  if (First && Last) MenuLines[3].Length = MenuLines[4].Length = 0;
}
