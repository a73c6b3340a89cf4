// The whole stepped loading on the null back end with a damaged state file
// of the first machine: the loading goes on to the menus with credit 0,
// standard error names the file and the line, and the damaged file is kept
// as <name>.bad when the next save replaces it.
#include "frame_fixture.h"
#include "game/u_MachineFiles.h"
#include "game/u_Machine.h"
#include "platform/win/files.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace programtest;

class StateFile : public FrameFixture {
protected:
  void TearDown() override {
    FrameFixture::TearDown();
    delete MachineList;
    MachineList = nullptr;
  }
};

TEST_F(StateFile, ADamagedCreditLineGivesAMessageACopyAndCreditZero) {
  // Every machine gets the same state file, its credit line damaged.
  TStringList L(60, "F");
  L[0] = std::string("12\x01") + "50";
  L[1] = "3";
  for (int i = 54; i < 60; ++i)
    L[i] = "0";
  L[54] = "200000";
  for (const std::string &Entry : platform::FindFiles("MACHINES\\*.txt"))
    Enc.SaveStringList("MACHINES\\" + Entry.substr(0, Entry.size() - 4) + ".CFG", 0, L, ScrambleBaseSeed,
                       true);

  testing::internal::CaptureStderr();
  GameState = GameStateStartup;
  for (int i = 0; i < 120 && GameState != GameStateMenus; ++i)
    Frame();
  const std::string Err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(GameState, GameStateMenus) << Err;
  const std::string Name = MachineFileName(".CFG");
  EXPECT_EQ(Machine.Credit, 0);
  EXPECT_EQ(Machine.SpecialGames, 3) << "the lines that are whole are read";
  EXPECT_NE(Err.find(Name + " line 1 (credit) \"12\\x0150\" is not a number\n"), std::string::npos) << Err;
  EXPECT_NE(Err.find(Name + " is damaged; it is kept as " + Name + ".bad\n"), std::string::npos) << Err;

  std::vector<uint8_t> Damaged, Kept;
  ASSERT_TRUE(platform::ReadFileBytes(Name, Damaged));
  Machine.DisplayedCredit = 700;
  MainGame->MachineStateFile(false); // as the close handler saves it
  ASSERT_TRUE(platform::ReadFileBytes(Name + ".bad", Kept));
  EXPECT_EQ(Kept, Damaged) << "the copy is the file as it was before the save";
  TStringList Saved;
  Enc.LoadStringList(Name, 1, Saved, ScrambleBaseSeed, true);
  ASSERT_EQ(Saved.size(), 60u) << "the format is the same";
  EXPECT_EQ(Saved[0], "700");
}

} // namespace
