// The frame drivers of the game states: play and competition, the
// likelihood calculation and the simulation. They sit above the machine
// renderer, which they call once per frame. Each frame takes one of three
// paths: a follow-up fade (the machine under the fading page picture), a
// page transition (only the transition and the cursor), or the game frame.
#include <cstdlib>
#include <string>
#include "engine/qv_engine.h"
#include "engine/u_input.h"
#include "engine/u_random.h"
#include "engine/u_surface.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/kit/u_MenuLines.h"
#include "game/u_MachineAssets.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"

namespace {

constexpr int32_t NewRecordSound = 1;
constexpr uint32_t Opaque = 0xFFFFFFFFu;
constexpr uint32_t CreditVeil = 0x55000000u, CreditBand = 0xAA000000u;
constexpr uint8_t PhaseIdleDisc = 10;
constexpr double DegToRad = 0.017453292519943295769;

void DrawCursor(uint32_t Color) {
  if (Cursor) Cursor->Draw(Mouse.HotSpotX, Mouse.HotSpotY, ScaleX, Color);
}

void DrawLines() {
  if (Menu) Menu->DrawLines();
}

void DrawHintWhenShown() {
  if (Menu && ShowHints) Menu->DrawHint();
}

void DrawFpsWhenShown() {
  if (Menu && ShowFps) Menu->DrawFps();
}

void HoverAndClicks() {
  if (!Menu) return;
  Menu->UpdateHover();
  Menu->HandleClicks();
}

void UpdatePickRay() {
  if (Engine) Engine->UpdatePickRay(POINT{Mouse.X, Mouse.Y});
}

void ClearClicks() {
  Mouse.LeftClick = false;
  Mouse.RightClick = false;
}

void StepMachineFlow(TMainGame &G) {
  if (Machine.IsLeverMachine)
    G.RunLeverMachine();
  else
    G.RunDiscMachine();
}

// The lines once more while a disc machine stands idle without credit.
bool IdleWithoutCredit() {
  const TMachine &M = Machine;
  return M.DisplayedCredit == 0 && M.Credit == 0 && M.Phase == PhaseIdleDisc;
}

// The start of every game frame, then paths A and B. False: no transition
// runs, the caller's game frame follows (its sprite batch is open).
bool TransitionFrame(TMainGame &G) {
  if (Engine) Engine->SetLighting(true);
  BeginSpriteBatch();
  if (TransitionKind == 0) return false;
  if (TransitionKind == 4) {
    // A: the page picture fades out over the machine; no keys, no flow.
    if (!Machine.HasWallModel) DrawFullScreen(BackgroundTexture, Opaque);
    DrawHintWhenShown();
    EndSpriteBatch();
    G.RenderMachine();
    BeginSpriteBatch();
    if (Effects) Effects->Render(255, true, true);
    DrawCursor(GameCursorColor);
    EndSpriteBatch();
    if (Menu) Menu->UpdateHover();
    return true;
  }
  // B: a page transition; when it ends the follow-up fade starts.
  if (Effects) Effects->Render(0, true, true);
  if (TransitionKind == 0) {
    if (TransitionSetup.FadeKind != 0 && Effects)
      Effects->StartTransition("X", TransitionSetup.FadeKind, TransitionSetup.FadeDuration, 0, false);
    DrawFullScreen(BackgroundTexture, Opaque);
  }
  DrawCursor(Mouse.CursorColor);
  EndSpriteBatch();
  return true;
}

// Number texts of the game screens.
std::string Num(int64_t V) { return std::to_string(V); }
std::string Blanks(size_t N) { return std::string(N, ' '); }

// The competition's status lines, end and final screen (drawn inside the
// open sprite batch).
void CompetitionLines() {
  TMachine &M = Machine;
  const bool Texts = Language == 0 || Language == 1;
  const bool English = Language == 0;
  if (CompetitionIntro) {
    DrawLines();
    return;
  }
  if (CompetitionRunning) {
    if (Texts) {
      MenuLines[1].Text = (English ? " GAME NO: " : " SPIEL NR: ") + Num(CompetitionGame) + Blanks(24);
      MenuLines[2].Text = (English ? " POINTS: " : " PUNKTE: ") + Num(CompetitionPoints) + Blanks(24);
    }
    DrawLines();
    if (M.Stake > M.DisplayedCredit && M.Phase == PhaseIdleDisc) {
      // Over: the machine pays out what is left.
      M.PayingOut = 1;
      CompetitionRunning = 0;
      CompetitionCredit = M.DisplayedCredit;
    }
    return;
  }
  if (M.Phase == PhaseIdleDisc && M.Stake > M.DisplayedCredit) {
    // The final screen; its page lines are live.
    const bool Record = CompetitionPoints > CompetitionHiscore;
    if (Record) {
      if (!NewCompetitionHiscore) PlayGameSound(NewRecordSound);
      NewCompetitionHiscore = 1;
    } else {
      NewCompetitionHiscore = 0;
    }
    if (Texts) {
      MenuLines[1].Text = (English ? " POINTS: " : " PUNKTE: ") + Num(CompetitionPoints) + Blanks(24);
      MenuLines[2].Text =
          (English ? " HISCORE POINTS: " : " REKORD-PUNKTE: ") + Num(CompetitionHiscore) + Blanks(24);
      if (Record)
        MenuLines[3].Text = English ? " CONGRATULATIONS! NEW HISCORE!!                      "
                                    : " GRATULATION! NEUER REKORD!!                      ";
      else
        MenuLines[3].Text = English ? " NO NEW HISCORE...                                    "
                                    : " KEIN NEUER REKORD...                              ";
    }
    DrawLines();
    HoverAndClicks();
    return;
  }
  // Paying out, the last games.
  if (Texts)
    MenuLines[1].Text = English ? " GAME NO: " + Num(CompetitionGame) + " (LAST GAME).....       "
                                : " SPIEL NR: " + Num(CompetitionGame) + " (LETZES SPIEL).....   ";
  DrawLines();
}

// The cursor colour of the play screen: a key, the coin slot, the cash-out
// key, the bet coin or the lever under the mouse.
bool PlayHover() {
  const TMachine &M = Machine;
  for (int i = 0; i <= 7; ++i)
    if (M.Hover[i]) return true;
  if (M.HoverCoinSlot || M.HoverCashout || M.HoverBetCoin || M.HoverLever) return true;
  if (NudgeSetup.NudgeMax > 0)
    for (int i = 8; i <= 18; ++i)
      if (M.Hover[i]) return true;
  return false;
}

// "-12.30": the sign, the whole units and the cents of a balance in cents.
std::string SimMoney(int32_t Balance, bool &CentsBelowTen) {
  int64_t V = Balance, Units = V / 100, Cents = std::llabs(V - Units * 100);
  CentsBelowTen = Cents < 10;
  return std::string(V < 0 ? "-" : "") + Num(std::llabs(Units)) + "." + (Cents < 10 ? "0" : "") + Num(Cents);
}

// Text minus its last N characters (a shorter text loses what it has).
std::string CutEnd(const std::string &Text, size_t N) { return Text.substr(0, Text.size() > N ? Text.size() - N : 0); }

} // namespace

void TMainGame::FramePlay() {
  TMachine &M = Machine;
  if (TransitionFrame(*this)) return;
  // C: the game frame.
  if (!M.HasWallModel) DrawFullScreen(BackgroundTexture, Opaque);
  EndSpriteBatch();
  // What was held at the previous poll, before the keys poll again.
  if (TQVInputEngine *In = Engine ? Engine->InputEngine : nullptr) {
    MouseLatch = In->IsMouseButtonDown(0) || In->IsMouseButtonDown(1);
    ReturnLatch = In->IsKeyDown(28);
    CoinKeysDown = 0;
    for (uint8_t Key = 59; Key <= 63; ++Key)
      if (In->IsKeyDown(Key)) CoinKeysDown = 1;
  }
  HandleGameKeys();
  if (GameState != GameStateMenus && CompetitionIntro == 0) StepMachineFlow(*this);
  RenderMachine();
  UpdatePickRay();
  BeginSpriteBatch();
  if (CompetitionOn && GameState != GameStateMenus) CompetitionLines();
  if (M.HasCreditDisplay) {
    if (M.DisplayedCredit < M.Bet && M.Phase < 6)
      DrawFullScreen(BackTexture, CreditVeil);
    else if (TQVSpriteEngine *S = EngineSprites())
      S->DrawScaled(0, 0, float(Engine->Width), 35.0f * TextScaleY, BackTexture, false, CreditBand);
  }
  if (M.IsLeverMachine || (M.Phase == PhaseIdleDisc && ((M.DisplayedCredit == 0 && M.Credit == 0) ||
                                                        M.DisplayedCredit < int32_t(M.Stake))))
    DrawLines();
  DrawHintWhenShown();
  DrawCursor(PlayHover() ? GameCursorHoverColor : GameCursorColor);
  EndSpriteBatch();
  DrawFpsWhenShown();
  ClearClicks();
}

void TMainGame::FrameLikelihood() {
  TMachine &M = Machine;
  if (TransitionFrame(*this)) return;
  if (!M.HasWallModel) DrawFullScreen(BackgroundTexture, Opaque);
  EndSpriteBatch();
  if (MenuPage == PageLikelihoodSetup) {
    SetReelsByMouse();
  } else {
    for (int i = 0; i < 100; ++i) LikelihoodStep();
  }
  HandleGameKeys();
  RenderMachine();
  UpdatePickRay();
  BeginSpriteBatch();
  DrawLines();
  HoverAndClicks();
  if (IdleWithoutCredit()) DrawLines();
  DrawHintWhenShown();
  // The middle reel gives way to an outer reel it overlaps.
  if (M.Hover[25] || M.Hover[27]) M.Hover[26] = 0;
  bool Hovered = M.Hover[25] || M.Hover[26] || M.Hover[27] || M.Hover[28];
  DrawCursor(Hovered ? GameCursorHoverColor : GameCursorColor);
  EndSpriteBatch();
  DrawFpsWhenShown();
  ClearClicks();
}

uint8_t TMainGame::SetReelsByMouse() {
  TMachine &M = Machine;
  bool Changed = false;
  for (int Reel = 0; Reel < 5; ++Reel) {
    if (!M.Hover[25 + Reel]) continue;
    const uint8_t n = M.ReelSymbols[Reel];
    if (n == 0) continue;
    uint8_t &Pos = M.ReelPosition[Reel];
    auto SetAngle = [&] { M.ReelAngle[Reel] = float(double(Pos) * double(M.ReelStep[Reel]) * DegToRad); };
    if (Mouse.LeftClick) {
      Pos = Pos == 0 || Pos >= n ? uint8_t(n - 1) : uint8_t(Pos - 1);
      SetAngle();
      Changed = true;
    }
    if (Mouse.RightClick) {
      Pos = Pos + 1 >= n ? 0 : uint8_t(Pos + 1);
      SetAngle();
      Changed = true;
    }
  }
  return Changed ? EvaluateWin(false) : 0;
}

void TMainGame::LikelihoodStep() {
  TMachine &M = Machine;
  TLikelihood &L = Likelihood;
  if (L.RunsDone >= 10) return;
  uint8_t Saved[3];
  for (int k = 0; k < 3; ++k) {
    Saved[k] = M.ReelPosition[k];
    M.ReelPosition[k] = uint8_t(Random(M.ReelSymbols[k]));
  }
  const uint8_t r = uint8_t(L.RunsDone + 1);
  L.Trials[r] += 1;
  EvaluateWin(false);
  if (L.TrialCode == L.TargetCode) {
    L.RunsDone = r;
    std::string &Run = MenuLines[r + 2].Text;
    Run = CutEnd(Run, 13) + "1:" + Num(L.Trials[r]) + Blanks(13);
    uint32_t Sum = 0;
    for (uint8_t k = 1; k <= r; ++k) Sum += L.Trials[k];
    const std::string Mean = "1:" + Num(Sum / r) + Blanks(14);
    if (Language == 0)
      MenuLines[13].Text = "RESULT ALL IN ONE: " + Mean;
    else if (Language == 1)
      MenuLines[13].Text = "ERGEBNIS GESAMT: " + Mean;
    else
      MenuLines[13].Text += Mean;
    if (L.RunsDone == 10) {
      if (Language == 0)
        MenuLines[2].Text = "CALCULATIONS FINISHED      ";
      else if (Language == 1)
        MenuLines[2].Text = "BERECHNUNGEN BEENDET      ";
    }
  }
  for (int k = 0; k < 3; ++k) M.ReelPosition[k] = Saved[k];
}

void TMainGame::FrameSimulation() {
  TMachine &M = Machine;
  if (TransitionFrame(*this)) return;
  if (!M.HasWallModel) DrawFullScreen(BackgroundTexture, Opaque);
  EndSpriteBatch();
  if (SimGames < 1000) StepMachineFlow(*this);
  RenderMachine();
  UpdatePickRay();
  BeginSpriteBatch();
  if (GameState != GameStateMenus) {
    if (Language == 0 || Language == 1) {
      const bool English = Language == 0;
      bool CentsBelowTen = false;
      const std::string Money = SimMoney(SimBalance, CentsBelowTen);
      MenuLines[3].Text = (English ? "GAME NO: " : "SPIEL NR: ") + Num(SimGames) + Blanks(5);
      MenuLines[4].Text =
          (English ? "WON MONEY: " : "GEWONNENES GELD: ") + Money + Blanks(CentsBelowTen ? 12 : 13);
    }
    DrawLines();
    HoverAndClicks();
  }
  if (IdleWithoutCredit()) DrawLines();
  DrawHintWhenShown();
  DrawCursor(GameCursorColor);
  EndSpriteBatch();
  DrawFpsWhenShown();
  ClearClicks();
  HandleGameKeys();
  // The simulation played the machine's credit and lamps: the preset
  // returns.
  if (GameState == GameStateMenus) LoadPresetFile();
}
