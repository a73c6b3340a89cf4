// The demo machines: one definition file each under Machines\, written block
// by block in the order of the file, with a label line wherever the reader
// skips a line. Each block checks that it starts at the line this writer
// expects, so a miscounted block stops the generator.
//   FUNKELFUCHS   lever machine, credit display, holds, gamble ladder
//                 and progressive jackpot, three reels
//   HONIGWALZE    disc machine with three upright reels, one stop key,
//                 the single special-game drum and a one-sided ladder of
//                 money steps
//   KLEEBLATT     disc machine with one fruit reel in one window, paid by
//                 a win table, a ladder with two keys and a running light
//   MESSINGKRONE  lever machine with a coin tray, four reels, holds and
//                 nudges with an END NUDGE key, no ladder
//   RAUSCHGOLD    lever machine with five reels, a credit display and
//                 a jackpot, holds and no ladder, on the neutral wall
//   SILBERTALER   disc machine with reels in five windows (the outer
//                 reels in two each), electronic digits, information
//                 panels and no ladder
//   TAUSENDSTERN  disc machine: discs, special games, win plan, series
//                 lamps, running light, risk ladder with tones
//   ZINNKRUG      plain lever machine with a coin tray and three reels,
//                 no keys (played with the lever alone), nudges that a
//                 win ends, counted silently, and reels that settle
//                 forward
//   ZUCKERRAD     disc machine with the middle disc alone in one window,
//                 the amount in it paid by a win table; credit drums and
//                 special games, no ladder
// Positions are in the cabinet's units: x to the right, y up, the front at
// negative z (the camera looks from there).
#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>
#include "datagen.h"
#include "demo_machines.h"
#include "machine_art.h"

namespace demo {

namespace {

std::string Num(double V) {
  char Buf[64];
  auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
  std::string S(Buf, R.ptr);
  return S;
}

class TText {
public:
  void Value(const std::string &S) { L.push_back(S); }
  void Value(long V) { L.push_back(std::to_string(V)); }
  void Value(int V) { L.push_back(std::to_string(V)); }
  void Real(double V) { L.push_back(Num(V)); }
  void Bool(bool B) { L.push_back(B ? "True" : "False"); }
  void Label(const std::string &S) { L.push_back("; " + S); }
  // The block that follows begins at line N (counted from 0).
  void At(size_t N, const char *Block) {
    if (L.size() != N)
      throw std::runtime_error(std::string("machine definition block ") + Block + " starts at line " +
                               std::to_string(L.size()) + ", not " + std::to_string(N));
  }
  TStringList L;
};

TStringList Emit(const TDemoMachine &M) {
  TText T;
  T.Label("ZUFALLSKISTE 2 MACHINE DEFINITION");
  T.Label("NAME, FAMILY AND RULES");
  T.At(2, "name");
  T.Value(M.Name);
  T.Value(M.RiskAndPanel);
  T.Value(M.ReelDisplay);
  T.Value(M.CountersAndRules);
  T.Value(M.SpecialAndCounterRule);
  T.Value(M.RiskEntryMaxCounter);
  T.Value(M.KeysAndStart);
  T.Value(M.SymbolsOuter);
  T.Value(M.SymbolsMiddle);
  T.Value(M.SpinSpeed);
  T.Value(M.WinPause);
  T.Value(M.MenuLookAtHeight);
  T.Label("MONEY");
  T.Value(M.CoinLimit);
  T.Value(M.CreditCap);
  T.Value(M.ForcedPayoutRest);
  T.Value(M.JackpotCodeMin);
  T.Value(M.JackpotCodeRange);
  T.Value(M.JackpotMax);
  T.Value(M.JackpotStart);
  T.Label("COIN TRAY");
  T.At(23, "coin tray");
  for (int V : {M.TrayXMin, M.TrayXMax, M.TrayYMin, M.TrayYMax, M.TrayZMax, M.TrayZBase}) T.Value(V);
  T.Label("RISK LAMP CELLS");
  for (double V : M.RiskLampCells) T.Real(V);
  T.Label("TIMINGS");
  T.At(38, "timings");
  for (int V : {M.RiskBlinkMs, M.RiskBlinkLimit, M.RunLightStepMs, M.RunLightMaxSteps, M.RiskStepPause}) T.Value(V);
  T.Label("RUNNING LIGHT CELLS");
  T.Value(M.RunLightRowSplit);
  for (double V : M.RunLightCells) T.Real(V);
  T.Label("MIP LEVELS");
  T.Value(M.Mip[0]);
  T.Value(M.Mip[1]);
  T.Label("REEL BOUNCE");
  T.At(56, "reel bounce");
  for (const TMotion &R : M.Motion) {
    for (int V : {R.SwingsMin, R.SwingsMax, R.Direction, R.AmplitudeMin, R.AmplitudeMax, R.SpeedMin, R.SpeedMax,
                  R.DampingMin, R.DampingMax})
      T.Value(V);
    T.Real(R.StopThreshold);
    T.Value(R.StartPhase);
    T.Bool(R.Signed);
  }
  T.Label("BETS AND HOLDS / REACTION DELAY");
  T.At(93, "bets");
  T.Value(M.Line93);
  T.Value(M.Line94);
  T.Label("REEL STOP OFFSET");
  T.Real(M.StopAngleOffset);
  T.Label("SERIES LAMPS");
  T.At(98, "series lamps");
  T.Real(M.SeriesLampZ);
  for (const XY &P : M.SeriesLamps) T.Real(P.X), T.Real(P.Y);
  T.Label("SERIES GROUPS");
  for (int V : M.SeriesGroupEnd) T.Value(V);
  for (long V : M.SeriesGroupPayout) T.Value(V);
  T.Value(M.SpecialGamesMax);
  T.Label("RISK LADDER LAMPS");
  T.At(134, "risk lamps");
  if (M.SixteenRiskLamps) {
    T.Value("0");
    for (int i = 0; i < 16; ++i) T.Real(M.RiskLamps[i].X), T.Real(M.RiskLamps[i].Y), T.Real(M.RiskLamps[i].Z);
  } else {
    T.Real(M.RiskLampZ);
    for (int i = 0; i < 24; ++i) T.Real(M.RiskLamps[i].X), T.Real(M.RiskLamps[i].Y);
  }
  T.Label("WIN PLAN LAMPS");
  T.At(184, "win plan lamps");
  T.Value(M.WinPlanLampCount);
  T.Real(M.WinPlanLampZ);
  for (int i = 0; i < 40; ++i) T.Real(M.WinPlanLamps[i].X), T.Real(M.WinPlanLamps[i].Y), T.Value(M.WinPlanShape[i]);
  T.Label("KEYS");
  T.Real(M.KeyZ);
  for (const XY &P : M.Keys) T.Real(P.X), T.Real(P.Y);
  for (int i = 0; i < 29; ++i) T.Label("RESERVED");
  T.At(355, "credit digits");
  for (double V : M.CreditDigitZ) T.Real(V);
  for (const XY &P : M.CreditDigits) T.Real(P.X), T.Real(P.Y);
  T.Label("REELS");
  for (const XYZ &P : M.Reels) T.Real(P.X), T.Real(P.Y), T.Real(P.Z);
  T.Label("PANELS, GLASS, STAKE");
  T.At(389, "panels");
  T.Real(M.RiskInfoLeftZ);
  T.Real(M.GlassZ);
  T.Real(M.RiskInfoRightZ);
  T.Value(M.Stake);
  T.Value(M.SeriesLampCount);
  T.Label("COIN INSERT, COIN SLOT, TRAY, LOOK-AT HEIGHT");
  for (const XYZ &P : M.CoinInsert) T.Real(P.X), T.Real(P.Y), T.Real(P.Z);
  for (const XYZ &P : M.CoinSlot) T.Real(P.X), T.Real(P.Y), T.Real(P.Z);
  T.Real(M.Tray.X), T.Real(M.Tray.Y), T.Real(M.Tray.Z);
  T.Real(M.LookAtHeight);
  T.Label("CASH-OUT KEY");
  for (const XYZ &P : M.Cashout) T.Real(P.X), T.Real(P.Y), T.Real(P.Z);
  T.Value(M.CashoutYawLimit);
  T.Label("SERIES LAMP SYMBOLS");
  T.At(420, "series symbols");
  for (int V : M.SeriesLampSymbol) T.Value(V);
  T.Label("STRIPS");
  T.At(433, "strips");
  for (const auto &S : M.Strip)
    for (long V : S) T.Value(V);
  T.Label("WIN TABLE");
  for (long V : M.WinTable) T.Value(V);
  T.Label("RUNNING LIGHT");
  T.At(537, "running light");
  T.Real(M.RunLightZ);
  for (int k = 0; k < 14; ++k)
    T.Real(M.RunLights[k].X), T.Real(M.RunLights[k].Y), T.Value(M.RunLightValue[k]), T.Value(M.RunLightWeight[k]);
  T.Label("WIN PLAN");
  for (int i = 0; i < 40; ++i) T.Value(M.WinPlanNumber[i]), T.Value(M.WinPlanEntry[i]);
  T.Label("SPECIAL SYMBOLS 91-99");
  T.At(676, "special symbols");
  for (int V : M.SpecialSymbolWin) T.Value(V);
  T.Label("SCATTER 92-99");
  for (int V : M.ScatterWin) T.Value(V);
  T.Label("EXTRA WINS");
  for (long V : M.ExtraWin) T.Value(V);
  T.Value(M.SpecialGameWin);
  T.Label("BACK WALL");
  T.Value(M.BackWallZ);
  T.At(713, "risk values");
  for (long V : M.RiskValue) T.Value(V);
  T.Label("NUDGE KEYS");
  for (const XYZ &P : M.NudgeUp) T.Real(P.X), T.Real(P.Y), T.Real(P.Z);
  for (const XYZ &P : M.NudgeDown) T.Real(P.X), T.Real(P.Y), T.Real(P.Z);
  T.Label("NUDGES");
  T.At(769, "nudges");
  T.Value(M.NudgeMax);
  if (M.NudgeMax > 0) {
    for (int i = 0; i <= M.NudgeMax; ++i) T.Real(M.NudgeLamps[i].X), T.Real(M.NudgeLamps[i].Y), T.Real(M.NudgeLamps[i].Z);
    T.Label("NUDGE RULES");
    T.Bool(M.WinEndsNudging);
    for (int i = 0; i <= M.NudgeMax; ++i) T.Value(M.NudgeWeight[i]);
    T.Value(M.NudgeCountStepMs);
    T.Label("LIGHT");
  } else {
    for (int i = 0; i < 5; ++i) T.Label("NO NUDGES");
  }
  for (double V : M.Light) T.Real(V);
  T.Real(M.Diffuse);
  T.Real(M.Ambient);
  T.Bool(M.EnvironmentMap);
  T.Real(M.CameraMin);
  T.Real(M.CameraMax);
  T.Label("RISK TONES");
  for (int V : M.RiskTone) T.Value(V);
  T.Label("END");
  return T.L;
}

// Tones of positions -1..24, from 19000 rising by 500 a step (22,050 is
// near position 5).
void RisingTones(TDemoMachine &M) {
  for (int j = 0; j < 26; ++j) M.RiskTone[j] = 19000 + 500 * j;
}

// An outer strip value: the symbol of reel 1 (or 3) and the one of reel 4
// (or 5) / the lower symbol of a disc.
long Pair(int Upper, int Lower) { return Upper * 100L + Lower; }

// The lever machines with a credit display: credit digits (cents, 10
// cents, units, tens, hundreds; the decimal comma between units and 10
// cents) under the reels, the bet display left of them (offset 5), the
// jackpot digits at the offset Jackpot (6), the coin lamp right of the
// credit, the coin slot and the cash-out key beside the win plan.
void CreditDisplay(TDemoMachine &M, XY Jackpot) {
  M.CreditDigitZ[0] = -20.4, M.CreditDigitZ[1] = -20.4, M.CreditDigitZ[2] = -20.4;
  const double DigitX[5] = {20, 13, 3, -4, -11};
  for (int i = 0; i < 5; ++i) M.CreditDigits[i] = {DigitX[i], 2};
  M.CreditDigits[5] = {-52, 0};
  M.CreditDigits[6] = Jackpot;
  M.GlassZ = -20.8;
  M.CoinInsert[0] = {38, 2, -20.4};
  M.CoinSlot[0] = {58, -52, -20};
  M.LookAtHeight = 8;
  M.Cashout[0] = {-58, -52, -20};
}

// What the disc machines share: the 0.20 stake, the coin insert and slot
// at the bottom right, the money tray, the cash-out key on the right side
// (clicked once the camera turns), the lit sign on top and the distances
// that fit the tall cabinet with its sign on a 4:3 screen.
void DiscCabinet(TDemoMachine &M) {
  M.Stake = 20;
  M.GlassZ = -20.8;
  M.CoinInsert[0] = {48, -88, -20.4};
  M.CoinSlot[0] = {66, -90, -20};
  M.Tray = {0, -112, -20};
  M.LookAtHeight = 14;
  M.Cashout[0] = {80, -64, -4};
  M.CashoutYawLimit = 12;
  M.BackWallZ = 0;
  M.CameraMin = 400, M.CameraMax = 450;
}

// Drums of radius 10 behind small windows at y -44: credit 10 cents,
// units, tens; special games units and tens (the tens drum is the big
// one, 2 further back and 2 larger).
void CountingDrums(TDemoMachine &M) {
  M.CreditDigitZ[0] = -9.4, M.CreditDigitZ[1] = -9.4, M.CreditDigitZ[2] = 0;
  M.CreditDigits[0] = {-20, -44}, M.CreditDigits[1] = {-33, -44}, M.CreditDigits[2] = {-43, -44};
  M.CreditDigits[3] = {43, -44}, M.CreditDigits[4] = {33, -44};
}

// The single special-game drum of 100 numbers turns on a large drum
// (machine_art.h), its front just behind the cabinet's front: upright in
// the middle under the reels, where the large drum fits inside the
// cabinet; the credit drums, on the same mesh, in a row below it.
void SingleCounterDrum(TDemoMachine &M) {
  const double Z = -19.4 + machineart::DrumsOf(M).Radius;
  M.CreditDigitZ[0] = Z, M.CreditDigitZ[1] = Z, M.CreditDigitZ[2] = 0;
  M.CreditDigits[0] = {14, -44}, M.CreditDigits[1] = {0, -44}, M.CreditDigits[2] = {-14, -44};
  M.CreditDigits[3] = {0, -16};
}

// Ladder lamps in the risk-lamp atlas: cells 0.14 x 0.06, rows 0.07
// apart; first half lit in column 0.005, unlit 0.15; second half lit
// 0.295, unlit 0.44.
const double LadderCells[7] = {0.14, 0.06, 0.005, 0.15, 0.07, 0.295, 0.44};
// Running-light cells in RLichtRn: cells 0.2 x 0.1, rows 0.11 apart;
// first row lit 0.01, unlit 0.25; second row lit 0.5, unlit 0.74.
const double RunCells[7] = {0.2, 0.1, 0.01, 0.25, 0.11, 0.5, 0.74};
void Cells(TDemoMachine &M, bool RunLight) {
  for (int i = 0; i < 7; ++i) M.RiskLampCells[i] = LadderCells[i];
  if (RunLight)
    for (int i = 0; i < 7; ++i) M.RunLightCells[i] = RunCells[i];
}

// A ladder of Steps values at one depth in two columns at x -60 and 60,
// from the bottom of the left column up, then the right one.
void LadderColumns(TDemoMachine &M, const long *Values, int Steps) {
  M.RiskLampZ = -20.6;
  for (int i = 0; i < Steps; ++i) {
    M.RiskValue[i] = Values[i];
    M.RiskLamps[i].X = i < Steps / 2 ? -60 : 60;
    M.RiskLamps[i].Y = 4 + 12.0 * (i % (Steps / 2));
  }
}

// The lever machines' cabinets stand 150 wide (x -75..75) and 230 high
// (y -115..115), their fronts at z -20; the reels (radius 44) turn behind a
// window around y 44 with their axis at z 24.5, so that their faces pass
// just behind the front. The coins of the tray lie on its floor at y -99,
// between z -31 and -23 in front of the cabinet.
TDemoMachine Funkelfuchs() {
  TDemoMachine M;
  M.File = "FUNKELFUCHS.txt";
  M.Name = "FUNKELFUCHS";
  M.RiskAndPanel = "10";
  M.ReelDisplay = "11";
  M.CountersAndRules = "03";
  M.SpecialAndCounterRule = "00";
  M.KeysAndStart = "31010"; // 200 ms between the reel starts
  M.SymbolsOuter = M.SymbolsMiddle = 20;
  M.WinPause = 800;
  M.MenuLookAtHeight = 12;
  M.CoinLimit = 10;       // coins up to 10.00
  M.CreditCap = 100;      // above 100.00 the machine pays out
  M.ForcedPayoutRest = 20;
  M.JackpotCodeMin = 20;  // a jackpot below the top bet pays 20..30 bets
  M.JackpotCodeRange = 11;
  M.JackpotMax = 50000;
  M.JackpotStart = 10000;
  // Coins paid out drop into the tray: x, then z (front to back), then the
  // heights of the floor and of the highest coin.
  M.TrayXMin = -38, M.TrayXMax = 38, M.TrayYMin = -31, M.TrayYMax = -23, M.TrayZMax = -88, M.TrayZBase = -99;
  // Ladder lamps in the risk-lamp atlas: cells 0.14 x 0.06, rows 0.07
  // apart; first half lit in column 0.005, unlit 0.15; second half lit
  // 0.295, unlit 0.44.
  double Cells[7] = {0.14, 0.06, 0.005, 0.15, 0.07, 0.295, 0.44};
  for (int i = 0; i < 7; ++i) M.RiskLampCells[i] = Cells[i];
  M.RiskBlinkMs = 220, M.RiskBlinkLimit = 30, M.RiskStepPause = 6;
  M.Line93 = "11110000"; // 0.10, 0.25, 0.50 and 1.00
  M.Line94 = "11100";
  M.StopAngleOffset = 9;
  // Gamble ladder: multiples of the bet, two halves of six, beside the
  // reel window from the bottom up.
  long Ladder[12] = {1, 2, 4, 8, 16, 32, 6, 12, 25, 50, 100, 200};
  M.RiskLampZ = -20.6;
  for (int i = 0; i < 12; ++i) {
    M.RiskValue[i] = Ladder[i];
    M.RiskLamps[i].X = i < 6 ? -62 : 62;
    M.RiskLamps[i].Y = 20 + 10 * (i % 6);
  }
  M.KeyZ = -20;
  M.Keys[0] = {-32, -24}, M.Keys[1] = {0, -24}, M.Keys[2] = {32, -24};
  M.Keys[5] = {-62, 6}, M.Keys[6] = {62, 6}; // under the ladder halves
  M.Keys[7] = {62, -24};                     // start
  M.Keys[8] = {-62, -24};                    // bet
  CreditDisplay(M, {20, 86});
  for (int r = 0; r < 3; ++r) M.Reels[r] = {-32.0 + 32 * r, 44, 24.5};
  int R1[20] = {1, 2, 3, 1, 4, 2, 5, 1, 3, 6, 2, 1, 4, 3, 7, 1, 2, 5, 3, 4};
  int R2[20] = {2, 1, 4, 3, 1, 5, 2, 3, 1, 6, 4, 2, 1, 3, 5, 2, 7, 1, 4, 3};
  int R3[20] = {3, 4, 1, 2, 5, 3, 1, 4, 2, 6, 1, 3, 2, 5, 1, 4, 3, 7, 2, 1};
  for (int p = 0; p < 20; ++p) {
    M.Strip[0][p] = Pair(R1[p], 0);
    M.Strip[1][p] = R2[p];
    M.Strip[2][p] = Pair(R3[p], 0);
  }
  // Three reels: d1 x 100000 + d2 x 10000 + d3 x 1000 + win in bets. The
  // table returns about 0.60 of the bet before the gamble and the jackpot.
  long Table[] = {777089, 666100, 555050, 444020, 333010, 222006, 111004, 110002, 100001};
  for (size_t i = 0; i < sizeof Table / sizeof *Table; ++i) M.WinTable[i] = Table[i];
  M.BackWallZ = 29;
  M.NudgeMax = 0; // the nudges belong to the coin-tray machine
  M.EnvironmentMap = true;
  M.CameraMin = 160, M.CameraMax = 320;
  RisingTones(M);
  return M;
}

TDemoMachine Messingkrone() {
  TDemoMachine M;
  M.File = "MESSINGKRONE.txt";
  M.Name = "MESSINGKRONE 4";
  M.RiskAndPanel = "00";
  M.ReelDisplay = "11";
  M.CountersAndRules = "03";
  M.SpecialAndCounterRule = "00";
  M.KeysAndStart = "41530"; // 300 ms between the reel starts
  M.SymbolsOuter = M.SymbolsMiddle = 16;
  M.SpinSpeed = 22;
  M.WinPause = 600;
  M.MenuLookAtHeight = 8;
  M.TrayXMin = -38, M.TrayXMax = 38, M.TrayYMin = -31, M.TrayYMax = -23, M.TrayZMax = -86, M.TrayZBase = -99;
  M.Line93 = "01010000"; // 0.10 and 0.50 coins
  M.Line94 = "10010";
  M.StopAngleOffset = 11.25;
  M.KeyZ = -20;
  for (int i = 0; i < 4; ++i) M.Keys[i] = {-42 + 28.0 * i, -24};
  for (int i = 0; i < 4; ++i) M.Reels[i] = {-42 + 28.0 * i, 44, 24.5};
  M.GlassZ = -20.8;
  M.LookAtHeight = 8;
  int R1[16] = {1, 2, 3, 1, 4, 2, 1, 5, 3, 1, 2, 4, 1, 3, 6, 2};
  int R2[16] = {2, 1, 3, 4, 1, 2, 5, 1, 3, 2, 1, 4, 6, 1, 3, 2};
  int R3[16] = {1, 3, 2, 1, 4, 3, 2, 1, 5, 2, 1, 3, 4, 6, 1, 2};
  int R4[16] = {3, 1, 2, 4, 1, 3, 1, 2, 5, 1, 4, 2, 1, 3, 6, 1};
  for (int p = 0; p < 16; ++p) {
    M.Strip[0][p] = Pair(R1[p], R4[p]); // reel 4 rides on the first strip
    M.Strip[1][p] = R2[p];
    M.Strip[2][p] = Pair(R3[p], 0);
  }
  // Four reels: d1 x 10^6 + d2 x 10^5 + d3 x 10^4 + d4 x 1000 + coins.
  // The table returns about 0.55 of the bet before the nudges.
  long Table[] = {6666050, 5555040, 4444030, 3333020, 2222015, 1111010, 6660020, 5550012,
                  4440010, 3330010, 2220008, 1110005, 1100002};
  for (size_t i = 0; i < sizeof Table / sizeof *Table; ++i) M.WinTable[i] = Table[i];
  M.BackWallZ = 29;
  // Nudges: an up key above and a down key below each reel, three nudge
  // lamps under the window and the END NUDGE key (nudge lamp 0) beside
  // them.
  for (int r = 0; r < 4; ++r) {
    M.NudgeUp[r] = {M.Reels[r].X, 78, -20};
    M.NudgeDown[r] = {M.Reels[r].X, 10, -20};
  }
  M.NudgeMax = 3;
  M.NudgeLamps[0] = {62, -4, -20};
  for (int i = 1; i <= 3; ++i) M.NudgeLamps[i] = {-32.0 + 16 * i, -4, -20.4};
  M.WinEndsNudging = false;
  int Weights[4] = {60, 25, 10, 5};
  for (int i = 0; i < 4; ++i) M.NudgeWeight[i] = Weights[i];
  M.NudgeCountStepMs = 120;
  M.Diffuse = 0.8, M.Ambient = 0.5;
  M.CameraMin = 150, M.CameraMax = 300;
  RisingTones(M);
  return M;
}

// RAUSCHGOLD: five reels behind one wide window, a hold key under each, a
// credit display with a progressive jackpot and high bets (1.00 to 3.00),
// no ladder; the game screen stands on the neutral wall.
TDemoMachine Rauschgold() {
  TDemoMachine M;
  M.File = "RAUSCHGOLD.txt";
  M.Name = "RAUSCHGOLD";
  M.RiskAndPanel = "00";
  M.ReelDisplay = "11";
  M.CountersAndRules = "03";
  M.SpecialAndCounterRule = "00";
  M.KeysAndStart = "50810"; // 160 ms between the reel starts
  M.SymbolsOuter = M.SymbolsMiddle = 20;
  M.SpinSpeed = 28;
  M.WinPause = 700;
  M.MenuLookAtHeight = 12;
  M.CoinLimit = 30;
  M.CreditCap = 200;
  M.ForcedPayoutRest = 50;
  M.JackpotCodeMin = 10; // a jackpot below the top bet pays 10..24 bets
  M.JackpotCodeRange = 15;
  M.JackpotMax = 99999;
  M.JackpotStart = 20000;
  M.TrayXMin = -38, M.TrayXMax = 38, M.TrayYMin = -31, M.TrayYMax = -23, M.TrayZMax = -88, M.TrayZBase = -99;
  M.Line93 = "00011100"; // 1.00, 2.00 and 3.00
  M.Line94 = "10011";    // holds stay through a win and a change of the bet; the neutral wall
  M.StopAngleOffset = 9;
  M.KeyZ = -20;
  for (int r = 0; r < 5; ++r) M.Keys[r] = {-48.0 + 24 * r, -24};
  M.Keys[7] = {62, -24};  // start
  M.Keys[8] = {-62, -24}; // bet
  CreditDisplay(M, {24, 84});
  for (int r = 0; r < 5; ++r) M.Reels[r] = {-48.0 + 24 * r, 44, 24.5};
  int R1[20] = {1, 2, 3, 1, 4, 2, 5, 1, 3, 6, 2, 1, 4, 3, 7, 1, 2, 5, 3, 4};
  int R2[20] = {2, 1, 4, 3, 1, 5, 2, 3, 1, 6, 4, 2, 1, 3, 5, 2, 7, 1, 4, 3};
  int R3[20] = {3, 4, 1, 2, 5, 3, 1, 4, 2, 6, 1, 3, 2, 5, 1, 4, 3, 7, 2, 1};
  int R4[20] = {1, 3, 2, 4, 1, 5, 3, 2, 1, 4, 6, 2, 3, 1, 5, 7, 2, 4, 1, 3};
  int R5[20] = {4, 1, 2, 3, 5, 1, 4, 2, 6, 3, 1, 2, 7, 4, 1, 3, 5, 2, 1, 6};
  for (int p = 0; p < 20; ++p) {
    M.Strip[0][p] = Pair(R1[p], R4[p]); // reel 4 rides on the first strip
    M.Strip[1][p] = R2[p];
    M.Strip[2][p] = Pair(R3[p], R5[p]); // reel 5 on the third
  }
  // Five reels: d1 x 10^7 + ... + d5 x 1000 + win in bets; five sevens
  // win the jackpot.
  long Table[] = {77777089, 66666150, 55555100, 44444060, 33333040, 22222030, 11111020,
                  77700015, 11100003, 11000001};
  for (size_t i = 0; i < sizeof Table / sizeof *Table; ++i) M.WinTable[i] = Table[i];
  M.BackWallZ = 29;
  M.Light[0] = -0.2, M.Light[1] = -0.8, M.Light[2] = 0.7;
  M.Diffuse = 0.85, M.Ambient = 0.5;
  M.CameraMin = 160, M.CameraMax = 320;
  RisingTones(M);
  return M;
}

// The disc machine's cabinet stands 160 wide (x -80..80) and 250 high
// (y -125..125) with a lit sign on top; three discs of radius 36 turn 3 to
// 5 units behind the front, each seen through a window over its top, where
// the symbols of a position stand (outer ring: upper symbol, inner ring:
// lower symbol). The middle disc stands higher and behind the outer ones.
TDemoMachine Tausendstern() {
  TDemoMachine M;
  M.File = "TAUSENDSTERN.txt";
  M.Name = "TAUSENDSTERN";
  M.RiskAndPanel = "11";
  M.ReelDisplay = "00";         // discs, reel 1 stops first without a respin
  M.CountersAndRules = "00";    // drums, rule type 0 (two lines)
  M.SpecialAndCounterRule = "11";
  M.RiskEntryMaxCounter = 0;
  M.KeysAndStart = "31500";     // three stop keys, 300 ms stagger
  M.SymbolsOuter = 24, M.SymbolsMiddle = 20;
  M.SpinSpeed = 18;
  M.WinPause = 0;
  M.MenuLookAtHeight = 15;
  Cells(M, true);
  M.RiskBlinkMs = 200, M.RiskBlinkLimit = 25, M.RunLightStepMs = 90, M.RunLightMaxSteps = 60,
  M.RiskStepPause = 8;
  M.RunLightRowSplit = 5;
  M.Line93 = "150", M.Line94 = "450"; // reaction delay 150..449 ms
  M.SeriesLampZ = -20.5;
  int SeriesSymbols[9] = {8, 12, 16, 20, -20, 30, 91, 95, 99};
  for (int i = 0; i < 9; ++i) {
    M.SeriesLamps[i] = {-52 + 13.0 * i, 98};
    M.SeriesLampSymbol[i] = SeriesSymbols[i];
  }
  M.SeriesLampCount = 9;
  M.SeriesGroupEnd[0] = 2, M.SeriesGroupEnd[1] = 5, M.SeriesGroupEnd[2] = 8;
  M.SeriesGroupPayout[0] = 5 * 100000L + 10 * 100 + 16;  // 5 special games, 10 when a 16 completes it
  M.SeriesGroupPayout[1] = 10 * 100000L + 20 * 100 + 30;
  M.SeriesGroupPayout[2] = 20 * 100000L + 50 * 100 + 99;
  // The counter drums show up to 109; the machine stops at 100.
  M.SpecialGamesMax = 100;
  // Risk ladder: seven money steps (multiples of the 0.20 stake, below
  // 10.00: a step value counts its thousands as special games), then seven
  // steps of special games (x 1000).
  long Ladder[14] = {40, 80, 160, 320, 480, 640, 960, 5000, 10000, 20000, 30000, 50000, 80000, 100000};
  M.SixteenRiskLamps = true;
  for (int i = 0; i < 14; ++i) {
    M.RiskValue[i] = Ladder[i];
    M.RiskLamps[i] = {i < 7 ? -56.0 : 56.0, -20 + 13.0 * (i % 7), -20.8};
  }
  M.WinPlanLampCount = 21;
  M.WinPlanLampZ = -20.5;
  for (int i = 0; i < 21; ++i) {
    int c = i % 7, r = i / 7;
    M.WinPlanLamps[i] = {-39 + 13.0 * c, 84 - 11.0 * r};
    M.WinPlanShape[i] = r == 0 ? 2 : r == 1 ? 0 : 1;
    if (r == 0) {
      M.WinPlanNumber[i] = c + 1; // counter lamps 1..7
    } else {
      int Level = c + 1;
      int Symbol = r == 1 ? 20 : 30;
      int Won = r == 1 ? 5 * Level : (Level == 7 ? 0 : 10 * Level); // 0: the running light starts
      M.WinPlanEntry[i] = Level * 100000L + Won * 100L + Symbol;
    }
  }
  M.KeyZ = -20;
  M.Keys[0] = {-34, -66}, M.Keys[1] = {0, -66}, M.Keys[2] = {34, -66};
  M.Keys[5] = {-62, -66}, M.Keys[6] = {62, -66}, M.Keys[7] = {-62, -86};
  CountingDrums(M);
  M.Reels[0] = {-34, -6, -16.5}, M.Reels[1] = {0, 10, -15.5}, M.Reels[2] = {34, -6, -16.5};
  DiscCabinet(M);
  M.RiskInfoLeftZ = -20.3, M.RiskInfoRightZ = -20.3;
  // Disc symbols are their own wins in 10-cent units (0 is a blank); 95
  // and 99 are stars that also pay anywhere in view. The plain game returns
  // about 0.42 of the stake; special games, series, win plan and the
  // running light add to it.
  int U1[24] = {0, 8, 4, 0, 12, 0, 16, 4, 0, 20, 6, 0, 30, 0, 95, 4, 0, 8, 6, 0, 2, 12, 0, 16};
  int L1[24] = {4, 0, 6, 0, 8, 0, 12, 0, 16, 0, 20, 4, 0, 6, 0, 30, 0, 8, 0, 2, 0, 12, 0, 6};
  int U3[24] = {0, 4, 0, 8, 6, 0, 12, 0, 16, 4, 0, 20, 0, 6, 30, 0, 8, 99, 0, 12, 0, 2, 0, 16};
  int L3[24] = {6, 0, 4, 0, 12, 0, 8, 0, 20, 0, 4, 16, 0, 6, 0, 4, 30, 0, 6, 0, 8, 95, 0, 12};
  // The middle reel: 91 the joker, 100 + n a special position showing n.
  int Mid[20] = {0, 91, 4, 6, 108, 0, 12, 4, 16, 0, 8, 20, 0, 106, 30, 0, 6, 91, 99, 102};
  for (int p = 0; p < 24; ++p) {
    M.Strip[0][p] = Pair(U1[p], L1[p]);
    M.Strip[2][p] = Pair(U3[p], L3[p]);
  }
  for (int p = 0; p < 20; ++p) M.Strip[1][p] = Mid[p];
  M.RunLightZ = -20.6;
  int Values[10] = {5, 10, 20, 5, 30, 10, 50, 5, 20, 100};
  int Weights[10] = {30, 50, 60, 90, 95, 115, 117, 147, 157, 158}; // cumulative
  for (int k = 0; k < 10; ++k) {
    M.RunLights[k] = {-36 + 18.0 * (k % 5), k < 5 ? -14.0 : -26.0};
    M.RunLightValue[k] = Values[k];
    M.RunLightWeight[k] = Weights[k];
  }
  int Special[9] = {0, 0, 0, 0, 20, 0, 0, 0, 50}; // 95 and 99 on a line
  for (int i = 0; i < 9; ++i) M.SpecialSymbolWin[i] = Special[i];
  M.ScatterWin[3] = 2; // 95 anywhere pays 0.20
  M.ScatterWin[7] = 5; // 99 anywhere pays 0.50
  M.ExtraWin[0] = 30 * 100 + 10;    // a 30 adds 10 special games
  M.ExtraWin[1] = 99 * 100;         // a 99 starts the running light
  M.ExtraWin[2] = -(20 * 100 + 5);  // a 20 without the joker adds 5
  M.SpecialGameWin = 10;
  M.Diffuse = 0.9, M.Ambient = 0.45;
  M.EnvironmentMap = false;
  RisingTones(M);
  return M;
}

// HONIGWALZE: a disc machine with three upright reels behind three windows,
// one stop key for all of them, credit drums and the single drum of 100
// special games, and a ladder of ten money steps gambled with one key that
// lights only above the middle; two or three equal symbols win.
TDemoMachine Honigwalze() {
  TDemoMachine M;
  M.File = "HONIGWALZE.txt";
  M.Name = "HONIGWALZE";
  M.RiskAndPanel = "10";        // ladder, painted panels
  M.ReelDisplay = "10";         // reels in three windows; no respin of reel 1
  M.CountersAndRules = "01";    // drums, rule type 1 (two or three equal)
  M.SpecialAndCounterRule = "20"; // special games on the single drum
  M.RiskEntryMaxCounter = 5;    // the ladder only while at most 5 special games stand
  M.KeysAndStart = "10511";     // one stop key, 100 ms stagger, the middle reel second, one-sided risk key
  M.SymbolsOuter = M.SymbolsMiddle = 16;
  M.SpinSpeed = 24;
  M.WinPause = 0;
  M.MenuLookAtHeight = 15;
  Cells(M, false);
  M.RiskBlinkMs = 240, M.RiskBlinkLimit = 30, M.RiskStepPause = 6;
  M.Line93 = "200", M.Line94 = "500"; // reaction delay 200..499 ms
  M.SpecialGamesMax = 99; // what the single drum shows
  // Ladder: ten money steps in two columns beside the reels.
  long Ladder[10] = {20, 40, 80, 120, 160, 240, 320, 480, 640, 960};
  LadderColumns(M, Ladder, 10);
  M.KeyZ = -20;
  M.Keys[0] = {0, -66};                       // stops all reels
  M.Keys[5] = {-60, -66};                     // the one risk key
  SingleCounterDrum(M);
  // Windows 1, 3 and 4 of five show the three reels.
  const double Z = -20 + 30 + 1;
  M.Reels[0] = {-30, 30, Z}, M.Reels[2] = {0, 30, Z}, M.Reels[3] = {30, 30, Z};
  DiscCabinet(M);
  // Symbols are their wins in 10-cent units; three equal pay three times.
  int R1[16] = {2, 8, 4, 12, 6, 16, 4, 20, 2, 30, 6, 8, 2, 12, 4, 16};
  int R2[16] = {4, 2, 12, 6, 8, 2, 20, 4, 16, 6, 30, 2, 8, 4, 12, 6};
  int R3[16] = {6, 4, 2, 16, 8, 4, 12, 2, 30, 6, 20, 4, 8, 2, 16, 12};
  for (int p = 0; p < 16; ++p) {
    M.Strip[0][p] = Pair(R1[p], 0);
    M.Strip[1][p] = R2[p];
    M.Strip[2][p] = Pair(R3[p], 0);
  }
  M.ExtraWin[0] = 30 * 100 + 5;  // a 30 adds 5 special games
  M.SpecialGameWin = 6;
  M.Diffuse = 0.85, M.Ambient = 0.5;
  RisingTones(M);
  return M;
}

// KLEEBLATT: a disc machine with a single fruit reel, turning about an
// upright axis in one window; its win table names the first reel alone
// (0: any), so the symbol in the window is what pays. One stop key, a
// ladder of money steps with two keys and a running light of special
// games. On the likelihood page the windows' flags count as the reels'
// (panel layout 2).
TDemoMachine Kleeblatt() {
  TDemoMachine M;
  M.File = "KLEEBLATT.txt";
  M.Name = "KLEEBLATT";
  M.RiskAndPanel = "12";        // ladder, painted panels, window flags folded into reel flags
  M.ReelDisplay = "31";         // one window: reel 1 alone; it may be spun again
  M.CountersAndRules = "02";    // drums, rule type 2 (the win table)
  M.SpecialAndCounterRule = "10";
  M.KeysAndStart = "11200";     // one stop key, 240 ms stagger
  M.SymbolsOuter = M.SymbolsMiddle = 16;
  M.SpinSpeed = 22;
  M.WinPause = 0;
  M.MenuLookAtHeight = 15;
  Cells(M, true);
  M.RiskBlinkMs = 220, M.RiskBlinkLimit = 30, M.RunLightStepMs = 80, M.RunLightMaxSteps = 50, M.RiskStepPause = 6;
  M.RunLightRowSplit = 4;
  M.Line93 = "180", M.Line94 = "420";
  M.SpecialGamesMax = 100;
  // Ladder: five money steps, then five of special games (x 1000).
  long Ladder[10] = {40, 80, 160, 320, 640, 5000, 10000, 20000, 30000, 50000};
  LadderColumns(M, Ladder, 10);
  M.KeyZ = -20;
  M.Keys[0] = {0, -66};
  M.Keys[5] = {-60, -66}, M.Keys[6] = {60, -66}, M.Keys[7] = {-60, -86};
  CountingDrums(M);
  const double Z = -20 + 30 + 1;
  M.Reels[0] = {0, 34, Z};
  DiscCabinet(M);
  // Fruit: 1 cherry, 2 lemon, 3 orange, 4 plum, 5 bell, 6 bar, 7 seven.
  int R1[16] = {1, 2, 3, 1, 4, 2, 5, 1, 3, 6, 2, 1, 4, 7, 3, 2};
  int R2[16] = {2, 1, 4, 3, 1, 5, 2, 3, 6, 1, 4, 2, 7, 1, 3, 5};
  int R3[16] = {3, 4, 1, 2, 5, 3, 1, 6, 2, 4, 1, 7, 3, 2, 5, 1};
  for (int p = 0; p < 16; ++p) {
    M.Strip[0][p] = Pair(R1[p], 0);
    M.Strip[1][p] = R2[p];
    M.Strip[2][p] = Pair(R3[p], 0);
  }
  // a x 10000 + b x 1000 + c x 100 + win in 10-cent units (0: any): the
  // first reel alone decides.
  long Table[] = {70010, 60006, 50004, 40002, 10001};
  for (size_t i = 0; i < sizeof Table / sizeof *Table; ++i) M.WinTable[i] = Table[i];
  M.ExtraWin[0] = 700000 + 5; // a seven adds 5 special games
  M.ExtraWin[1] = 600000 + 3; // a bar adds 3
  M.SpecialGameWin = 6;
  M.RunLightZ = -20.6;
  int Values[8] = {5, 10, 20, 5, 10, 30, 5, 50};
  int Weights[8] = {40, 70, 85, 125, 150, 158, 198, 200}; // cumulative
  for (int k = 0; k < 8; ++k) {
    M.RunLights[k] = {-27 + 18.0 * (k % 4), k < 4 ? -14.0 : -26.0};
    M.RunLightValue[k] = Values[k];
    M.RunLightWeight[k] = Weights[k];
  }
  M.Diffuse = 0.85, M.Ambient = 0.5;
  RisingTones(M);
  return M;
}

// SILBERTALER: a disc machine with reels instead of discs. Its outer
// reels turn about an upright axis and are each seen in two windows, the
// upper one showing their upper symbols and the lower one their lower
// symbols; the middle reel between them serves both lines. Credit and
// special games stand on electronic digits; there is no ladder, and the
// panels beside the reels tell the wins.
TDemoMachine Silbertaler() {
  TDemoMachine M;
  M.File = "SILBERTALER.txt";
  M.Name = "SILBERTALER";
  M.RiskAndPanel = "01";        // no ladder, the information panels
  M.ReelDisplay = "21";         // reels in five windows; reel 1 may be spun again
  M.CountersAndRules = "10";    // digits, rule type 0 (two lines)
  M.SpecialAndCounterRule = "12";
  M.KeysAndStart = "21020";     // two stop keys, 200 ms stagger, reel 3 starts first
  M.SymbolsOuter = M.SymbolsMiddle = 16;
  M.SpinSpeed = 20;
  M.WinPause = 0;
  M.MenuLookAtHeight = 15;
  M.Line93 = "120", M.Line94 = "380"; // reaction delay 120..379 ms
  M.SpecialGamesMax = 200;
  M.KeyZ = -20;
  M.Keys[0] = {-26, -66}, M.Keys[1] = {26, -66};
  // Credit digits: cents, 10 cents, units, tens; special games: units,
  // tens, hundreds.
  M.CreditDigitZ[0] = -20.4, M.CreditDigitZ[1] = -20.4, M.CreditDigitZ[2] = -20.4;
  double Credit[4] = {-20, -26, -35, -42};
  for (int i = 0; i < 4; ++i) M.CreditDigits[i] = {Credit[i], -44};
  double Games[3] = {44, 37, 30};
  for (int i = 0; i < 3; ++i) M.CreditDigits[4 + i] = {Games[i], -44};
  // The five windows: reel 1 upper and lower, the middle reel, reel 3
  // upper and lower; the drums' faces pass 1 behind the front.
  const double Z = -20 + 30 + 1;
  M.Reels[0] = {-31, 50, Z}, M.Reels[1] = {-31, 26, Z}, M.Reels[2] = {0, 38, Z};
  M.Reels[3] = {31, 50, Z}, M.Reels[4] = {31, 26, Z};
  DiscCabinet(M);
  M.RiskInfoLeftZ = -20.3, M.RiskInfoRightZ = -20.3;
  // Symbols are their wins in 10-cent units; 91 on the middle reel is the
  // joker. The plain game returns about half the stake; special games add.
  int U1[16] = {2, 8, 4, 0, 12, 6, 16, 4, 0, 20, 6, 2, 30, 0, 8, 4};
  int L1[16] = {4, 0, 6, 2, 8, 0, 12, 6, 16, 2, 20, 4, 0, 6, 30, 8};
  int U3[16] = {6, 4, 0, 8, 2, 12, 0, 16, 4, 2, 20, 6, 0, 30, 8, 2};
  int L3[16] = {2, 6, 4, 12, 0, 8, 20, 2, 6, 16, 4, 0, 30, 8, 2, 12};
  // The middle reel: 91 the joker, 99 the sun, with which the last special
  // game ends (counter rule 2).
  int Mid[16] = {4, 91, 6, 8, 12, 99, 16, 4, 20, 91, 6, 30, 99, 8, 12, 91};
  for (int p = 0; p < 16; ++p) {
    M.Strip[0][p] = Pair(U1[p], L1[p]);
    M.Strip[1][p] = Mid[p];
    M.Strip[2][p] = Pair(U3[p], L3[p]);
  }
  M.SpecialSymbolWin[0] = 4;         // the joker alone pays 0.40
  M.SpecialSymbolWin[8] = 10;        // the sun 1.00
  M.ExtraWin[0] = 30 * 100 + 10;     // a 30 adds 10 special games
  M.ExtraWin[1] = -(20 * 100 + 5);   // a 20 without the joker adds 5
  M.SpecialGameWin = 8;
  M.Diffuse = 0.9, M.Ambient = 0.5;
  M.EnvironmentMap = true;
  RisingTones(M);
  return M;
}

// ZINNKRUG: the plain old lever machine of a pub. A coin of 0.10 a game,
// wins into the tray, three reels and no keys at all: it is played with
// the lever. Its nudges are counted up silently, and a nudge that makes a
// win ends them (no END NUDGE key). The reels settle forward after their
// stop, never swinging back past it.
TDemoMachine Zinnkrug() {
  TDemoMachine M;
  M.File = "ZINNKRUG.txt";
  M.Name = "ZINNKRUG";
  M.RiskAndPanel = "00";
  M.ReelDisplay = "11";
  M.CountersAndRules = "03";
  M.SpecialAndCounterRule = "00";
  M.KeysAndStart = "31210"; // 240 ms between the reel starts
  M.SymbolsOuter = M.SymbolsMiddle = 16;
  M.SpinSpeed = 20;
  M.WinPause = 700;
  M.MenuLookAtHeight = 8;
  M.TrayXMin = -38, M.TrayXMax = 38, M.TrayYMin = -31, M.TrayYMax = -23, M.TrayZMax = -86, M.TrayZBase = -99;
  for (TMotion &R : M.Motion) {
    R.Signed = false; // one side only: the side of the start phase
    R.StartPhase = 1;
    R.Direction = 1;
    R.SwingsMin = 2, R.SwingsMax = 3;
  }
  M.Line93 = "01000000"; // the 0.10 coin
  M.Line94 = "00000";    // no hold keys
  M.StopAngleOffset = 11.25;
  for (int r = 0; r < 3; ++r) M.Reels[r] = {-32.0 + 32 * r, 44, 24.5};
  M.GlassZ = -20.8;
  M.LookAtHeight = 8;
  int R1[16] = {1, 2, 3, 1, 4, 2, 1, 5, 3, 1, 2, 4, 1, 3, 6, 2};
  int R2[16] = {2, 1, 3, 4, 1, 2, 5, 1, 3, 2, 1, 4, 6, 1, 3, 2};
  int R3[16] = {1, 3, 2, 1, 4, 3, 2, 1, 5, 2, 1, 3, 4, 6, 1, 2};
  for (int p = 0; p < 16; ++p) {
    M.Strip[0][p] = Pair(R1[p], 0);
    M.Strip[1][p] = R2[p];
    M.Strip[2][p] = Pair(R3[p], 0);
  }
  // Three reels: d1 x 100000 + d2 x 10000 + d3 x 1000 + coins; ten rows,
  // all of which the printed win plan shows. The table returns about 0.72
  // of the coin before the nudges.
  long Table[] = {666050, 555030, 444020, 333012, 222010, 111006, 660008, 550006, 440004, 110002};
  for (size_t i = 0; i < sizeof Table / sizeof *Table; ++i) M.WinTable[i] = Table[i];
  M.BackWallZ = 29;
  // Nudges: an up key above and a down key below each reel and two nudge
  // lamps under the window. A win ends the nudges, so lamp 0 (the END
  // NUDGE key's place) stays empty.
  // A key at x 0 counts as absent, so the middle reel's keys stand just
  // beside it.
  for (int r = 0; r < 3; ++r) {
    const double X = r == 1 ? 0.5 : M.Reels[r].X;
    M.NudgeUp[r] = {X, 78, -20};
    M.NudgeDown[r] = {X, 10, -20};
  }
  M.NudgeMax = 2;
  for (int i = 1; i <= 2; ++i) M.NudgeLamps[i] = {-24.0 + 16 * i, -4, -20.4};
  M.WinEndsNudging = true;
  int Weights[3] = {70, 22, 8};
  for (int i = 0; i < 3; ++i) M.NudgeWeight[i] = Weights[i];
  M.NudgeCountStepMs = -120; // counted without a sound
  M.Light[0] = 0.4, M.Light[1] = -0.7, M.Light[2] = 0.6;
  M.Diffuse = 0.8, M.Ambient = 0.5;
  M.CameraMin = 150, M.CameraMax = 300;
  RisingTones(M);
  return M;
}

// ZUCKERRAD: a disc machine of one disc. Only the middle disc turns behind
// its window, large and alone; it shows amounts of 0.10 to 0.90, and its
// win table names the middle disc alone (0: any), so the amount in the
// window is won. A 0.90 adds special games. One stop key, credit drums and
// a pair of special-game drums, no ladder.
TDemoMachine Zuckerrad() {
  TDemoMachine M;
  M.File = "ZUCKERRAD.txt";
  M.Name = "ZUCKERRAD";
  M.RiskAndPanel = "00";        // no ladder, painted panels
  M.ReelDisplay = "40";         // the middle disc alone; no respin
  M.CountersAndRules = "02";    // drums, rule type 2 (the win table)
  M.SpecialAndCounterRule = "10";
  M.KeysAndStart = "11000";     // one stop key, 200 ms stagger
  M.SymbolsOuter = M.SymbolsMiddle = 20;
  M.SpinSpeed = 16;
  M.WinPause = 0;
  M.MenuLookAtHeight = 15;
  Cells(M, false);
  M.Line93 = "160", M.Line94 = "400"; // reaction delay 160..399 ms
  M.SpecialGamesMax = 100;
  M.KeyZ = -20;
  M.Keys[0] = {0, -66};
  CountingDrums(M);
  // The outer discs are never shown; the middle one stands in the middle.
  M.Reels[0] = {-34, -6, -16.5}, M.Reels[1] = {0, 6, -16.5}, M.Reels[2] = {34, -6, -16.5};
  DiscCabinet(M);
  // Amounts in 10-cent units, 0 a blank.
  int Mid[20] = {1, 0, 2, 1, 3, 1, 1, 0, 1, 2, 1, 1, 4, 0, 1, 2, 1, 5, 1, 9};
  for (int p = 0; p < 20; ++p) M.Strip[1][p] = Mid[p];
  for (int p = 0; p < 20; ++p) M.Strip[0][p] = M.Strip[2][p] = Pair(p % 2, p % 2);
  // a x 10000 + b x 1000 + c x 100 + win in 10-cent units: the middle
  // disc's amount is won. The plain game returns about 0.9 of the stake.
  int Rows = 0;
  for (int b = 1; b <= 9; ++b)
    if (std::find(std::begin(Mid), std::end(Mid), b) != std::end(Mid)) M.WinTable[Rows++] = b * 1000L + b;
  M.ExtraWin[0] = 90000 + 3; // a 0.90 adds 3 special games
  M.SpecialGameWin = 2;
  M.Diffuse = 0.9, M.Ambient = 0.5;
  RisingTones(M);
  return M;
}

} // namespace

const std::vector<TDemoMachine> &Machines() {
  static const std::vector<TDemoMachine> All{Funkelfuchs(), Honigwalze(), Kleeblatt(), Messingkrone(),
                                              Rauschgold(),  Silbertaler(), Tausendstern(), Zinnkrug(), Zuckerrad()};
  return All;
}

namespace {

void Generate(datagen::DataWriter &W) {
  for (const TDemoMachine &M : Machines()) W.WriteTextList("Machines\\" + M.File, Emit(M));
}

datagen::Registration Reg("machines", 50, Generate);

} // namespace
} // namespace demo
