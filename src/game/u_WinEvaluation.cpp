// The rules of winning: the win of the stopped combination, series lamps
// and groups, the win plan, extra wins, special and scatter symbols, the
// special-game win, the likelihood event code, booking and the entry into
// the risk ladder, and competition points.
#include <algorithm>
#include <cstdlib>
#include "engine/u_helperfunctions.h"
#include "engine/u_random.h"
#include "frontend/kit/u_MenuLines.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "shell/variables/u_Variables.h"

namespace {

// The win of a symbol above 90: special symbols 91..99 take their table
// value; codes above 99 are no special symbols and keep their own value.
int32_t SpecialValue(int32_t V) {
  if (V > 90 && V <= 99) return Machine.SpecialSymbolWin[V - 91];
  return V;
}

// The lamps of series group K: First..Last (Last < First: empty).
void GroupRange(int K, int &First, int &Last) {
  First = K == 0 ? 0 : Machine.SeriesGroupEnd[K - 1] + 1;
  Last = std::min<int>(Machine.SeriesGroupEnd[K], 11);
}

bool GroupComplete(int First, int Last) {
  for (int i = First; i <= Last; ++i)
    if (!Machine.SeriesLampLit[i]) return false;
  return true;
}

void AddPending(int64_t G) { Machine.PendingSpecialGames = ClampWord(Machine.PendingSpecialGames + G); }

void StartRunningLightInstead() {
  if (Machine.HasRunningLights && Machine.Phase == 100) Machine.Phase = 101;
}

// Moves the part of a win W above the best-fitting ladder step onto the
// credit and offers the rest on the ladder; Result is in 10-cent units.
// The credit gets whole 10-cent units, exactly what the offered win gives
// up. A win that finds no ladder position does not enter: nothing moves,
// and the flow books the whole win.
void EnterRiskLadder(int32_t &Result) {
  TMachine &M = Machine;
  int64_t W = int64_t(Result) * 10;
  int Steps = std::min<int>(M.RiskSteps, 24);
  bool Found = false;
  int64_t Best = 0;
  for (int i = 0; i < Steps; ++i) {
    if (M.RiskValue[i] <= W) {
      int64_t D = W - M.RiskValue[i];
      if (!Found || D < Best) Best = D, Found = true;
    }
  }
  if (!Found) return;
  const int32_t Offered = ClampByte(Result - Best / 10);
  int8_t Pos = 0;
  if (M.RiskValue[0] / 20 == Offered) {
    Pos = -1;
  } else if (M.RiskValue[Steps / 2] / 20 == Offered) {
    Pos = int8_t(-(Steps / 2) - 1);
  } else {
    for (int i = 0; i < Steps; ++i)
      if (M.RiskValue[i] / 10 == Offered) Pos = int8_t(-(i + 2));
  }
  if (Pos == 0) return;
  const int64_t Booked = (int64_t(Result) - Offered) * 10;
  Result = Offered;
  BookOntoCredit(Booked, true);
  M.RiskPos = Pos;
  M.RiskPayout = Result * 10;
}

} // namespace

std::string LikelihoodProfitText(uint8_t Profit) {
  std::string S = std::string(9, ' ') + std::to_string(int(Profit) * 10) + std::string(5, ' ');
  return S.substr(0, 13);
}

uint8_t TMainGame::EvaluateWin(bool UpdateFeatures) {
  TMachine &M = Machine;
  // 1. Start values.
  M.JackpotWon = 0;
  int32_t U = 0, L = 0, J = 0, Scatter = 0, Result = 0;
  bool UpperJoker = false, LowerJoker = false;

  // 2. The five visible symbols.
  auto Pos = [&](int r) { return std::min<int>(M.ReelPosition[r], 23); };
  int32_t Outer1 = M.Strip[0][Pos(0)], Outer3 = M.Strip[2][Pos(2)];
  int32_t s1 = Outer1 / 100, s3 = Outer3 / 100, s2 = M.Strip[1][Pos(1)];
  int32_t s4, s5;
  if (!M.IsLeverMachine) {
    s4 = Outer1 % 100;
    s5 = Outer3 % 100;
  } else {
    s4 = M.Strip[0][Pos(3)] % 100;
    s5 = M.Strip[2][Pos(4)] % 100;
  }
  bool SpecialPosition = false;
  if (s2 >= 100) {
    SpecialPosition = true;
    s2 %= 100;
  }
  if (s2 == 91) J = 91;

  // 3. The win by rule type.
  switch (M.RuleType) {
  case 0:
    if ((s1 == s3 || s1 == s5) && (s2 == s1 || s2 == 91)) {
      U = s1;
      if (s2 == 91) UpperJoker = true;
    }
    if ((s4 == s3 || s4 == s5) && (s2 == s4 || s2 == 91)) {
      L = s4;
      if (s2 == 91) LowerJoker = true;
    }
    break;
  case 1:
    if (s1 == s3 && s1 != s2) U = s1;
    if (s1 == s2 && s1 != s3) U = s1;
    if (s2 == s3 && s1 != s3) U = s2;
    if (s1 == s3 && s3 == s2) U = std::min(3 * s1, 255);
    L = 0;
    J = 0;
    break;
  case 2:
    for (int i = 0; i < 30; ++i) {
      int32_t E = M.WinTable[i];
      int32_t a = E / 10000, b = E / 1000 - (E / 10000) * 10, c = E / 100 - (E / 1000) * 10, w = E - (E / 100) * 100;
      if ((a == 0 || a == s1) && (b == 0 || b == s2) && (c == 0 || c == s3) && w > U) U = w;
    }
    break;
  case 3: {
    int n = M.ReelCount;
    if (n >= 3 && n <= 5) {
      int32_t Sym[5] = {s1, s2, s3, s4, s5};
      int64_t Pow[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
      for (int i = 0; i < 30; ++i) {
        int64_t E = M.WinTable[i];
        bool Match = true;
        for (int k = 1; k <= n && Match; ++k) {
          int64_t d = k == 1 ? E / Pow[n + 2] : E / Pow[n + 3 - k] - (E / Pow[n + 4 - k]) * 10;
          if (d != 0 && d != Sym[k - 1]) Match = false;
        }
        if (!Match) continue;
        int64_t w = E - (E / 1000) * 1000;
        if (w == 89)
          U = 89;
        else if (U != 89 && w > U)
          U = int32_t(std::min<int64_t>(w, 255));
      }
      if (U == 89) M.JackpotWon = 1;
    }
    break;
  }
  default: break;
  }

  // 4. Likelihood event code.
  if (GameState == GameStateLikelihood) {
    int32_t Code = U;
    if (Code < L) Code = L;
    if (L == 0 && Code < J) Code = J;
    if (Likelihood.Running == 0)
      Likelihood.TargetCode = ClampByte(Code);
    else
      Likelihood.TrialCode = ClampByte(Code);
  }

  // 5. Special-game features.
  if (M.HasSpecialGames && UpdateFeatures) {
    int Count = std::min<int>(M.SeriesLampCount, 12);
    // 5a. Series value.
    int32_t UpperC = 0, LowerC = 0, JokerC = 0;
    for (int i = 0; i < Count; ++i) {
      int32_t Sym = M.SeriesLampSymbol[i];
      int32_t m = std::abs(Sym);
      if (U > 0 && m == U && !(Sym < 0 && UpperJoker)) UpperC = U;
      if (L > 0 && m == L && !(Sym < 0 && LowerJoker)) LowerC = L;
      if (J > 0 && m == J) JokerC = J;
    }
    int32_t V = 0;
    if (UpperC != 91) V = UpperC;
    if (LowerC != 91 && LowerC > V) V = LowerC;
    if (JokerC != 91 && JokerC > V) V = JokerC;
    if (V == 0 && (UpperC == 91 || LowerC == 91 || JokerC == 91)) V = 91;
    // 5b. Lamps.
    for (int i = 0; i < Count; ++i)
      if (std::abs(int32_t(M.SeriesLampSymbol[i])) == V) M.SeriesLampLit[i] = 1;
    // 5c. Series groups.
    if (Count > 0)
      for (int k = 0; k < 4; ++k) {
        if (M.SeriesGroupEnd[k] == 99) continue;
        int First, Last;
        GroupRange(k, First, Last);
        if (!GroupComplete(First, Last)) continue;
        int32_t P = M.SeriesGroupPayout[k];
        if (P % 100 == V)
          M.PendingSpecialGames = ClampWord((P % 100000) / 100);
        else
          M.PendingSpecialGames = ClampWord(P / 100000);
      }
    // 5d. Win plan.
    if (M.DisplayedSpecialGames > 0)
      for (int i = 0; i < 40; ++i) {
        int32_t E = M.WinPlanEntry[i];
        if (E / 100000 != M.DisplayedSpecialGames) continue;
        int32_t C = E % 100;
        if (!(C == V || (C == 91 && s2 == 91))) continue;
        int32_t W = (E % 100000) / 100;
        if (W == 0) StartRunningLightInstead();
        M.PendingSpecialGames = ClampWord(W);
        M.WinPlanLampLit[i] = 1;
      }
    if (M.RuleType == 2) {
      // 5e. Extra wins of rule type 2.
      for (int i = 0; i < 15; ++i) {
        int32_t E = M.ExtraWin[i];
        int32_t a = E / 100000, b = E / 10000 - (E / 100000) * 10, c = E / 1000 - (E / 10000) * 10;
        if ((a == 0 || a == s1) && (b == 0 || b == s2) && (c == 0 || c == s3)) AddPending(E % 1000);
      }
    } else {
      // 5f. Extra wins of the other rule types.
      for (int i = 0; i < 15; ++i) {
        int64_t E = std::llabs(int64_t(M.ExtraWin[i]));
        if (E == 0) continue;
        int64_t Sym = E / 100;
        if (!(Sym == U || Sym == L || Sym == J)) continue;
        if (!(M.ExtraWin[i] > 0 || s2 != 91)) continue;
        int64_t G = E % 100;
        if (G == 0) StartRunningLightInstead();
        AddPending(G);
      }
    }
  }

  // 6. The result.
  if (M.IsLeverMachine) {
    Result = U;
    if (M.JackpotWon) Result = ClampByte(int64_t(Random(M.JackpotCodeRange)) + M.JackpotCodeMin);
  } else {
    U = SpecialValue(U);
    L = SpecialValue(L);
    J = SpecialValue(J);
    Result = std::max(U, std::max(L, J));
    for (int32_t Sym : {s1, s4, s3, s5, s2})
      if (Sym > 91 && Sym <= 99 && M.ScatterWin[Sym - 92] > Scatter) Scatter = M.ScatterWin[Sym - 92];
    if (Scatter > Result) Result = Scatter;
  }
  Result = ClampByte(Result);

  // 7. Special games.
  if (M.DisplayedSpecialGames > 0 && (Result > 0 || SpecialPosition)) Result = M.SpecialGameWin;

  // 8.
  M.GameWon = Result > 0;
  M.RiskPos = 0;
  M.RiskPayout = 0;
  M.RiskBlinks = 0;

  // 9. Booking or risk entry: money moves only in play (and into the
  // simulation's balance there).
  if (M.Phase == 101) {
    // Paid at once: the display jumps by the win, the credit grows by it
    // (in the simulation its balance).
    if (Result > 0 && (GameState == GameStateSimulation || GameState == GameStatePlay))
      BookOntoCredit(Result * 10, true);
  } else if (M.HasRiskLadder && !M.IsLeverMachine && Result > 0 &&
             M.DisplayedSpecialGames <= M.RiskEntryMaxCounter && GameState == GameStatePlay) {
    EnterRiskLadder(Result);
  }

  // 10. Likelihood profit.
  if (GameState == GameStateLikelihood) {
    if (Likelihood.Running == 0) {
      Likelihood.TargetProfit = uint8_t(Result);
      MenuLines[6].Text = LikelihoodProfitText(uint8_t(Result));
    } else if (Likelihood.Running == 1) {
      Likelihood.TrialProfit = uint8_t(Result);
    }
  }

  // 11. Competition.
  if (CompetitionOn && UpdateFeatures) CompetitionPoints = ClampWord(int64_t(CompetitionPoints) + Result);

  return uint8_t(Result);
}

bool TMainGame::RiskStepExceedsLimit() {
  int k = std::abs(int(Machine.RiskPos)) - 1;
  if (k < 0 || k > 23) return false;
  return int64_t(Machine.RiskValue[k] / 1000) + Machine.SpecialGames > int64_t(Machine.SpecialGamesMax);
}

void TMainGame::ClearCompletedSeries() {
  for (int k = 0; k < 4; ++k) {
    if (Machine.SeriesGroupEnd[k] == 99) continue;
    int First, Last;
    GroupRange(k, First, Last);
    if (First > Last || !GroupComplete(First, Last)) continue;
    for (int i = First; i <= Last; ++i) Machine.SeriesLampLit[i] = 0;
  }
}

void TMainGame::UpdateWinPlanLamps(bool UseTarget) {
  uint16_t n = UseTarget ? Machine.SpecialGames : Machine.DisplayedSpecialGames;
  for (int i = 0; i < 40; ++i) {
    uint8_t Number = Machine.WinPlanLampNumber[i];
    if (Machine.WinPlanEntry[i] == 0 || Number > 0)
      Machine.WinPlanLampLit[i] = Number > 0 && Number == n;
    else if (n == 0)
      Machine.WinPlanLampLit[i] = 0;
  }
}
