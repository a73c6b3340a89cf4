// The machine renderer on the null back end with recorded draws: the draw
// order and render state of each family, the texture cells of the body
// parts and the bet coin, tray coins, the play coin, the jackpot sign,
// picking, and empty slots.
#include <cmath>
#include <set>
#include "engine/u_random.h"
#include "frontend/kit/u_Effects.h"
#include "render/machine_fixture.h"
#include "render/u_RenderHelpers.h"

using namespace machinetest;

namespace {

// Checks rendered frames through their recorded draws: a test writes and loads a small machine of
// one family, sets fields of Machine, renders, then compares slots, textures, cells, light and
// blending, or the hover flags the pick ray left. Machine, light, camera and clock are shared
// globals, so they must be set before RenderFrame, and each RenderFrame replaces the records of
// the one before. The three ambient levels differ so that a draw's recorded red tells its light:
// 0.25 is put into MachineLight by SetUp, while 0.5 and 1.0 are the renderer's own fixed and reel
// lights.
constexpr float FixedAmbient = 0.5f, ReelAmbient = 1.0f, DefinitionAmbient = 0.25f;

// The loaders must run before a test changes Machine, because they set fields themselves. Only and
// the inherited DrawsOf read the records of the last RenderFrame, so a list taken from them is a
// copy that outlives the next frame.
class MachineRendererTest : public MachineFixture {
protected:
  void SetUp() override {
    MachineFixture::SetUp();
    MachineLight.LightDirection[0] = 1, MachineLight.LightDirection[1] = -1, MachineLight.LightDirection[2] = 1;
    // Must stay different from FixedAmbient and ReelAmbient, or a part drawn under the wrong light
    // would still pass.
    MachineLight.LightAmbient = {DefinitionAmbient, DefinitionAmbient, DefinitionAmbient, 0};
    MachineLight.LightDiffuse = {1, 1, 1, 0};
    CameraYaw = 0;
    FrameTick = 1000;
  }
  void TearDown() override {
    // LoadDisc loads this texture itself, apart from the machine's graphics. It goes first, while
    // the base class still has the engine running.
    ReleaseTexture(BackgroundTexture);
    MachineFixture::TearDown();
  }
  // A machine folder with every mesh and one picture per texture file.
  void LoadMachine(const std::string &Name, bool Lever, const std::vector<std::string> &Textures) {
    // The one-entry list and index 0 make Name the current machine, so the graphics are looked up
    // in the folder written below.
    Data.List = {Name + ".txt"};
    MachineIndex = 0;
    Machine.IsLeverMachine = Lever ? 1 : 0;
    WriteMachineMeshes(Name, Lever);
    // Each picture gets its own width, counting up from 10: the eight lever files have widths 10
    // to 17, the seven disc files 10 to 16.
    int W = 10;
    for (const std::string &T : Textures) WritePicture("TEXTURES\\" + Name + "\\" + T, W++);
    Game.LoadMachineGraphics(true, true);
  }
  void LoadLever() {
    LoadMachine("LEVER", true,
                {"SCHEIBEN.K7G", "GLAS.K7G", "LICHTER.K7G", "RLICHTER.K7G", "ROOM.K7G", "BACK.K7G", "SPHERE.K7G",
                 "SPHERE2.K7G"});
    TMachine &M = Machine;
    M.HasEnvironmentMap = 1;
    M.HasRiskLadder = 1;
    M.TrayCoins = 2;
    // Coins stand 0.5 apart above the base, so the two coins at 0.5 and 1.0 lie far below the
    // limit of 100 and both are drawn.
    M.TrayCoinZBase = 0, M.TrayCoinZMax = 100;
    M.TrayCoinAlpha = 255;
    // Zero means there is no second coin slot, and likewise no second cash-out below, so the lever
    // draw lists hold one of each.
    M.CoinSlotZ[1] = 0;
    M.CashoutZ[1] = 0;
  }
  void LoadDisc() {
    LoadMachine("DISC", false,
                {"SCHEIBEN.K7G", "GLAS.K7P", "LICHTER.K7G", "RLICHTER.K7G", "RLichtRn.K7G", "BACK.K7G",
                 "SPHERE.K7G"});
    TMachine &M = Machine;
    M.HasEnvironmentMap = 1;
    M.PanelLayout = 1;
    M.TrayX = 30;
    // A z of 5 places a second coin slot and a second cash-out, which is why the disc draw list
    // holds each of them twice.
    M.CoinSlotZ[1] = 5;
    M.CashoutZ[1] = 5;
    // The width of 77 lies outside the range LoadMachine hands out, so the wall picture can't be
    // taken for one of the machine's own.
    WritePicture("WALL.K7G", 77);
    ASSERT_EQ(LoadTextureFromFile("WALL.K7G", 0, 1, BackgroundTexture, 1, ScrambleBaseSeed, true), S_OK);
  }
  // The draws of the given slots, in order.
  std::vector<TDrawRecord> Only(const std::set<int> &Slots) const {
    // Walks the records rather than the slots, so the result keeps the order of drawing even where
    // slots alternate.
    std::vector<TDrawRecord> Out;
    for (const TDrawRecord &R : Video.Recorder.Records)
      if (Slots.count(R.Slot)) Out.push_back(R);
    return Out;
  }
  // A ray along +z through (X, Y) that hits the upper-left triangle of a
  // fixture mesh placed at (X + 0.5, Y - 0.5).
  void AimAt(float X, float Y) {
    // The origin is shifted by (-0.5, +0.5) from the arguments: AimAt(50, 0) sends the ray through
    // (49.5, 0.5), and AimAt(0.5, -0.5) sends it through (0, 0).
    E->PickRay.Origin = D3DVECTOR{X - 0.5f, Y + 0.5f, -50};
    E->PickRay.Direction = D3DVECTOR{0, 0, 1};
  }
};

// The expected state of one draw.
struct Step {
  // Compared with the slot that the recorder derives from the index count, as a fixture mesh of
  // slot s has s + 1 triangles.
  int Slot;
  // Points at the global texture record, not at a handle, so the handle is looked up only when the
  // draw is compared.
  const TQVTexture *Texture0;
  // True where stage 0 runs its texture coordinates through the cell matrix, false where the part
  // uses the whole picture.
  bool Cells;
  float Ambient;
  const TQVTexture *Sphere; // nullptr: stage 1 off
  bool Blend;
};

void ExpectSteps(const std::vector<TDrawRecord> &Got, const std::vector<Step> &Want) {
  // Stops here on a different count, since the loop indexes both lists by the same i.
  ASSERT_EQ(Got.size(), Want.size());
  for (size_t i = 0; i < Want.size(); ++i) {
    SCOPED_TRACE("draw " + std::to_string(i) + " slot " + std::to_string(Want[i].Slot));
    const TDrawRecord &G = Got[i];
    const Step &W = Want[i];
    EXPECT_EQ(G.Slot, W.Slot);
    EXPECT_EQ(G.Texture0, Handle(*W.Texture0));
    EXPECT_EQ(G.CellFlags, DWORD(W.Cells ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE));
    EXPECT_FLOAT_EQ(G.Ambient, W.Ambient);
    if (W.Sphere) {
      EXPECT_EQ(G.Stage1Op, DWORD(D3DTOP_MODULATE2X));
      EXPECT_EQ(G.Texture1, Handle(*W.Sphere));
    } else {
      // With stage 1 off, whatever texture is still bound there has no effect, so Texture1 is left
      // unchecked.
      EXPECT_EQ(G.Stage1Op, DWORD(D3DTOP_DISABLE));
    }
    EXPECT_EQ(G.Blend, W.Blend);
  }
}

TEST_F(MachineRendererTest, LeverMachineDrawOrder) {
  LoadLever();
  RenderFrame();
  const float D = DefinitionAmbient, F = FixedAmbient;
  // The filter leaves out reels, keys, lamps and digits, so this list fixes the order of the body
  // parts, the jackpot sign and the coins alone. The two tray coins at the end are the two that
  // LoadLever sets.
  ExpectSteps(Only({0, 1, 2, 3, 8, 9, 10, 12, 14, 15}),
              {{SlotJackpot, &LampTexture, true, D, nullptr, false},
               {SlotRoom, &RoomTexture, false, D, nullptr, false},
               {SlotBackWall, &BackTexture, false, F, nullptr, false},
               {SlotLever, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCabinet, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCoinSlot, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCashout, &GlassTexture, false, D, &SphereTexture, false},
               {SlotGlass, &GlassTexture, false, D, &Sphere2Texture, false},
               {SlotPlayCoin, &LampTexture, true, F, &Sphere2Texture, false},
               {SlotTrayCoin, &LampTexture, true, F, &Sphere2Texture, true},
               {SlotTrayCoin, &LampTexture, true, F, &Sphere2Texture, true}});
  // The reels, wherever they draw, under the reel light and their strips.
  for (const TDrawRecord &R : DrawsOf(SlotReel)) {
    EXPECT_EQ(R.Texture0, Handle(ReelStripTexture));
    EXPECT_FLOAT_EQ(R.Ambient, ReelAmbient);
  }
  // The frame ends with cells off and stage 1 off.
  DWORD Flags = 0, Op = 0;
  // Read from the device, because no draw follows that could record it. Cells or a sphere map left
  // on would carry over into whatever is drawn next.
  E->Device->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, &Flags);
  E->Device->GetTextureStageState(1, D3DTSS_COLOROP, &Op);
  EXPECT_EQ(Flags, DWORD(D3DTTFF_DISABLE));
  EXPECT_EQ(Op, DWORD(D3DTOP_DISABLE));
}

// Every part of each family, not only the body meshes: the first draw of
// each run of one slot, in order, with its atlas, cell flag, light, sphere
// map and blending.
class MachineDrawOrder : public MachineRendererTest {
protected:
  // Gives the parts a count and a place, as a part without either is not drawn. It must follow
  // LoadLever or LoadDisc, since it branches on IsLeverMachine and adds to the fields they set.
  void EveryPart() {
    TMachine &M = Machine;
    for (int i = 0; i < 9; ++i) M.KeyX[i] = 10.0f + float(i), M.KeyY[i] = 5;
    // Nudge keys near x = 0 count as absent, so all five get positions from 20 to 24.
    for (int i = 0; i < 5; ++i) NudgeSetup.NudgeUpX[i] = NudgeSetup.NudgeDownX[i] = 20.0f + float(i);
    M.CoinInsertZ[1] = 5;
    M.HasRiskLadder = 1;
    M.RiskSteps = 4;
    if (M.IsLeverMachine) {
      M.KeyCount = 5, M.HasStartKey = 1, M.HasCreditDisplay = 1, M.HasJackpotSign = 1;
      // Three reels give three pairs of nudge keys, which appear as the alternating up and down
      // runs in the lever list.
      M.JackpotMax = 100, M.LowBetSteps = 1, M.ReelCount = 3;
      NudgeSetup.NudgeMax = 3;
    } else {
      M.DigitalCounters = 1, M.HasSpecialGames = 1, M.SeriesLampCount = 3;
      M.HasRunningLights = 1, M.RunLightCount = 3;
      M.WinPlanLampCount = 2, M.WinPlanEntry[0] = 100, M.WinPlanEntry[1] = 200;
    }
  }
  void TearDown() override {
    // NudgeSetup is a global apart from Machine; the reset keeps the 3 set by EveryPart from
    // reaching later tests.
    NudgeSetup.NudgeMax = 0;
    MachineRendererTest::TearDown();
  }
  // Only the first draw of a run is kept, so differences inside a run go unnoticed. A slot that
  // comes back after another one starts a new run: three nudge lamps in a row give one entry,
  // while three up and down pairs give six.
  std::vector<TDrawRecord> Runs() const {
    std::vector<TDrawRecord> Out;
    for (const TDrawRecord &R : Video.Recorder.Records)
      if (Out.empty() || Out.back().Slot != R.Slot) Out.push_back(R);
    return Out;
  }
};

TEST_F(MachineDrawOrder, LeverMachineKeysNudgesDigitsCoinInsertAndLadder) {
  LoadLever();
  EveryPart();
  RenderFrame();
  const float D = DefinitionAmbient, F = FixedAmbient;
  const TQVTexture *S1 = &SphereTexture, *S2 = &Sphere2Texture;
  // The cent digit stands twice because whole digits are drawn between two groups of it. Both tray
  // coins fall into the single last run. The light changes along the way: digits, back wall and
  // coins use the fixed light, the reels their own, the rest the definition's.
  ExpectSteps(Runs(), {{SlotReel, &ReelStripTexture, true, ReelAmbient, nullptr, false},
                       {SlotKey, &LampTexture, true, D, nullptr, false},
                       {SlotRiskKey, &LampTexture, true, D, nullptr, false},
                       {SlotJackpot, &LampTexture, true, D, nullptr, false},
                       {SlotEndNudge, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeLamp, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeUp, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeDown, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeUp, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeDown, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeUp, &LampTexture, true, D, nullptr, false},
                       {SlotNudgeDown, &LampTexture, true, D, nullptr, false},
                       {SlotCentDigit, &LampTexture, true, F, nullptr, false},
                       {SlotDigit, &LampTexture, true, F, nullptr, false},
                       {SlotCentDigit, &LampTexture, true, F, nullptr, false},
                       {SlotRoom, &RoomTexture, false, D, nullptr, false},
                       {SlotBackWall, &BackTexture, false, F, nullptr, false},
                       {SlotLever, &GlassTexture, false, D, S1, false},
                       {SlotCabinet, &GlassTexture, false, D, S1, false},
                       {SlotCoinSlot, &GlassTexture, false, D, S1, false},
                       {SlotCashout, &GlassTexture, false, D, S1, false},
                       {SlotGlass, &GlassTexture, false, D, S2, false},
                       {SlotCoinInsert, &GlassTexture, true, D, S2, true},
                       {SlotRiskLamp, &RiskLampTexture, true, D, S2, false},
                       {SlotPlayCoin, &LampTexture, true, F, S2, false},
                       {SlotTrayCoin, &LampTexture, true, F, S2, true}});
}

TEST_F(MachineDrawOrder, DiscMachineKeysDigitsPanelsCoinInsertLampsAndLights) {
  LoadDisc();
  EveryPart();
  RenderFrame();
  const float D = DefinitionAmbient;
  const TQVTexture *S1 = &SphereTexture;
  // Unlike the lever family, every run here is under the definition's light, and the glass is
  // blended and has no sphere map. The paired trays, coin slots, cash-outs and info panels each
  // shrink to one run, and the running lights take their cells from RoomTexture.
  ExpectSteps(Runs(), {{SlotDisc, &ReelStripTexture, true, D, nullptr, false},
                       {SlotRiskKey, &LampTexture, true, D, nullptr, false},
                       {SlotCentDigit, &LampTexture, true, D, nullptr, false},
                       {SlotDigit, &LampTexture, true, D, nullptr, false},
                       {SlotWinPlan9, &LampTexture, true, D, nullptr, false},
                       {SlotRiskInfo, &GlassTexture, true, D, nullptr, false},
                       {SlotMoneyTray, &GlassTexture, false, D, S1, false},
                       {SlotCoinSlot, &GlassTexture, false, D, S1, false},
                       {SlotCashout, &GlassTexture, false, D, S1, false},
                       {SlotCabinet, &GlassTexture, false, D, S1, false},
                       {SlotBackWall, &BackTexture, false, D, nullptr, false},
                       {SlotGlass, &GlassTexture, false, D, nullptr, true},
                       {SlotCoinInsert, &GlassTexture, true, D, nullptr, true},
                       {SlotSeriesLamp, &RiskLampTexture, true, D, nullptr, false},
                       {SlotRiskLamp, &RiskLampTexture, true, D, nullptr, false},
                       {SlotRunLight, &RoomTexture, true, D, nullptr, false},
                       {SlotWall, &BackgroundTexture, false, D, nullptr, false}});
}

TEST_F(MachineRendererTest, LeverPreviewHasNoRoomAndTheFixedLight) {
  LoadLever();
  Machine.HasEnvironmentMap = 0;
  GameState = GameStateMenus;
  RenderFrame();
  EXPECT_TRUE(DrawsOf(SlotRoom).empty());
  EXPECT_FALSE(DrawsOf(SlotCabinet).empty()) << "lever and cabinet are still drawn";
  EXPECT_FALSE(DrawsOf(SlotLever).empty());
  // Reels are skipped because they have a light of their own; every other part must have changed
  // from 0.25 to 0.5.
  for (const TDrawRecord &R : Video.Recorder.Records)
    if (R.Slot != SlotReel) {
      EXPECT_FLOAT_EQ(R.Ambient, FixedAmbient) << R.Slot;
    }
}

TEST_F(MachineRendererTest, DiscMachineDrawOrder) {
  LoadDisc();
  RenderFrame();
  const float D = DefinitionAmbient;
  ExpectSteps(Only({0, 1, 2, 3, 4, 8, 9, 10}),
              {{SlotRiskInfo, &GlassTexture, true, D, nullptr, false},
               {SlotRiskInfo, &GlassTexture, true, D, nullptr, false},
               {SlotMoneyTray, &GlassTexture, false, D, &SphereTexture, false},
               {SlotMoneyTray, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCoinSlot, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCoinSlot, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCashout, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCashout, &GlassTexture, false, D, &SphereTexture, false},
               {SlotCabinet, &GlassTexture, false, D, &SphereTexture, false},
               {SlotBackWall, &BackTexture, false, D, nullptr, false},
               {SlotGlass, &GlassTexture, false, D, nullptr, true},
               {SlotWall, &BackgroundTexture, false, D, nullptr, false}});
  const std::vector<TDrawRecord> Tray = DrawsOf(SlotMoneyTray), Info = DrawsOf(SlotRiskInfo);
  // _41 is the x of the world matrix: TrayX = 30 places one tray at 30 and its mirror image at
  // -30, in that order.
  EXPECT_FLOAT_EQ(Tray[0].World._41, 30);
  EXPECT_FLOAT_EQ(Tray[1].World._41, -30);
  EXPECT_FLOAT_EQ(Info[0].World._41, -56);
  EXPECT_FLOAT_EQ(Info[1].World._41, 56);
  // Both panels show neighbouring cells of one width: the second starts at 0.517578125 +
  // 0.16796875 = 0.685546875. A V scale of 1 with offset 0 takes the full height of the picture.
  EXPECT_FLOAT_EQ(Info[0].Cell[0], 0.16796875f);
  EXPECT_FLOAT_EQ(Info[0].Cell[1], 1.0f);
  EXPECT_FLOAT_EQ(Info[0].Cell[2], 0.517578125f);
  EXPECT_FLOAT_EQ(Info[1].Cell[2], 0.685546875f);
  EXPECT_FLOAT_EQ(Info[1].Cell[3], 0.0f);
}

TEST_F(MachineRendererTest, DiscPreviewHasNoWallAndTheFixedLight) {
  LoadDisc();
  GameState = GameStateMenus;
  // The preview needs both the menu state and this page; the second half of the test changes the
  // page alone.
  MenuPage = PageMachine;
  Machine.HasMoneyTray = 0;
  // With the flag off, a TrayX this small must not bring the trays back, whereas LoadDisc's 30
  // stands for a pair.
  Machine.TrayX = 0.5f;
  RenderFrame();
  EXPECT_TRUE(DrawsOf(SlotWall).empty());
  EXPECT_TRUE(DrawsOf(SlotMoneyTray).empty());
  // Without this the loop below would pass on an empty frame.
  ASSERT_FALSE(Video.Recorder.Records.empty());
  for (const TDrawRecord &R : Video.Recorder.Records) EXPECT_FLOAT_EQ(R.Ambient, FixedAmbient) << R.Slot;
  // Outside the machine page the wall returns, also in the menus.
  MenuPage = 1;
  RenderFrame();
  EXPECT_EQ(DrawsOf(SlotWall).size(), 1u);
}

TEST_F(MachineRendererTest, DiscWithoutRiskLadderHasNoRunningLights) {
  LoadDisc();
  Machine.HasRunningLights = 1;
  Machine.RunLightCount = 3;
  // Either lack is enough to drop the lights: steps without a ladder, or a ladder without steps.
  for (auto [Ladder, Steps] : {std::pair<int, int>{0, 5}, {1, 0}}) {
    Machine.HasRiskLadder = uint8_t(Ladder);
    Machine.RiskSteps = uint8_t(Steps);
    RenderFrame();
    // Running lights are the disc parts that use RoomTexture, so a frame without its handle has
    // none of them.
    for (const TDrawRecord &R : Video.Recorder.Records) EXPECT_NE(R.Texture0, Handle(RoomTexture)) << R.Slot;
  }
}

TEST_F(MachineRendererTest, BetCoinCellFollowsTheBetStep) {
  LoadLever();
  struct Case {
    uint8_t CreditDisplay, BetStep;
    float U, V;
  };
  // Coin pictures lie four to a row, 0.22265625 apart, starting at 0.0025. Step s takes column (s
  // - 1) % 4 and row (s - 1) / 4: step 8 gives column 3, row 1, thus U = 0.0025 + 3 * 0.22265625 =
  // 0.67046875 and V = 0.22515625. With a credit display, or for a step outside 1 to 8, the coin
  // keeps the third cell of the first row.
  const Case Cases[] = {{0, 1, 0.0025f, 0.0025f},        {0, 2, 0.22515625f, 0.0025f}, {0, 3, 0.4478125f, 0.0025f},
                        {0, 4, 0.67046875f, 0.0025f},    {0, 5, 0.0025f, 0.22515625f}, {0, 8, 0.67046875f, 0.22515625f},
                        {1, 1, 0.4478125f, 0.0025f},     {1, 7, 0.4478125f, 0.0025f},  {0, 0, 0.4478125f, 0.0025f},
                        {0, 9, 0.4478125f, 0.0025f}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.CreditDisplay) + " step " + std::to_string(C.BetStep));
    Machine.HasCreditDisplay = C.CreditDisplay;
    Machine.BetStep = C.BetStep;
    // In this phase, with the animation at rest, the coin is drawn whether or not there is a
    // credit display.
    Machine.Phase = 0;
    Machine.PlayCoinAnim = 0;
    RenderFrame();
    const std::vector<TDrawRecord> Coin = DrawsOf(SlotPlayCoin);
    ASSERT_EQ(Coin.size(), 1u);
    EXPECT_FLOAT_EQ(Coin[0].Cell[0], 0.21765625f);
    EXPECT_FLOAT_EQ(Coin[0].Cell[1], 0.21765625f);
    EXPECT_NEAR(Coin[0].Cell[2], C.U, 1e-6);
    EXPECT_NEAR(Coin[0].Cell[3], C.V, 1e-6);
  }
}

TEST_F(MachineRendererTest, TrayCoinsStackBelowTheirLimitWithRoundedAlpha) {
  LoadLever();
  TMachine &M = Machine;
  // Fills the coin positions and angles that the draws are compared with below.
  Game.ScatterTrayCoins(true);
  M.TrayCoins = 10;
  // Coin i lies at 2 + 0.5 * i. Coin 5 at 4.5 is drawn, but coin 6 would lie at exactly 5, and the
  // limit itself is excluded.
  M.TrayCoinZBase = 2, M.TrayCoinZMax = 5;
  M.HasCreditDisplay = 0;
  M.BetStep = 6;
  M.Phase = 30;
  RenderFrame();
  const std::vector<TDrawRecord> Coins = DrawsOf(SlotTrayCoin);
  ASSERT_EQ(Coins.size(), 5u) << "heights 2.5 .. 4.5 lie below 5";
  for (size_t k = 0; k < Coins.size(); ++k) {
    // Coins count from 1, so entry 0 of the position arrays is not used by these draws.
    const int i = int(k) + 1;
    EXPECT_FLOAT_EQ(Coins[k].World._41, M.TrayCoinX[i]);
    EXPECT_FLOAT_EQ(Coins[k].World._42, 2 + 0.5f * float(i));
    // TrayCoinY is a depth: it goes to world z, while the stacking height goes to world y.
    EXPECT_FLOAT_EQ(Coins[k].World._43, M.TrayCoinY[i]);
    EXPECT_NEAR(Coins[k].World._11, std::cos(M.TrayCoinAngle[i]), 1e-5);
    EXPECT_NEAR(Coins[k].Cell[2], 0.22515625f, 1e-6) << "the bet coin's cell of step 6";
    EXPECT_NEAR(Coins[k].Cell[3], 0.22515625f, 1e-6);
  }
  // Coin 255 would lie at 2 + 127.5 = 129.5, well below 1000, so here it is the count that is
  // capped and not the height.
  M.TrayCoins = 400, M.TrayCoinZMax = 1000;
  M.HasCreditDisplay = 1;
  RenderFrame();
  ASSERT_EQ(DrawsOf(SlotTrayCoin).size(), 255u);
  EXPECT_NEAR(DrawsOf(SlotTrayCoin)[0].Cell[2], 0.67046875f, 1e-6) << "the fixed coin cell";

  M.TrayCoins = 1;
  // The alpha is rounded to a byte, halves to the even neighbour, before it is divided by 255:
  // 127.5 becomes 128 but 126.5 becomes 126. Values outside the range are clamped, and NaN gives
  // 0.
  const std::pair<float, float> Alphas[] = {
      {255, 1}, {300, 1}, {-3, 0}, {127.5f, 128.0f / 255}, {126.5f, 126.0f / 255}, {std::nanf(""), 0}};
  for (auto [Alpha, Want] : Alphas) {
    M.TrayCoinAlpha = Alpha;
    RenderFrame();
    // A coin of alpha 0 is still drawn, so the zero shows in the material and not in the count.
    ASSERT_EQ(DrawsOf(SlotTrayCoin).size(), 1u);
    EXPECT_FLOAT_EQ(DrawsOf(SlotTrayCoin)[0].MaterialAlpha, Want) << Alpha;
  }
  M.TrayCoins = 0;
  RenderFrame();
  EXPECT_TRUE(DrawsOf(SlotTrayCoin).empty());
}

TEST_F(MachineRendererTest, PlayCoinFollowsTheLeverFadesAndIsPicked) {
  LoadLever();
  TMachine &M = Machine;
  M.HasCreditDisplay = 0;
  M.TrayCoins = 0;
  // Puts the ray through (0, 0), where the coin is hit in phase 5.
  AimAt(0.5f, -0.5f);
  struct Case {
    uint8_t Phase;
    float Alpha;
    size_t Draws;
    bool Blend;
    float MaterialAlpha;
    uint8_t Hover;
  };
  // Phases 3 and 19 draw the coin but don't let it be picked, phase 5 does both, phase 70 blends
  // it by its alpha (63.5 rounds to 64, 999 clamps to 255), and phase 30 hides it.
  const Case Cases[] = {{3, 0, 1, false, 1, 0},       {5, 0, 1, false, 1, 1},  {19, 0, 1, false, 1, 0},
                        {70, 63.5f, 1, true, 64.0f / 255, 0}, {70, 999, 1, true, 1, 0}, {30, 0, 0, false, 0, 0}};
  for (const Case &C : Cases) {
    SCOPED_TRACE("phase " + std::to_string(C.Phase));
    M.Phase = C.Phase;
    M.PlayCoinAlpha = C.Alpha;
    // A value the renderer doesn't write itself, so the check shows that the flag is rewritten in
    // each frame, even when no coin is drawn.
    M.HoverBetCoin = 7;
    RenderFrame();
    const std::vector<TDrawRecord> Coin = DrawsOf(SlotPlayCoin);
    ASSERT_EQ(Coin.size(), C.Draws);
    if (C.Draws) {
      EXPECT_EQ(Coin[0].Blend, C.Blend);
      EXPECT_FLOAT_EQ(Coin[0].MaterialAlpha, C.MaterialAlpha);
    }
    EXPECT_EQ(M.HoverBetCoin, C.Hover);
  }
  // With a credit display the coin runs its insert animation.
  M.HasCreditDisplay = 1;
  E->FrameTime = 0.1f;
  M.PlayCoinAnim = 1;
  RenderFrame();
  // The animation advances by 250 per second: 1 + 0.1 * 250 = 26.
  EXPECT_FLOAT_EQ(M.PlayCoinAnim, 26);
  M.PlayCoinAnim = 90;
  RenderFrame();
  EXPECT_FLOAT_EQ(M.PlayCoinAnim, 0) << "past 100 it falls back";
  M.PlayCoinAnim = 0.4f;
  RenderFrame();
  // A value this close to zero counts as at rest; had it advanced, it would be 25.4.
  EXPECT_FLOAT_EQ(M.PlayCoinAnim, 0);
  // The phase is still 30 from the last case, which hides the coin without a credit display but
  // not with one.
  EXPECT_EQ(DrawsOf(SlotPlayCoin).size(), 1u);
}

TEST_F(MachineRendererTest, JackpotSignBlinksOnlyForJackpotOrHiscore) {
  LoadLever();
  TMachine &M = Machine;
  struct Case {
    uint32_t Tick;
    uint8_t Jackpot, NewHi;
    int32_t Balance;
    float V;
  };
  // The three cells lie 0.06640625 apart: dark at 0.2446875, hiscore at 0.31109375, jackpot at
  // 0.3775. Ticks 0 and 300 are lit and 150 is dark. A jackpot goes before a hiscore, and the
  // hiscore cell needs both the flag and a balance that reaches Hiscore: 500 does, 499 doesn't.
  const Case Cases[] = {{0, 0, 0, 0, 0.2446875f},     {0, 1, 0, 0, 0.3775f},        {150, 1, 0, 0, 0.2446875f},
                        {300, 1, 1, 500, 0.3775f},    {0, 0, 1, 500, 0.31109375f},  {150, 0, 1, 500, 0.2446875f},
                        {0, 0, 1, 499, 0.2446875f},   {0, 0, 0, 500, 0.2446875f}};
  Hiscore = 500;
  for (const Case &C : Cases) {
    FrameTick = C.Tick;
    M.JackpotWon = C.Jackpot;
    NewHiscore = C.NewHi;
    M.Balance = C.Balance;
    RenderFrame();
    const std::vector<TDrawRecord> Sign = DrawsOf(SlotJackpot);
    ASSERT_EQ(Sign.size(), 1u);
    EXPECT_FLOAT_EQ(Sign[0].Cell[0], 0.08289062f);
    EXPECT_FLOAT_EQ(Sign[0].Cell[1], 0.06140625f);
    EXPECT_FLOAT_EQ(Sign[0].Cell[2], 0.8950781f);
    EXPECT_FLOAT_EQ(Sign[0].Cell[3], C.V) << C.Tick << " " << int(C.Jackpot) << " " << int(C.NewHi);
  }
  M.HasJackpotSign = 0;
  RenderFrame();
  EXPECT_TRUE(DrawsOf(SlotJackpot).empty());
}

TEST_F(MachineRendererTest, PicksSetOnlyTheHoveredPart) {
  LoadLever();
  TMachine &M = Machine;
  M.HasCreditDisplay = 1;
  M.CashoutYawLimit = 10;
  // The parts stand at least 30 apart in x, so each aimed ray meets one of them at most.
  M.CoinSlotX[0] = 50, M.CoinSlotX[1] = 80, M.CoinSlotZ[1] = 0.5f;
  M.CashoutX[0] = -50, M.CashoutX[1] = -80;
  struct Case {
    const char *Name;
    float X, Y;
    float Yaw;
    int32_t Credit;
    float CoinSlot1Z;
    uint8_t Lever, Slot, Cashout;
    // The default stands for a second cash-out key that is present, so only the row with a
    // negative z has to name it.
    float Cashout1Z = 5;
  };
  // The first cash-out needs credit and a yaw beyond the limit of 10: 20 passes, 5 doesn't. The
  // second is picked at yaw -20 without credit. In the last row each of these conditions is met
  // for the first cash-out and both coin slots, so only the ray's height of about 40 makes it
  // miss.
  const Case Cases[] = {
      {"lever", 0, 0, 0, 0, 0.5f, 1, 0, 0},
      {"coin slot", 50, 0, 0, 0, 0.5f, 0, 1, 0},
      {"second coin slot absent", 80, 0, 0, 0, 0.5f, 0, 0, 0},
      {"second coin slot", 80, 0, 0, 0, 5, 0, 1, 0},
      {"cash-out, no credit", -50, 0, 20, 0, 0.5f, 0, 0, 0},
      {"cash-out with credit", -50, 0, 20, 100, 0.5f, 0, 0, 1},
      {"cash-out seen from the front", -50, 0, 5, 100, 0.5f, 0, 0, 0},
      {"second cash-out, no credit", -80, 0, -20, 0, 0.5f, 0, 0, 1},
      // A negative z means no second key (unlike the coin slot's |z| > 1):
      // nothing drawn there, nothing picked.
      {"second cash-out at a negative z", -80, 0, -20, 0, 0.5f, 0, 0, 0, -5},
      {"nothing", 0, 40, 20, 100, 5, 0, 0, 0},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    CameraYaw = C.Yaw;
    M.DisplayedCredit = M.Credit = C.Credit;
    M.CoinSlotZ[1] = C.CoinSlot1Z;
    M.CashoutZ[1] = C.Cashout1Z;
    // The 9 makes sure that a flag found at 0 was cleared by this frame and not left from an
    // earlier case.
    M.HoverLever = M.HoverCoinSlot = M.HoverCashout = 9;
    AimAt(C.X, C.Y);
    // The second cash-out key stands at z 5: aim along z through it too.
    RenderFrame();
    EXPECT_EQ(DrawsOf(SlotCashout).size(), C.Cashout1Z > 0 ? 2u : 1u);
    EXPECT_EQ(M.HoverLever, C.Lever);
    EXPECT_EQ(M.HoverCoinSlot, C.Slot);
    EXPECT_EQ(M.HoverCashout, C.Cashout);
  }
}

TEST_F(MachineRendererTest, EmptySlotsDrawAndPickNothing) {
  LoadLever();
  // Empties every model slot; TearDown calls it again, so a second call has to do no harm.
  FreeMachineAssets();
  TMachine &M = Machine;
  // The parts are switched on so that the empty slots, and not a cleared flag, are what keeps them
  // from being drawn.
  M.HasCreditDisplay = 1, M.HasGlass = 1, M.HasBackWall = 1, M.HasPlayCoin = 1, M.HasJackpotSign = 1;
  M.TrayCoins = 5;
  AimAt(0, 0);
  RenderFrame();
  EXPECT_TRUE(Video.Recorder.Records.empty());
  EXPECT_EQ(M.HoverLever, 0);
  // The family is changed without loading anything, so the disc renderer meets the same empty
  // slots.
  Machine.IsLeverMachine = 0;
  Machine.HasWallModel = 1, Machine.HasMoneyTray = 1;
  RenderFrame();
  EXPECT_TRUE(Video.Recorder.Records.empty());
}

TEST_F(MachineRendererTest, BoundsOnlySpeedUpPicking) {
  LoadLever();
  // The fixture mesh is one object and so has one bound. Without it PickSlot would have nothing to
  // shortcut and the comparison would prove little.
  ASSERT_EQ(MachineModelBounds[SlotCabinet].size(), 1u);
  // A fixed seed gives the same 400 placements and rays in each run, so a reported round can be
  // repeated.
  RandSeed = 7;
  const int Slots[] = {SlotCabinet, SlotLever, SlotGlass, SlotNudgeLamp};
  int Hits = 0;
  for (int Round = 0; Round < 400; ++Round) {
    const int S = Slots[Round % 4];
    D3DMATRIX Turn, Grow = IdentityMatrix(), W;
    BuildWorldMatrix(Turn, float(Random(200)) / 10 - 10, float(Random(200)) / 10 - 10, float(Random(60)) - 30,
                     float(Random(628)) / 100, float(Random(628)) / 100, float(Random(628)) / 100);
    // Stretches x and y by different amounts, so a bound scaled by one axis alone would be too
    // small and would turn away real hits.
    Grow._11 = 0.5f + float(Random(40)) / 10, Grow._22 = 0.5f + float(Random(40)) / 10;
    MultiplyMatrices(Grow, Turn, W);
    // Neither pick takes a matrix: both test the part where this draw placed it, so the draw has
    // to come first.
    DrawSlot(S, W, false);
    // A ray past the part's place, within a few units of it, from either side.
    const D3DVECTOR Dir{float(Random(100)) / 100 - 0.5f, float(Random(100)) / 100 - 0.5f,
                        Random(2) ? 1.0f : -1.0f};
    const float Tx = W._41 + float(Random(60)) / 10 - 3, Ty = W._42 + float(Random(60)) / 10 - 3, Tz = W._43;
    // Starts 60 direction lengths before the target point, so the ray passes through that point
    // whichever way it runs.
    E->PickRay.Origin = D3DVECTOR{Tx - 60 * Dir.x, Ty - 60 * Dir.y, Tz - 60 * Dir.z};
    E->PickRay.Direction = Dir;
    // Tests the mesh itself and serves as the reference; PickSlot may use the bounds to skip
    // misses, but must never give another answer.
    const bool Full = MachineModels[S]->Pick(E->PickRay);
    EXPECT_EQ(PickSlot(S), Full) << "round " << Round;
    Hits += Full ? 1 : 0;
  }
  EXPECT_GT(Hits, 20) << "the rays hit often enough to compare";
}

TEST(AlphaByteTest, RoundsHalfToEvenAndClamps) {
  // Halves go to the even neighbour, so 1.5 and 2.5 both give 2 and 254.5 gives 254. Large finite
  // values clamp to 255, but infinity gives 0.
  const std::pair<float, int> Cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},     {254.5f, 254},
                                         {255.4f, 255}, {1e9f, 255}, {-0.6f, 0}, {INFINITY, 0}};
  for (auto [In, Out] : Cases) EXPECT_EQ(AlphaByte(In), Out) << In;
}

} // namespace
