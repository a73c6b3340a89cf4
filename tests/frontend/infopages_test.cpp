// The info pages read from INFOS\ (colours, kinds, alignment, paging, the
// fallback name and bad files), the value texts, and the generated lists
// and info texts.
#include "frontend/pages_fixture.h"
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class InfoPagesTest : public pagestest::PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    // The three names are the English file, the German file and the fallback. A leftover from an
    // earlier test would hide the not-found case or be picked before the fallback.
    for (const char *Name : {"INFOS/MANUAL0.TXT", "INFOS/MANUAL1.TXT", "INFOS/MANUAL.TXT"})
      std::remove(Name);
    InfoPageId = PageManual;
  }
  void WriteInfo(const std::string &Name, const TStringList &Lines) {
    Enc.SaveStringList("INFOS\\" + Name, 0, Lines, ScrambleBaseSeed, true);
  }
  // A file of three colour lines and Count text lines "-4 LINE <n>".
  TStringList Numbered(int Count) {
    // The colours come first because text starts at index 3 of the file. The prefix "-4 " means
    // centred, kind 4, and a separator.
    TStringList L = {"0", "0", "0"};
    for (int i = 1; i <= Count; ++i)
      L.push_back("-4 LINE " + std::to_string(i));
    return L;
  }
};

// Two screen pages and one, with the page lines disabled or blanked.
TEST_F(InfoPagesTest, PagingByTheNumberOfLines) {
  WriteInfo("MANUAL0.TXT", Numbered(16));
  Show(PageManual);
  EXPECT_EQ(MenuLines[3].Kind, 2);
  EXPECT_EQ(MenuLines[4].Kind, 1);
  EXPECT_EQ(MenuLines[5].Text, "LINE 1");
  EXPECT_EQ(MenuLines[12].Text, "LINE 8");
  EXPECT_EQ(MenuLines[12].Y, 420);
  InfoPageNumber = 1;
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[3].Kind, 1);
  EXPECT_EQ(MenuLines[4].Kind, 2);
  EXPECT_EQ(MenuLines[5].Text, "LINE 9");
  EXPECT_EQ(MenuLines[12].Text, "LINE 16");

  WriteInfo("MANUAL0.TXT", Numbered(8));
  InfoPageNumber = 0;
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[3].Length, 0);
  EXPECT_EQ(MenuLines[4].Length, 0);
  EXPECT_EQ(MenuLines[3].Kind, 2);

  WriteInfo("MANUAL0.TXT", Numbered(3));
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[7].Text, "LINE 3");
  EXPECT_EQ(MenuLines[8].Kind, 0);
  // A page number far beyond the text shows no text line.
  InfoPageNumber = 1000000;
  Pages.BuildPage(false);
  for (int i = 5; i <= 12; ++i)
    EXPECT_EQ(MenuLines[i].Kind, 0);
  EXPECT_EQ(MenuLines[4].Kind, 2);
}

// Control digits, colours (low 24 bits), alignment and short lines.
TEST_F(InfoPagesTest, ControlCharactersOfTheLines) {
  // The first three entries are the colours for control digits 1 to 3. -16776961 is 0xFF0000FF, so
  // its low 24 bits give 0x0000FF. GREEN is no number, which leaves digit 3 without a colour,
  // shown as -1. "AB" is too short to hold text after its control characters and becomes an empty
  // line that still takes up its row.
  WriteInfo("MANUAL0.TXT", {"-16776961", "7829367", "GREEN", "-5 DARK", "-2 COLOURED", "-1 BLUE", "D4 LEFT",
                            "d4 RIGHT", ",4 COMMA", "AB", "-3 NO COLOUR"});
  Show(PageManual);
  struct {
    int Line;
    const char *Text;
    uint8_t Kind;
    int32_t Color;
  } Rows[] = {{5, "DARK", 5, -1}, {6, "COLOURED", 4, 7829367}, {7, "BLUE", 4, 0x0000FF},
              {8, "LEFT", 4, -1}, {9, "RIGHT", 4, -1},         {10, "COMMA", 4, -1},
              {11, "", 4, -1},    {12, "NO COLOUR", 4, -1}};
  for (const auto &R : Rows) {
    SCOPED_TRACE(R.Line);
    EXPECT_EQ(MenuLines[R.Line].Text, R.Text);
    EXPECT_EQ(MenuLines[R.Line].Kind, R.Kind);
    EXPECT_EQ(MenuLines[R.Line].Style, R.Kind);
    EXPECT_EQ(MenuLines[R.Line].Color, R.Color);
    EXPECT_EQ(MenuLines[R.Line].Font, 1);
    EXPECT_FALSE(MenuLines[R.Line].HasHint);
  }
  // The letter counts columns of 800 / 26 pixels from A = 0, so D is 3 columns or 92 pixels. A
  // capital measures from the left edge; a small letter measures the same distance from the right
  // edge to the end of the text.
  EXPECT_EQ(MenuLines[8].X, int32_t(std::nearbyint(800.0 / 26 * 3)));
  EXPECT_EQ(MenuLines[9].X + MenuLines[9].Width, 800 - int32_t(std::nearbyint(800.0 / 26 * 3)));
  EXPECT_EQ(MenuLines[10].X, (800 - MenuLines[10].Width) / 2);
}

// The file of the language, else the one without the digit, else the
// not-found line.
TEST_F(InfoPagesTest, FileNamesAndTheMissingFile) {
  Language = 1;
  Show(PageManual);
  EXPECT_EQ(MenuLines[8].Text, "FILE NICHT GEFUNDEN...");
  EXPECT_EQ(MenuLines[8].Y, 260);
  EXPECT_EQ(MenuLines[8].Kind, 4);
  EXPECT_EQ(MenuLines[3].Kind, 2);
  EXPECT_EQ(MenuLines[4].Kind, 2);
  Language = 0;
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[8].Text, "FILE NOT FOUND...");

  // The fallback serves language 1 only until MANUAL1.TXT exists. Language 5 has no file of its
  // own and gets the fallback again.
  WriteInfo("MANUAL.TXT", {"0", "0", "0", "-4 ANY LANGUAGE"});
  Language = 1;
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[5].Text, "ANY LANGUAGE");
  WriteInfo("MANUAL1.TXT", {"0", "0", "0", "-4 DEUTSCH"});
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[5].Text, "DEUTSCH");
  Language = 5;
  Pages.BuildPage(false);
  EXPECT_EQ(MenuLines[5].Text, "ANY LANGUAGE");
}

// Files that are not info files: empty, colours only, binary bytes.
TEST_F(InfoPagesTest, BadFilesShowWhatTheyHold) {
  WriteInfo("MANUAL0.TXT", {});
  Show(PageManual);
  for (int i = 5; i <= 12; ++i)
    EXPECT_EQ(MenuLines[i].Kind, 0);
  EXPECT_EQ(MenuLines[3].Length, 0);
  // The step 37 is odd, so the bytes run through all 256 values before repeating, and 3000 bytes
  // hold each value at least 11 times. They are written raw, without SaveStringList, so the reader
  // meets data that was never encoded as a list.
  std::vector<uint8_t> Junk;
  for (int i = 0; i < 3000; ++i)
    Junk.push_back(uint8_t(i * 37 + 11));
  ASSERT_TRUE(platform::WriteFileAtomic("INFOS\\MANUAL0.TXT", Junk));
  for (int32_t n = 0; n < 40; ++n) {
    InfoPageNumber = n;
    Pages.BuildPage(false);
    // The content of such lines is left open; what must hold is that Length never reaches past the
    // end of the text.
    for (int i = 5; i <= 12; ++i)
      EXPECT_LE(MenuLines[i].Length, int32_t(MenuLines[i].Text.size()));
  }
}

// The value texts, with indices outside their lists.
TEST_F(InfoPagesTest, ValueTexts) {
  // A mode is two digits of colour depth, four of width and four of height: "3212801024" is 32
  // bit, 1280 x 1024. A depth of 99 stands for a window. "160640" is too short and gives an empty
  // text, as does index 9 past the end of the list.
  Modes = {"1608000600", "9908000600", "3212801024", "160640", "9910240768"};
  struct {
    uint16_t Index;
    const char *Text;
  } ModeRows[] = {{0, "16 BIT 800 X 600"},   {1, "WINDOW 800 X 600"},
                  {2, "32 BIT 1280 X 1024"}, {3, ""},
                  {4, "WINDOW 1024 X 768"},  {9, ""}};
  for (const auto &R : ModeRows) {
    DisplayModeIndex = R.Index;
    EXPECT_EQ(Pages.ValueText(ValueScreen), R.Text) << R.Index;
  }
  // Mode 0 is a full-screen mode, so the anti-aliasing checks below use the FullScreen table
  // filled there.
  DisplayModeIndex = 0;
  Language = 1;
  ObjectDetail = 1;
  EXPECT_EQ(Pages.ValueText(ValueDetails), "NIEDRIG");
  ObjectDetail = 2;
  EXPECT_EQ(Pages.ValueText(ValueDetails), "");
  TextureQuality = 0;
  EXPECT_EQ(Pages.ValueText(ValueTextures), "HOCH");
  MusicChoice = 3;
  EXPECT_EQ(Pages.ValueText(ValueMusic), "NACHTSCHICHT");
  MusicChoice = 4;
  EXPECT_EQ(Pages.ValueText(ValueMusic), "");
  MusicChoice = 100;
  EXPECT_EQ(Pages.ValueText(ValueMusic), "");
  MusicChoice = 0;
  EXPECT_EQ(Pages.ValueText(ValueMusic), "AUS");
  SoundDevicePresent = false;
  EXPECT_EQ(Pages.ValueText(ValueSound), "AUS");
  FontIndex = 1;
  EXPECT_EQ(Pages.ValueText(ValueFont), "SERIF");
  FontIndex = 9;
  EXPECT_EQ(Pages.ValueText(ValueFont), "");
  // The on and off words are chosen by language too, so an unknown language empties the sound text
  // as well as the language name.
  Language = 7;
  EXPECT_EQ(Pages.ValueText(ValueLanguage), "");
  EXPECT_EQ(Pages.ValueText(ValueSound), "");
  AntiAliasing.FullScreen[1] = AntiAliasing.FullScreen[8] = true;
  AntiAliasing.Choice = 6;
  EXPECT_EQ(Pages.ValueText(ValueAntiAliasing), "");
  Language = 1;
  // With levels 1 and 8 enabled, choices above 8 come down to 8, while 5 does not reach 8 and
  // reads as off.
  AntiAliasing.Choice = 16;
  EXPECT_EQ(Pages.ValueText(ValueAntiAliasing), "8-FACH");
  AntiAliasing.Choice = 200;
  EXPECT_EQ(Pages.ValueText(ValueAntiAliasing), "8-FACH");
  AntiAliasing.Choice = 5;
  EXPECT_EQ(Pages.ValueText(ValueAntiAliasing), "AUS");
  MachineIndex = 200;
  EXPECT_EQ(Pages.ValueText(ValueMachineName), "");
  EXPECT_EQ(Pages.ValueText(77), "");
}

// The generated lists split into one block per language, and the info
// texts hold what they promise, fit the middle of the page pictures in
// every font and use only characters the fonts have.
class GeneratedDataTest : public pagestest::PagesFixture {};

TEST_F(GeneratedDataTest, ListsAndInfoTexts) {
  TStringList Langs, Music, Meshes, Textures;
  ASSERT_TRUE(ReadMenuList("LANGS.TXT", Langs));
  ASSERT_TRUE(ReadMenuList("MUSIC.TXT", Music));
  ASSERT_TRUE(ReadMenuList("MESHES.TXT", Meshes));
  ASSERT_TRUE(ReadMenuList("TEXTURES.TXT", Textures));
  EXPECT_EQ(Langs, (TStringList{"ENGLISH", "DEUTSCH"}));
  EXPECT_EQ(Music.size() % Langs.size(), 0u);
  EXPECT_EQ(Music.size() / Langs.size(), 2u);
  EXPECT_EQ(Meshes.size() % Langs.size(), 0u);
  EXPECT_EQ(Textures.size() / Langs.size(), 2u);

  const char *Stems[] = {"PROGRAM", "MANUAL", "CREDITS"};
  for (const char *Stem : Stems)
    for (const char *Suffix : {"0", "1", ""}) {
      const std::string Name = std::string("INFOS\\") + Stem + Suffix + ".TXT";
      SCOPED_TRACE(Name);
      TStringList L;
      ASSERT_TRUE(ReadMenuList(Name, L));
      ASSERT_GE(L.size(), 4u);
      for (int c = 0; c < 3; ++c) {
        int64_t V = 0;
        EXPECT_EQ(ParseIntegerText(L[size_t(c)], V), TNumberResult::Ok);
      }
      EXPECT_EQ((L.size() - 3) % 8, 0u);
      for (size_t j = 3; j < L.size(); ++j)
        for (char C : L[j].substr(3))
          EXPECT_NE(TMenu::GlyphIndex(C), GlyphNone) << L[j];
    }
  // Every screen page in every font, laid out as the info page lays it:
  // its text lines stay inside the calm middle of the page pictures (x 120
  // to 680).
  const uint8_t InfoPages[] = {PageProgramInfo, PageManual, PageCredits};
  for (uint8_t Font = 0; Font < FontCount; ++Font) {
    ASSERT_TRUE(M.LoadFont(Font));
    for (uint8_t Page : InfoPages)
      for (uint8_t Lang : {0, 1}) {
        Language = Lang;
        InfoPageId = Page;
        for (InfoPageNumber = 0; InfoPageNumber < 40; ++InfoPageNumber) {
          Show(Page);
          for (int i = 5; i <= 12; ++i) {
            const TLine &Line = MenuLines[i];
            if (Line.Kind == 0 || Line.Text.empty()) continue;
            EXPECT_GE(Line.X, 120) << Line.Text << " in font " << int(Font);
            EXPECT_LE(Line.X + Line.Width, 680) << Line.Text << " in font " << int(Font);
          }
          if (MenuLines[4].Kind != 1) break; // the last page
        }
      }
  }
  Language = 0;
  InfoPageNumber = 0;
  auto Whole = [](const std::string &Name) {
    TStringList L;
    ReadMenuList(Name, L);
    std::string S;
    for (const std::string &Line : L)
      S += Line + " ";
    return S;
  };
  const std::string Manual = Whole("INFOS\\MANUAL0.TXT");
  for (const char *Word : {"LEVER", "DISC", "F1 - F5", "SPACE", "F12", "COIN", "BET", "HOLD", "NUDGE",
                           "GAMBLE", "RISK", "SPECIAL GAMES", "COMPETITION", "LIKELIHOOD", "SIMULATION"})
    EXPECT_NE(Manual.find(Word), std::string::npos) << Word;
  const std::string Anleitung = Whole("INFOS\\MANUAL1.TXT");
  for (const char *Word : {"HEBEL", "SCHEIBEN", "LEERTASTE", "EINSATZ", "HALTEN", "NACHSTART", "RISIKO",
                           "SONDERSPIELE", "TURNIER", "WAHRSCHEINLICHKEIT", "SIMULATION"})
    EXPECT_NE(Anleitung.find(Word), std::string::npos) << Word;
  for (const char *Name : {"INFOS\\CREDITS0.TXT", "INFOS\\CREDITS1.TXT"}) {
    const std::string Credits = Whole(Name);
    for (const char *Word : {"SDL2", "ZLIB", "LIBOGG", "LIBVORBIS", "BSD", "MESA", "MIT", "STB_IMAGE",
                             "DEJAVU", "BITSTREAM VERA", "GOOGLETEST"})
      EXPECT_NE(Credits.find(Word), std::string::npos) << Name << " " << Word;
  }
}

// The manual reads page by page: every screen page ends a sentence (no
// sentence or paragraph runs on to the next page), holds more than its
// heading, draws no line in the dim info style, and every machine of the
// data folder has its place in the coins section.
TEST_F(GeneratedDataTest, TheManualReadsPageByPage) {
  for (const char *Name : {"INFOS\\MANUAL0.TXT", "INFOS\\MANUAL1.TXT"}) {
    SCOPED_TRACE(Name);
    TStringList L;
    ASSERT_TRUE(ReadMenuList(Name, L));
    ASSERT_EQ((L.size() - 3) % 8, 0u);
    for (size_t Page = 3; Page + 8 <= L.size(); Page += 8) {
      std::string Last;
      int Lines = 0;
      for (size_t j = Page + 1; j < Page + 8; ++j) {
        ASSERT_GE(L[j].size(), 3u);
        EXPECT_NE(L[j][1], '5') << L[j];
        if (L[j].size() > 3) Last = L[j].substr(3), ++Lines;
      }
      EXPECT_GE(Lines, 2) << L[Page];
      ASSERT_FALSE(Last.empty()) << L[Page];
      EXPECT_NE(std::string(".!?:").find(Last.back()), std::string::npos) << L[Page] << ": " << Last;
    }
    std::string Whole;
    for (const std::string &Line : L)
      Whole += Line + " ";
    for (const std::string &Entry : Machines) {
      const std::string Machine = UpperAscii(Entry.substr(0, Entry.find('.')));
      EXPECT_NE(Whole.find(Machine), std::string::npos) << Machine;
    }
  }
}

} // namespace
