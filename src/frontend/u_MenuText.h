// The menu pages, their backgrounds, hints and options. One instance
// `MenuText` (no fields), reached from below through TMenuPages.
//
// BuildPage builds page MenuPage: texts in the current Language (0 English,
// 1 German; other languages get no built-in words), layout, option values,
// the game state of the game pages, the background and the hints.
// ApplyOption carries out a click on an option line; GetValueText gives the
// value texts behind the option lines and writes the language lines and the
// info pages (INFOS\PROGRAM, MANUAL, CREDITS + language digit + .TXT).
#pragma once
#include "engine/u_typedefs.h"
#include "frontend/kit/u_MenuPages.h"
#include <cstdint>
#include <string>

// Value-text ids of GetValueText.
constexpr uint8_t ValueScreen = 0;
constexpr uint8_t ValueDetails = 2;
constexpr uint8_t ValueTextures = 3;
constexpr uint8_t ValueSound = 10;
constexpr uint8_t ValueMusic = 11;
constexpr uint8_t ValueAntiAliasing = 15;
constexpr uint8_t ValueFont = 20;
constexpr uint8_t ValueLanguage = 30;
constexpr uint8_t ValueLanguageLines = 98;
constexpr uint8_t ValueInfoPage = 101;
constexpr uint8_t ValueMachineName = 102;
constexpr uint8_t ValueHiscore = 103;

// The most languages the language page offers (its lines 1 to 8).
constexpr uint8_t MaxLanguages = 8;

// The info text shown (10 program, 11 manual, 12 credits) and its page of
// 8 text lines.
extern uint8_t InfoPageId;
extern int32_t InfoPageNumber;
// TextureQuality as it was when a line of the setup page was last clicked.
extern uint8_t SavedTextureQuality;

class TMenuText final : public TMenuPages {
public:
  void BuildPage(bool PageChanged) override;
  void BuildHint() override;
  void ApplyOption(uint8_t Line) override;

  // The page picture and its transition, or the short fade.
  void SelectBackground();
  // S receives the value text Id (empty for ids without one); ids 98 and
  // 101 write menu lines themselves.
  void GetValueText(uint8_t Id, std::string &S);
  // GetValueText as a result.
  std::string ValueText(uint8_t Id);

private:
  // The pages (u_MenuPages).
  void BuildMainPage();
  void BuildSetupPage();
  void BuildInfosPage();
  void BuildGraphicsPage();
  void BuildSoundPage();
  void BuildSystemPage();
  void BuildInfoTextPage();
  void BuildMachinePage();
  void BuildPlayPage();
  void BuildLikelihoodSetupPage();
  void BuildLikelihoodRunPage();
  void BuildSimulationPage();
  void BuildLanguagePage();
  void BuildQuitPage();
  // Value texts 98 and 101 (u_InfoPages).
  void WriteLanguageLines();
  void WriteInfoPage();
  // Option actions (u_MenuOptions).
  void StepAntiAliasing();
  void ApplyMusicChoice();
  void SetUpCompetition();
};

// The text of Language: English for 0, German for 1, empty otherwise.
const char *LanguageText(const char *English, const char *German);
// Reads a scrambled text list of the data folder; false (and an empty list)
// when it is missing or unreadable.
bool ReadMenuList(const std::string &Name, TStringList &List);
// Line Index of List; empty outside the list.
std::string ListLine(const TStringList &List, int64_t Index);
// The chosen DisplayModes entry (empty when the index is outside the list)
// and whether it is a window mode (its first two characters "99").
std::string ChosenDisplayMode();
bool IsWindowModeCode(const std::string &Code);
// The anti-aliasing table of the chosen mode's kind.
const bool *AntiAliasingTable();
// The name of the info file of InfoPageId for Language, with the fallback
// without the language digit; empty when neither exists.
std::string InfoPageFileName();
