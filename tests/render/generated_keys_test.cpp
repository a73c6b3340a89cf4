// The keys of the generated demo machines with their own meshes: a mouse
// ray from the camera through the middle of a key sets that key's hover
// flag and no other, drawn by the machine renderer as in play.
#include "game/play_fixture.h"
#include "game/u_MachineAssets.h"
#include "render/u_RenderHelpers.h"
#include <cmath>
#include <string>
#include <vector>

namespace {

// The demo machines of the generated data folder.
const char *const DemoEntries[] = {"FUNKELFUCHS.txt", "HONIGWALZE.txt",  "KLEEBLATT.txt",   "MESSINGKRONE.txt",
                                   "RAUSCHGOLD.txt",  "SILBERTALER.txt", "TAUSENDSTERN.txt", "ZINNKRUG.txt", "ZUCKERRAD.txt"};

class GeneratedKeysTest : public gametest::GeneratedMachineFixture {
protected:
  void TearDown() override {
    FreeMachineAssets();
    GeneratedMachineFixture::TearDown();
  }
  void Load(const std::string &Entry) {
    LoadDefinition(Entry);
    Game.LoadMachineGraphics(false, true);
    Game.NewSession();
    Machine.Phase = 30; // a game runs: no hold is toggled
  }
  // The flag of key i: 0..8 the Hover index, -1 HoverBetCoin.
  // A key that stops two carriers sets a second flag as well.
  struct TKey {
    int Index, Flag, Also = -2;
  };
  std::vector<TKey> Keys() const {
    const TMachine &M = Machine;
    std::vector<TKey> K;
    if (M.IsLeverMachine) {
      for (int i = 0; i < M.KeyCount && i < 5; ++i)
        K.push_back({i, i});
      if (M.HasCreditDisplay) K.push_back({8, -1});
      if (M.HasStartKey) K.push_back({7, 7});
    } else if (M.KeyCount == 3) {
      for (int i = 0; i < 3; ++i)
        K.push_back({i, i});
    } else if (M.KeyCount == 2) {
      K.push_back({0, 0});
      K.push_back({1, 1, 2});
    }
    if (M.HasRiskLadder) {
      K.push_back({5, 5});
      if (M.HasTwoRiskKeys) K.push_back({6, 6});
    }
    if (!M.IsLeverMachine && M.HasRunningLights) K.push_back({7, 7});
    std::vector<TKey> Placed;
    for (const TKey &k : K)
      if (std::fabs(M.KeyX[k.Index]) > 0.01f || std::fabs(M.KeyY[k.Index]) > 0.01f) Placed.push_back(k);
    return Placed;
  }
  void AimThrough(float X, float Y, float Z) {
    const D3DVECTOR Eye{0, Machine.LookAtHeight, -300};
    Engine->PickRay.Origin = Eye;
    Engine->PickRay.Direction = D3DVECTOR{X - Eye.x, Y - Eye.y, Z - Eye.z};
  }
  void ExpectOnlyKey(const TKey &Key, const std::string &Machine_) {
    TMachine &M = Machine;
    for (auto &H : M.Hover)
      H = 0;
    M.HoverBetCoin = 0;
    AimThrough(M.KeyX[Key.Index], M.KeyY[Key.Index], M.KeyZ);
    Game.RenderMachine();
    for (int i = 0; i <= 18; ++i)
      EXPECT_EQ(M.Hover[i], i == Key.Flag || i == Key.Also ? 1 : 0) << Machine_ << " key " << Key.Index << ": flag " << i;
    EXPECT_EQ(M.HoverBetCoin, Key.Flag == -1 ? 1 : 0) << Machine_ << " key " << Key.Index;
  }
};

TEST_F(GeneratedKeysTest, ARayThroughAKeySetsItsFlagAndNothingElse) {
  for (const char *Entry : DemoEntries) {
    Load(Entry);
    ASSERT_NE(SlotModel(SlotKey), nullptr) << Entry << " has no key mesh";
    const std::vector<TKey> K = Keys();
    // Nothing to aim at: a lever machine without keys (played with the
    // lever alone), or a disc machine whose only key is its single stop
    // key (which flags no reel while none can be stopped).
    const TMachine &M = Machine;
    const bool Nothing =
        M.IsLeverMachine ? M.KeyCount == 0 : M.KeyCount == 1 && !M.HasRiskLadder && !M.HasRunningLights;
    EXPECT_EQ(K.empty(), Nothing) << Entry;
    for (const TKey &Key : K)
      ExpectOnlyKey(Key, Entry);
  }
}

TEST_F(GeneratedKeysTest, InTheLikelihoodCalculationARayThroughAReelOrDiscSetsItsFlag) {
  for (const char *Entry : DemoEntries) {
    Load(Entry);
    TMachine &M = Machine;
    GameState = GameStateLikelihood;
    // The carriers at their positions and their flags: lever reels and
    // discs by reel; a disc machine's reels by window (windows 1, 3, 4 of
    // three windows report as 25, 26, 27; one window shows reel 1 or the
    // middle disc).
    std::vector<std::pair<int, int>> Carriers;
    const int Reels = M.IsLeverMachine ? (M.ReelCount > 3 ? (M.ReelCount == 5 ? 5 : 4) : 3) : 3;
    if (!M.IsLeverMachine && M.HasReels && M.ReelWindows == 3)
      Carriers = {{0, 25}, {2, 26}, {3, 27}};
    else if (!M.IsLeverMachine && !M.HasReels && M.ReelWindows == 1)
      Carriers = {{1, 26}}; // the middle disc alone
    else
      for (int r = 0; r < (!M.IsLeverMachine && M.HasReels ? int(M.ReelWindows) : Reels); ++r) Carriers.push_back({r, 25 + r});
    for (const auto &[r, Flag] : Carriers) {
      AimThrough(M.ReelX[r], M.ReelY[r], M.ReelZ[r]);
      Game.RenderMachine();
      for (int i = 25; i < 30; ++i)
        EXPECT_EQ(M.Hover[i], i == Flag ? 1 : 0) << Entry << " carrier " << r << ": flag " << i;
    }
    GameState = GameStatePlay;
  }
}

TEST_F(GeneratedKeysTest, TheNudgeKeysOfTheCoinTrayMachine) {
  Load("MESSINGKRONE.txt");
  TMachine &M = Machine;
  TNudgeSetup &N = NudgeSetup;
  ASSERT_GT(N.NudgeMax, 0);
  auto Only = [&](int Flag, const char *What) {
    Game.RenderMachine();
    for (int i = 0; i <= 18; ++i)
      EXPECT_EQ(M.Hover[i], i == Flag ? 1 : 0) << What << ": flag " << i;
  };
  for (int r = 0; r < M.ReelCount && r < 5; ++r) {
    // An X within 0.1 of zero means that this reel has no such key, so there is nothing to aim at.
    if (std::fabs(N.NudgeUpX[r]) > 0.1f) {
      AimThrough(N.NudgeUpX[r], N.NudgeUpY[r], N.NudgeUpZ[r]);
      Only(9 + r, "NUDGE UP");
    }
    if (std::fabs(N.NudgeDownX[r]) > 0.1f) {
      AimThrough(N.NudgeDownX[r], N.NudgeDownY[r], N.NudgeDownZ[r]);
      Only(14 + r, "NUDGE DOWN");
    }
  }
  // The END NUDGE key takes the first nudge lamp position and exists only where a win does not end
  // the nudging.
  if (!N.WinEndsNudging) {
    AimThrough(N.NudgeLampX[0], N.NudgeLampY[0], N.NudgeLampZ[0]);
    Only(8, "END NUDGE");
  }
}

} // namespace
