// The game: one instance `MainGame` of TMainGame drives play, the
// likelihood calculation and the simulation, evaluates wins and owns the
// machine's files. The class has no fields; all state is global
// (game/u_Machine.h).
#pragma once
#include <cstdint>
#include <string>

class TMainGame {
public:
  // Life cycle around a machine (u_MainGame).
  // The game's defaults, once before the first machine is loaded.
  void InitDefaults();
  // Loads the machine MachineIndex (0 when the index is beyond the list):
  // definition, graphics, sounds. The definition's failures are raised as
  // EMachineDefinitionError.
  void SwitchMachine();
  // Starts the page transition to the machine's wall picture.
  void LoadWallPicture();
  // Camera angles and distance from SavedCamera; the eye follows.
  void ApplySavedCamera();
  // Resets the play state when play or a game mode starts; credit, special
  // games, series lamps, jackpot, bet step and camera stay.
  void NewSession();

  // Player input (u_Coins). Each reads the input state of this frame.
  // The start, stop or risk key counts now, after the machine's reaction
  // delay.
  bool StartKeyPressed();
  // Lever machine with a credit display: one coin of 1 to 5 bets; the
  // credit added in cents (0 = none).
  uint16_t InsertCoinLever();
  // Disc machine: one coin; its value in 10-cent units (0 = none).
  uint8_t InsertCoinDisc();
  // Lever machine: bet-line hover and the next or previous allowed bet step
  // on request (Force: always).
  void SelectBet(bool Force);
  // Lever machine: PayingOut on request.
  void CheckPayoutLever();
  // Disc machine: PayingOut on request, the end of a running competition,
  // and with Apply the credit paid out.
  void CheckPayoutDisc(bool Apply);

  // The lever machine's game flow (u_LeverMachine): one step of the state
  // machine on Machine.Phase per frame.
  void RunLeverMachine();
  // Disc machine game flow (u_DiscMachine). One step of the flow on
  // Machine.Phase; the frame drivers call it once per frame.
  void RunDiscMachine();
  // The running light's lamp RunLightLit: Weighted draws the final lamp by
  // the cumulative weights, otherwise the light moves to another lamp.
  void PickRunLight(bool Weighted);

  // Machine asset loading (u_MachineAssets): textures, meshes, sounds.
  void LoadMachineGraphics(bool LoadTextures, bool LoadMeshes);
  void LoadMachineSounds();
  // Tray coins (game): new places of the tray coins.
  void ScatterTrayCoins(bool Full);

  // Machine renderer (render/): draw order, lights and texture cells.
  void RenderMachine();
  void SetBetCoinCell();
  // (end of the machine renderer)

  // Reels and discs (render/).
  void RenderLeverReels();
  void RenderDiscs();
  void RenderDiscReels();
  // Advances reel Reel's swing by one frame; its swing angle in degrees.
  float ReelBounce(uint8_t Reel);
  // (end of reels and discs)

  // Counting displays: drums and digits (render/).
  void RenderCreditDrums();
  void RenderCounterDrum();
  void RenderCounterDrumPair();
  void RenderLeverCreditDisplay();
  void RenderDiscDigits();
  void RenderBetDigits();
  void RenderJackpotDigits();
  void RenderCoinInsert();
  // (end of the counting displays)

  // Machine body parts (render/).
  void RenderLeverAndBody();
  void RenderDiscBody();
  void RenderMoneyTray();
  void RenderRoom();
  void RenderWallBackground();
  void RenderBackWall();
  void RenderGlass();
  void RenderRiskInfo();
  void RenderJackpot();
  void RenderPlayCoin();
  void RenderTrayCoins();
  // (end of the body parts)

  // Keys, lamp panels and hover flags (render/).
  void RenderLeverKeys();
  void RenderNudge();
  void RenderDiscKeys();
  void RenderWinPlanPanel();
  void RenderSeriesLamps();
  void RenderRunLights();
  void RenderRiskLadder();
  // (end of keys and lamps)

  // Game keys and orbit camera (game/). Once per frame in the game states:
  // polls the input, ends the competition intro on SPACE, leaves for the
  // machine page on ESCAPE, SHIFT+I and the camera keys.
  void HandleGameKeys();
  // The eye of the camera from the camera angles and distance.
  void UpdateCamera();
  // (end of game keys and camera)

  // Game-screen help and statistics lines (game/).
  void UpdateStatistics();
  // The lever machine's help lines return.
  void ShowLeverHelpLines();
  // (end of help and statistics lines)

  // Frame drivers of the game states (game/play/): play and competition,
  // likelihood calculation and simulation.
  void FramePlay();
  void FrameLikelihood();
  void FrameSimulation();
  // One random trial of the likelihood calculation.
  void LikelihoodStep();
  // Steps the hovered reels on clicks; the evaluation's result when a reel
  // changed, else 0.
  uint8_t SetReelsByMouse();
  // (end of the frame drivers)

  // Win evaluation (u_WinEvaluation). The win of the stopped combination:
  // 10-cent units on a disc machine, the win-table value or the jackpot
  // code on a lever machine. UpdateFeatures: this evaluation closes a game
  // and books series lamps, win plan and extra wins. A win is booked into
  // the credit and enters the risk ladder only in GameStatePlay.
  uint8_t EvaluateWin(bool UpdateFeatures);
  // The special games of the step a won risk would reach, added to the
  // counter, exceed SpecialGamesMax. Positions without a step above them
  // (RiskPos 0 or beyond the ladder) never exceed.
  bool RiskStepExceedsLimit();
  // Complete series groups go out.
  void ClearCompletedSeries();
  // The counter lamps of the win plan follow SpecialGames (UseTarget) or
  // DisplayedSpecialGames.
  void UpdateWinPlanLamps(bool UseTarget);

  // Machine files (u_MachineFiles). Reading never fails: missing files and
  // lines take their defaults, values out of range are clamped. A failed
  // write is reported on standard error.
  // Load true reads the state file, false writes it (not while a preset is
  // active).
  void MachineStateFile(bool Load);
  // Load true reads the hiscore file, false writes a pending new hiscore;
  // Text receives the hiscore line's text.
  void HiscoreFile(bool Load, std::string &Text);
  // Reads the preset file when there is one and sets PresetActive.
  void LoadPresetFile();

  // Releases what the game loaded: the machine's models and textures.
  void FreeResources();
};

extern TMainGame *MainGame;

// The text of the likelihood set-up page's profit line for a win in
// 10-cent units.
std::string LikelihoodProfitText(uint8_t Profit);
// Plays a sound slot with the flags of every game sound, while SoundOn;
// LoopGameSound repeats it until it is stopped.
void PlayGameSound(int32_t Slot);
void LoopGameSound(int32_t Slot);
// Stops the music track and, with StopAllFirst, the sound slots 1 to
// LastMachineSound + 8.
void StopMusicAndSounds(bool StopAllFirst);
// The wall picture of the current machine, relative to the graphics
// folder.
std::string WallPictureName();
// The bet of a bet step 1..8 in cents (HasCreditDisplay: the credit-display
// table, else the coin machine's); 0 for a step outside 1..8.
int32_t BetOfStep(uint8_t Step, bool CreditDisplay);
// The lever machine's bet step is its highest allowed one (the jackpot
// pays only there).
bool HighestBetStep();
// The pay-out of the whole credit: the display counts it down to 0. While
// the display still counts toward the credit the request waits (nothing
// happens; PayingOut stays set and the flow asks again).
void PayOutCredit();
// Money onto or off the booked credit (in the simulation onto or off
// SimBalance instead). Both take the credit as it is booked,
// whatever the display still counts, except a pay-out still counting down:
// it stops where the display stands first. ShowAtOnce: the display jumps
// by the amount too.
void BookOntoCredit(int64_t Amount, bool ShowAtOnce = false);
void TakeFromCredit(int64_t Amount);
// The simulation and the likelihood calculation play the machine without
// the player's money: coins, stakes, wins and pay-outs never reach the
// credit there (the simulation's stakes and wins go to SimBalance).
bool PlaysWithoutCredit();
