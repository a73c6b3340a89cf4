// The demo machines as the generator knows them: every value of their
// definition files, by block. The definitions (gen_machines.cpp) and the
// machine art (gen_machine_art_*.cpp) are written from the same records,
// so that meshes, atlases and positions agree.
#pragma once
#include <string>
#include <vector>

namespace demo {

struct XY {
  double X = 0, Y = 0;
};
struct XYZ {
  double X = 0, Y = 0, Z = 0;
};

struct TMotion {
  int SwingsMin = 2, SwingsMax = 5, Direction = 0;
  int AmplitudeMin = 4, AmplitudeMax = 9, SpeedMin = 600, SpeedMax = 900, DampingMin = 150, DampingMax = 220;
  double StopThreshold = 0.5;
  int StartPhase = 1;
  bool Signed = true;
};

// Everything a definition holds, in the words of its blocks.
struct TDemoMachine {
  std::string File, Name;
  std::string RiskAndPanel, ReelDisplay, CountersAndRules, SpecialAndCounterRule, KeysAndStart;
  int RiskEntryMaxCounter = 0;
  int SymbolsOuter = 20, SymbolsMiddle = 20;
  int SpinSpeed = 25, WinPause = 800, MenuLookAtHeight = 10;
  int CoinLimit = 0, CreditCap = 0, ForcedPayoutRest = 0, JackpotCodeMin = 0, JackpotCodeRange = 0;
  int JackpotMax = 0, JackpotStart = 0;
  int TrayXMin = 0, TrayXMax = 0, TrayYMin = 0, TrayYMax = 0, TrayZMax = 0, TrayZBase = 0;
  double RiskLampCells[7] = {0.125, 0.0625, 0.0, 0.125, 0.0625, 0.25, 0.375};
  int RiskBlinkMs = 250, RiskBlinkLimit = 40, RunLightStepMs = 0, RunLightMaxSteps = 0, RiskStepPause = 5;
  int RunLightRowSplit = 0;
  double RunLightCells[7] = {0.125, 0.125, 0.0, 0.125, 0.125, 0.25, 0.375};
  int Mip[2] = {0, 1};
  TMotion Motion[3];
  std::string Line93, Line94; // lever: bet and hold flags; disc: reaction delay
  double StopAngleOffset = 0;
  double SeriesLampZ = 0;
  XY SeriesLamps[12];
  int SeriesGroupEnd[4] = {99, 99, 99, 99};
  long SeriesGroupPayout[4] = {0, 0, 0, 0};
  int SpecialGamesMax = 0;
  bool SixteenRiskLamps = false;
  double RiskLampZ = -21.5;  // 24-lamp layout
  XYZ RiskLamps[24];         // 16-lamp layout uses 0..15 with their own z
  int WinPlanLampCount = 0;
  double WinPlanLampZ = 0;
  XY WinPlanLamps[40];
  int WinPlanShape[40] = {};
  double KeyZ = -22;
  XY Keys[9];
  double CreditDigitZ[3] = {0, 0, 0};
  XY CreditDigits[7];
  XYZ Reels[5];
  double RiskInfoLeftZ = 0, GlassZ = -24, RiskInfoRightZ = 0;
  int Stake = 0, SeriesLampCount = 0;
  XYZ CoinInsert[2], CoinSlot[2];
  XYZ Tray;
  double LookAtHeight = 0;
  XYZ Cashout[2];
  int CashoutYawLimit = 0;
  int SeriesLampSymbol[12] = {};
  long Strip[3][24] = {};
  long WinTable[30] = {};
  double RunLightZ = 0;
  XY RunLights[14];
  int RunLightValue[14] = {}, RunLightWeight[14] = {};
  int WinPlanNumber[40] = {};
  long WinPlanEntry[40] = {};
  int SpecialSymbolWin[9] = {}, ScatterWin[8] = {};
  long ExtraWin[15] = {};
  int SpecialGameWin = 0;
  int BackWallZ = 30;
  long RiskValue[24] = {};
  XYZ NudgeUp[5], NudgeDown[5];
  int NudgeMax = 0;
  XYZ NudgeLamps[16];
  bool WinEndsNudging = false;
  int NudgeWeight[16] = {}; // single weights; the reader sums them
  int NudgeCountStepMs = 0;
  double Light[3] = {0.3, -0.8, 0.6};
  double Diffuse = 0.85, Ambient = 0.45;
  bool EnvironmentMap = false;
  double CameraMin = 150, CameraMax = 300;
  int RiskTone[26] = {}; // positions -1..24
};

// Every demo machine, in the order of their file names.
const std::vector<TDemoMachine> &Machines();

} // namespace demo
