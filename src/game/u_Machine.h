// The machine being played or shown and the game's globals: `Machine`
// (definition data and play state), the reels' bounce records
// `ReelMotion`, the nudge feature `NudgeSetup`, the machine's light, the
// camera variables, the likelihood record and the counters of the
// competition, the simulation and the hiscores.
//
// Arrays whose first index is not 0 keep their natural index where the
// count allows it: `BetStepAllowed`[1..8] and `TrayCoinX`[1..255] leave
// element 0 unused; `SpecialSymbolWin`[code - 91], `ScatterWin`[code - 92]
// and `RiskTone`[position + 1] (positions -1..24) are offset.
#pragma once
#include <cstdint>
#include <string>
#include "engine/u_typedefs.h"

// Money arithmetic wraps in 32 bits, as the machine's counters do.
inline int32_t Wrap32(int64_t V) { return int32_t(uint32_t(uint64_t(V))); }

struct TMachine {
  float ReelAngle[5];
  int32_t Strip[3][24];
  uint8_t ReelPosition[5];
  uint8_t ReelStoppable[4];
  uint8_t SpecialSymbolWin[9]; // symbols 91..99
  uint8_t ScatterWin[8];       // symbols 92..99
  int32_t WinTable[30];
  uint8_t BetStepAllowed[9]; // steps 1..8
  uint8_t LowBetSteps;
  uint8_t HighBetSteps;
  uint8_t ForcedPayout;
  uint8_t RiskKeyOneSide;
  uint8_t HasRiskLadder;
  uint8_t HasTwoRiskKeys;
  uint8_t JackpotWon;
  uint8_t HasRunningLights;
  uint8_t HasStartKey;
  uint8_t HasReels;
  uint8_t DigitalCounters;
  uint8_t HasSpecialGames;
  uint8_t SingleCounterDrum;
  uint8_t HasEnvironmentMap;
  float SeriesLampX[12], SeriesLampY[12];
  int32_t RiskTone[26]; // positions -1..24
  int16_t TrayCoinArea[4];
  int16_t TrayCoinZMax, TrayCoinZBase;
  float TrayCoinX[256], TrayCoinY[256], TrayCoinAngle[256]; // coins 1..255
  float SeriesLampZ;
  uint8_t SeriesLampLit[12];
  int8_t SeriesLampSymbol[12];
  uint8_t SeriesGroupEnd[4];
  int32_t SeriesGroupPayout[4];
  float RiskLampZ[24], RiskLampX[24], RiskLampY[24];
  uint8_t Hover[30];
  int32_t RiskValue[24];
  float WinPlanLampX[40], WinPlanLampY[40];
  float WinPlanLampZ;
  uint8_t WinPlanLampNumber[40];
  int32_t WinPlanEntry[40];
  uint8_t WinPlanLampLit[40];
  uint8_t WinPlanLampShape[40];
  float KeyX[9], KeyY[9];
  float KeyZ;
  float BackWallZ;
  float TrayCoinAlpha;
  float PlayCoinAlpha;
  float CreditDigitX[7], CreditDigitY[7];
  float CreditDigitZ[3];
  float ReelX[5], ReelY[5], ReelZ[5];
  float RiskLampCells[7];
  float RunLightCells[7];
  uint8_t ReelSymbols[5];
  float ReelStep[5];
  float ReelTilt;
  float RiskInfoLeftZ, RiskInfoRightZ;
  float GlassZ;
  float TrayX, TrayY, TrayZ;
  float SpinAngle;
  float LookAtHeight;
  float StartKeyDelay;
  float RunLightZ;
  float LeverAngle;
  float PlayCoinAnim;
  float StopAngleOffset;
  float RunLightX[14], RunLightY[14];
  uint8_t RunLightValue[14];
  uint8_t RunLightWeight[14];
  float CoinInsertX[2], CoinInsertY[2], CoinInsertZ[2];
  float CoinSlotX[2], CoinSlotY[2], CoinSlotZ[2];
  float CashoutX[2], CashoutY[2], CashoutZ[2];
  int32_t DisplayedCredit;
  int32_t Credit;
  int32_t JackpotMax;
  int32_t JackpotStart;
  int32_t Jackpot;
  uint16_t JackpotCodeRange, JackpotCodeMin;
  uint16_t ForcedPayoutRest;
  uint16_t CreditCap;
  uint16_t CoinLimit;
  uint16_t StartDelayMin, StartDelayMax;
  int32_t ExtraWin[15];
  uint32_t DueTime[6];
  uint8_t RiskBlinkMs;
  uint8_t RunLightStepMs;
  uint8_t RiskBlinkLimit;
  uint8_t RunLightMaxSteps;
  uint8_t RiskStepPause;
  uint8_t RunLightRowSplit;
  uint8_t RunLightCount;
  uint8_t RiskSteps;
  uint8_t ReelWindows;
  uint8_t KeyCount;
  uint8_t RunLightLit;
  uint8_t Stake;
  uint8_t SpecialGameWin;
  uint8_t SeriesLampCount;
  uint8_t PanelLayout;
  uint8_t CashoutYawLimit;
  uint8_t PresetCursor;
  uint8_t RuleType;
  uint8_t ReelCount;
  uint8_t RiskBlinks;
  uint8_t ReelStartOrder;
  uint8_t BetStep;
  uint8_t PrevBetStep;
  uint8_t JackpotDigits;
  uint8_t Phase;
  uint8_t RunLightRunning;
  int8_t RiskPos;
  int8_t SpinSpeed;
  int8_t MenuLookAtHeight;
  int32_t RiskPayout;
  int32_t Bet;
  int32_t Lost, Won, Balance;
  uint16_t RiskEntryMaxCounter;
  uint16_t DisplayedSpecialGames;
  uint16_t WinPlanLampCount;
  uint16_t SpecialGames;
  uint16_t PendingSpecialGames;
  uint16_t SpecialGamesMax;
  uint16_t ReelStartStagger;
  uint16_t WinPause;
  uint16_t TrayCoins;
  int32_t LastWin;
  uint8_t InSpecialGames;
  uint8_t HoldKeys;
  uint8_t HoldsSurviveBetChange;
  uint8_t WinClearsHolds;
  uint8_t HoldsAfterUnheldGame;
  uint8_t CreditCounting;
  uint8_t CounterCounting;
  uint8_t ReelsStopped;
  uint8_t ReelSpinning[5];
  uint8_t HoverCoinSlot, HoverLever;
  uint8_t PayingOut;
  uint8_t HasCreditDisplay;
  uint8_t IsLeverMachine;
  uint8_t NeutralWall;
  uint8_t HasGlass, HasTrayCoins, HasJackpotSign, HasPlayCoin, HasBackWall;
  uint8_t HoldsAllowed;
  uint8_t BackTextureAlpha;
  uint8_t HoverCashout, HoverBetCoin;
  uint8_t BetLineHovered;
  uint8_t PresetActive;
  uint8_t CounterRule1, CounterRule2;
  uint8_t GameWon;
  uint8_t HasWallModel;
  uint8_t FirstReelRespin;
  uint8_t LampTextureAlpha, RiskLampTextureAlpha, GlassTextureAlpha, RoomTextureAlpha;
  // Optional disc-machine meshes found by the asset loading.
  uint8_t HasMoneyTray, HasBigCounterDrum;
  TStringList PresetScript;
};

// The damped bounce of a reel when it stops.
struct TReelMotion {
  int32_t AmplitudeMin, AmplitudeMax;
  int32_t SpeedMin, SpeedMax;
  int32_t DampingMin, DampingMax;
  int8_t StartPhase;
  int8_t SwingsMin, SwingsMax;
  int8_t SwingDirectionSetting;
  int8_t SwingDirection;
  uint8_t SwingsLeft;
  float StopThreshold;
  float SwingAmplitude, SwingPhase, SwingSine, SwingDamping, SwingSpeed;
  bool SignedSwing;
};

// The lever machine's nudge feature.
struct TNudgeSetup {
  uint8_t NudgeMax;
  uint8_t NudgesLeft, NudgesShown, Nudging;
  bool WinEndsNudging;
  uint8_t NudgeTarget[5];
  float NudgeLampX[16], NudgeLampY[16], NudgeLampZ[16];
  float NudgeUpX[5], NudgeUpY[5], NudgeUpZ[5];
  float NudgeDownX[5], NudgeDownY[5], NudgeDownZ[5];
  float NudgeAnimAngle[5];
  int32_t NudgeWeight[16]; // cumulative weights of 0..NudgeMax nudges
  int8_t NudgeMoving[5];
  int8_t NudgeCountStepMs;
};

struct TLightColor {
  float R, G, B, A;
};

// The machine's directional light.
struct TMachineLight {
  float LightDirection[3];
  TLightColor LightAmbient;
  TLightColor LightDiffuse;
};

// The likelihood calculation's state.
struct TLikelihood {
  uint8_t TargetCode;
  uint8_t TargetProfit;
  uint8_t TrialCode;
  uint8_t TrialProfit;
  uint8_t RunsDone;
  uint8_t Running;
  uint32_t Trials[11]; // runs 1..10
};

extern TMachine Machine;

// The bounce of a stopping reel, drawn from its record: swings, amplitude,
// speed and damping between their limits (a maximum below its minimum gives
// the minimum), the direction when the record leaves it to chance, and the
// start phase. Without amplitude or with a damping of 0 or less (the swing
// divides by it) there is no swing.
void DrawReelBounce(TReelMotion &R);
extern TReelMotion ReelMotion[5];
extern TNudgeSetup NudgeSetup;
extern TMachineLight MachineLight;
extern uint8_t MachineMipLevels[2];

// The orbit camera: angles in degrees, the distance, and its limits.
extern float CameraYaw, CameraPitch, CameraRoll;
extern float CameraDistance;
extern float CameraYawMin, CameraYawMax;
extern float CameraPitchMax, CameraPitchMin;
extern float CameraDistanceMax, CameraDistanceMin;
// The camera pose of the machine state file: distance, yaw, pitch, roll,
// each x 1000.
extern int32_t SavedCamera[4];

extern TLikelihood Likelihood;
extern uint32_t SimGames;
extern int32_t SimBalance;
extern uint8_t CompetitionOn, CompetitionRunning;
// The competition's intro text is showing (until SPACE).
extern uint8_t CompetitionIntro;
extern uint16_t CompetitionGame, CompetitionPoints, CompetitionHiscore;
extern int32_t CompetitionCredit;
extern uint8_t NewCompetitionHiscore;
extern int32_t Hiscore;
extern uint8_t NewHiscore;

// Held-input flags of the previous input poll (set by the play frame
// driver): a mouse button 0 or 1, RETURN, one of F1..F5.
extern uint8_t MouseLatch, ReturnLatch, CoinKeysDown;

// The bet step as an index into the tables of steps 1..8: a step outside
// that range counts as 0 (no step).
inline uint8_t ValidBetStep(uint8_t Step) { return Step >= 1 && Step <= 8 ? Step : 0; }

// The machine's booking totals since the last reset, in cents: coins
// inserted, wins booked, stakes taken and money paid out (onto the tray or
// by the pay-out). The flows add to them where they move money; the credit
// plus what was paid out always equals inserted + won - staked.
struct TMoneyLedger {
  int64_t Inserted = 0;
  int64_t Won = 0;
  int64_t Staked = 0;
  int64_t PaidOut = 0;
};
extern TMoneyLedger MoneyLedger;
// (end of the money ledger)

// A money fault the soak plants on request (soak --plant) to show that its
// referee notices it. Nothing else sets it: the program always plays with
// None.
enum class TMoneyFault : uint8_t { None, StakeTwice, WinAtHalf, CoinTwice, CoinSwallowed, PayoutKeepsCredit };
extern TMoneyFault PlantedMoneyFault;
