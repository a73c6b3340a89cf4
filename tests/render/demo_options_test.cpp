// The table of drawing and playing options in tools/datagen/OPTIONS.md
// against the generated demo machines: each machine is loaded as the game
// loads it (definition and graphics), and every option's mark in the table
// must say whether the machine uses it. Every option the table names is
// used by at least one demo machine, and every demo machine has a column.
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "game/play_fixture.h"
#include "game/u_MachineAssets.h"

namespace {

using TUses = std::function<bool(const TMachine &, const TNudgeSetup &)>;

// What each option of the table means in the loaded records.
const std::map<std::string, TUses> &Options() {
  // Built once, on the first call, and shared by reference afterwards. The keys must match the
  // option cells of the table letter for letter, since Check looks them up in both directions. A
  // key entered twice here would keep only its first test, without any message. The tests read
  // loaded values, so an answer holds only for the machine loaded at that moment.
  static const std::map<std::string, TUses> O{
      // Families and rules.
      {"lever", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine != 0; }},
      {"disc", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine == 0; }},
      {"rule-0", [](const TMachine &M, const TNudgeSetup &) { return M.RuleType == 0; }},
      {"rule-1", [](const TMachine &M, const TNudgeSetup &) { return M.RuleType == 1; }},
      {"rule-2", [](const TMachine &M, const TNudgeSetup &) { return M.RuleType == 2; }},
      {"rule-3", [](const TMachine &M, const TNudgeSetup &) { return M.RuleType == 3; }},
      // Lever machines.
      {"lever-3-reels", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.ReelCount == 3; }},
      {"lever-4-reels", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.ReelCount == 4; }},
      {"lever-5-reels", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.ReelCount == 5; }},
      {"credit-display", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HasCreditDisplay; }},
      {"coin-tray", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && !M.HasCreditDisplay; }},
      {"jackpot", [](const TMachine &M, const TNudgeSetup &) { return M.JackpotMax > 0; }},
      {"start-key", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HasStartKey; }},
      {"cent-bets", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.LowBetSteps; }},
      {"whole-bets-only",
       [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HighBetSteps && !M.LowBetSteps; }},
      {"hold-keys", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HoldKeys; }},
      {"no-hold-keys", [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && !M.HoldKeys; }},
      // The hold rules count only where there are hold keys.
      {"win-clears-holds",
       [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HoldKeys && M.WinClearsHolds; }},
      {"holds-after-unheld-game",
       [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HoldKeys && M.HoldsAfterUnheldGame; }},
      {"holds-alternate",
       [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HoldKeys && !M.HoldsAfterUnheldGame; }},
      {"holds-survive-bet-change",
       [](const TMachine &M, const TNudgeSetup &) { return M.IsLeverMachine && M.HoldKeys && M.HoldsSurviveBetChange; }},
      {"neutral-wall", [](const TMachine &M, const TNudgeSetup &) { return M.NeutralWall != 0; }},
      {"nudges", [](const TMachine &, const TNudgeSetup &N) { return N.NudgeMax > 0; }},
      {"end-nudge-key", [](const TMachine &, const TNudgeSetup &N) { return N.NudgeMax > 0 && !N.WinEndsNudging; }},
      {"win-ends-nudging", [](const TMachine &, const TNudgeSetup &N) { return N.NudgeMax > 0 && N.WinEndsNudging; }},
      {"silent-nudge-count", [](const TMachine &, const TNudgeSetup &N) { return N.NudgeMax > 0 && N.NudgeCountStepMs < 0; }},
      // Reels: the swing after the stop (the three blocks of the file).
      {"one-sided-swings",
       [](const TMachine &, const TNudgeSetup &) {
         // This test ignores both arguments and reads the global ReelMotion, so that array has to
         // belong to the machine being asked about. One block without SignedSwing is enough.
         return !ReelMotion[0].SignedSwing || !ReelMotion[1].SignedSwing || !ReelMotion[2].SignedSwing;
       }},
      // Ladders.
      {"risk-ladder", [](const TMachine &M, const TNudgeSetup &) { return M.HasRiskLadder && M.RiskSteps > 0; }},
      {"two-risk-keys", [](const TMachine &M, const TNudgeSetup &) { return M.HasRiskLadder && M.HasTwoRiskKeys; }},
      {"one-risk-key", [](const TMachine &M, const TNudgeSetup &) { return M.HasRiskLadder && !M.HasTwoRiskKeys; }},
      {"risk-key-one-side", [](const TMachine &M, const TNudgeSetup &) { return M.HasRiskLadder && M.RiskKeyOneSide; }},
      {"ladder-at-few-games",
       [](const TMachine &M, const TNudgeSetup &) { return M.HasRiskLadder && M.RiskEntryMaxCounter > 0; }},
      // Disc machines.
      {"discs", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && !M.HasReels && M.ReelWindows == 3; }},
      {"middle-disc-alone",
       [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && !M.HasReels && M.ReelWindows == 1; }},
      {"reels-3-windows",
       [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.HasReels && M.ReelWindows == 3; }},
      {"reels-1-window",
       [](const TMachine &M, const TNudgeSetup &) {
         // The tilt is part of this test: a reel machine with one window and ReelTilt 0 gets no
         // mark here. One that passes also passes reels-tilted.
         return !M.IsLeverMachine && M.HasReels && M.ReelWindows == 1 && M.ReelTilt != 0;
       }},
      {"reels-5-windows",
       [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.HasReels && M.ReelWindows == 5; }},
      {"reels-tilted",
       [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.HasReels && M.ReelTilt != 0; }},
      {"first-reel-respin", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.FirstReelRespin; }},
      {"stop-keys-1", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.KeyCount == 1; }},
      {"stop-keys-2", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.KeyCount == 2; }},
      {"stop-keys-3", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.KeyCount == 3; }},
      {"start-order-0",
       [](const TMachine &M, const TNudgeSetup &) {
         // The order counts only with a stagger above 0. A disc machine with ReelStartStagger 0
         // uses none of the three start-order options, even though its ReelStartOrder may hold 0.
         return !M.IsLeverMachine && M.ReelStartStagger > 0 && M.ReelStartOrder == 0;
       }},
      {"start-order-1",
       [](const TMachine &M, const TNudgeSetup &) {
         return !M.IsLeverMachine && M.ReelStartStagger > 0 && M.ReelStartOrder == 1;
       }},
      {"start-order-2",
       [](const TMachine &M, const TNudgeSetup &) {
         return !M.IsLeverMachine && M.ReelStartStagger > 0 && M.ReelStartOrder == 2;
       }},
      {"digital-counters", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.DigitalCounters; }},
      {"counter-drum-pair",
       [](const TMachine &M, const TNudgeSetup &) {
         // The two drum options exclude each other and both need special games without digital
         // counters. A machine with DigitalCounters set uses neither, whatever SingleCounterDrum
         // says.
         return !M.IsLeverMachine && !M.DigitalCounters && M.HasSpecialGames && !M.SingleCounterDrum;
       }},
      {"single-counter-drum",
       [](const TMachine &M, const TNudgeSetup &) {
         return !M.IsLeverMachine && !M.DigitalCounters && M.HasSpecialGames && M.SingleCounterDrum;
       }},
      {"special-games", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.HasSpecialGames; }},
      {"counter-rule-1", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.CounterRule1; }},
      {"counter-rule-2", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.CounterRule2; }},
      {"risk-info-panels", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.PanelLayout == 1; }},
      {"risk-info-without-ladder",
       [](const TMachine &M, const TNudgeSetup &) {
         // A narrower case of risk-info-panels: a machine marked here must carry the mark there as
         // well.
         return !M.IsLeverMachine && M.PanelLayout == 1 && !M.HasRiskLadder;
       }},
      {"reel-flags-folded", [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.PanelLayout == 2; }},
      {"running-light",
       [](const TMachine &M, const TNudgeSetup &) { return !M.IsLeverMachine && M.HasRunningLights && M.RunLightCount > 0; }},
      {"win-plan", [](const TMachine &M, const TNudgeSetup &) { return M.WinPlanLampCount > 0; }},
      {"series-lamps", [](const TMachine &M, const TNudgeSetup &) { return M.SeriesLampCount > 0; }},
      {"environment-map", [](const TMachine &M, const TNudgeSetup &) { return M.HasEnvironmentMap != 0; }},
  };
  return O;
}

// The table: option, then one mark per machine column ("x" = used).
struct TTable {
  // The index here is the index into the marks of each row: Machines[0] is the third cell of the
  // heading line, after the option and its meaning.
  std::vector<std::string> Machines;             // column heads
  // A row with a wrong number of cells is still stored, so a vector here can be shorter or longer
  // than Machines.
  std::map<std::string, std::vector<bool>> Rows; // option -> marks
  // Faults in the table's form, found while reading; Check starts its own list with them.
  std::vector<std::string> Errors;
};

// The cells of a table line "| a | b |" (the text after the last bar is no
// cell).
std::vector<std::string> Cells(const std::string &Line) {
  std::vector<std::string> C;
  // Cutting at the last bar keeps the text after it from becoming a cell: "| a | b |" becomes "| a
  // | b ", which splits into an empty piece, " a " and " b ".
  std::stringstream S(Line.substr(0, Line.find_last_of('|')));
  std::string Cell;
  // Drops the empty piece before the first bar, so that C[0] is the option.
  std::getline(S, Cell, '|');
  while (std::getline(S, Cell, '|')) {
    size_t A = Cell.find_first_not_of(" \t"), B = Cell.find_last_not_of(" \t");
    // A blank cell has no first character to cut from, and substr would throw at npos, so it
    // becomes an empty string and keeps its place. For " disc " A is 1 and B is 4, which takes 4
    // characters.
    C.push_back(A == std::string::npos ? "" : Cell.substr(A, B - A + 1));
  }
  return C;
}

// Reads the table that follows the heading line "| option |" of Text.
TTable ReadTable(std::istream &Text) {
  TTable T;
  std::string Line;
  bool In = false;
  while (std::getline(Text, Line)) {
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    // Before the heading such a line is skipped; after it, the first line that does not begin with
    // a bar, a blank one included, ends the table. Rows further down are not read.
    if (Line.rfind("|", 0) != 0) {
      if (In) break;
      continue;
    }
    std::vector<std::string> C = Cells(Line);
    if (!In) {
      // Other tables ahead of the wanted one are passed over here. Three cells are the least that
      // can hold the option, its meaning and one machine.
      if (C.size() < 3 || C[0] != "option") continue;
      In = true;
      T.Machines.assign(C.begin() + 2, C.end());
      continue;
    }
    // The rule line under the heading is no row. Without this it would be stored as an option
    // named by its dashes and reported as unknown.
    if (C.empty() || C[0].find("---") != std::string::npos) continue;
    std::string Key = C[0];
    // The table may write an option as code: `disc` in backticks is stored as disc, the form used
    // by the keys of Options().
    if (Key.size() > 2 && Key.front() == '`' && Key.back() == '`') Key = Key.substr(1, Key.size() - 2);
    std::vector<bool> Marks;
    // Only a lone small x is a mark; an empty cell or any other text counts as not used.
    for (size_t i = 2; i < C.size(); ++i) Marks.push_back(C[i] == "x");
    // With two machines a row needs 4 cells. The row is reported and kept, so its remaining marks
    // are still compared.
    if (C.size() != T.Machines.size() + 2) T.Errors.push_back("row " + Key + " has " + std::to_string(C.size()) + " cells");
    // The test has to come before the assignment below, which replaces the marks of the earlier
    // row.
    if (T.Rows.count(Key)) T.Errors.push_back("row " + Key + " twice");
    T.Rows[Key] = Marks;
  }
  return T;
}

// Whether the table holds for the machines' uses: Uses[machine][option].
std::vector<std::string> Check(const TTable &T, const std::map<std::string, std::map<std::string, bool>> &Uses) {
  std::vector<std::string> Out = T.Errors;
  // The comparison further down walks the table's columns, so a machine that has none would
  // otherwise go unnoticed.
  for (const auto &[Machine, Of] : Uses)
    if (std::find(T.Machines.begin(), T.Machines.end(), Machine) == T.Machines.end())
      Out.push_back("no column for " + Machine);
  for (const auto &[Key, Fn] : Options())
    if (!T.Rows.count(Key)) Out.push_back("no row for the option " + Key);
  for (const auto &[Key, Marks] : T.Rows) {
    // Skipping an unknown row also protects the lookup with at() below, which throws for a key the
    // uses do not hold.
    if (!Options().count(Key)) {
      Out.push_back("the row " + Key + " names no known option");
      continue;
    }
    bool Any = false;
    // Both limits are needed because a faulty row may have fewer or more marks than there are
    // columns.
    for (size_t i = 0; i < Marks.size() && i < T.Machines.size(); ++i) {
      auto M = Uses.find(T.Machines[i]);
      // A column without a machine is reported again for each known row that reaches it.
      if (M == Uses.end()) {
        Out.push_back("the column " + T.Machines[i] + " is no demo machine");
        continue;
      }
      bool Used = M->second.at(Key);
      // Any follows the loaded machines, not the marks: an option marked x but used by none gives
      // both a wrong mark and the message after the loop.
      Any |= Used;
      if (Used != Marks[i])
        Out.push_back(Key + ": " + T.Machines[i] + (Used ? " uses it, the table says not" : " does not use it, the table says so"));
    }
    if (!Any) Out.push_back("no demo machine uses " + Key);
  }
  return Out;
}

// Each entry starts on a new line of its own, so the list reads well behind a test message; an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string> &V) {
  std::string S;
  for (const std::string &L : V) S += "\n  " + L;
  return S;
}

// Loads the generated machines one after another into the shared game state and asks every
// option's test about each, giving the map that Check compares with the table.
class DemoOptionsTest : public gametest::GeneratedMachineFixture {
protected:
  void TearDown() override {
    // The assets are released before the base fixture takes its own things down. This also covers
    // a load that was left halfway by an exception.
    FreeMachineAssets();
    GeneratedMachineFixture::TearDown();
  }
  // Every generated machine's uses of every option.
  std::map<std::string, std::map<std::string, bool>> Uses() {
    std::map<std::string, std::map<std::string, bool>> U;
    for (const std::string &Entry : List) {
      // The records are shared by all passes. Starting from default values keeps a setting of the
      // previous machine from counting for the next one; ReelMotion belongs to this because
      // one-sided-swings reads it directly.
      Machine = TMachine{};
      NudgeSetup = TNudgeSetup{};
      for (TReelMotion &R : ReelMotion) R = TReelMotion{};
      LoadDefinition(Entry);
      Game.LoadMachineGraphics(false, true);
      // Cuts the four-character ending of the list entry. What is left must equal the column head
      // exactly.
      const std::string Name = Entry.substr(0, Entry.size() - 4);
      // Has to run after both loading steps and before the assets are freed. It stores false as
      // well as true, so Check finds an entry for every option.
      for (const auto &[Key, Fn] : Options()) U[Name][Key] = Fn(Machine, NudgeSetup);
      FreeMachineAssets();
    }
    return U;
  }
};

TEST_F(DemoOptionsTest, TheTableSaysWhichMachineUsesWhichOption) {
  std::ifstream F(std::string(ZK_SOURCE_DIR) + "/tools/datagen/OPTIONS.md");
  ASSERT_TRUE(F) << "no tools/datagen/OPTIONS.md";
  TTable T = ReadTable(F);
  // Stops here when the heading was not found; otherwise every option would be listed as a missing
  // row.
  ASSERT_FALSE(T.Rows.empty()) << "no table in OPTIONS.md";
  std::vector<std::string> Faults = Check(T, Uses());
  EXPECT_TRUE(Faults.empty()) << Joined(Faults);
}

// The check on a small table of its own: a wrong mark, an option no
// machine uses, a missing row and a missing column are each found.
TEST(DemoOptionsCheck, FindsWhatTheTableGetsWrong) {
  std::map<std::string, std::map<std::string, bool>> Uses;
  // A uses lever alone and B everything else, so each option has exactly one user and taking away
  // that one use leaves it with none.
  for (const auto &[Key, Fn] : Options()) Uses["A"][Key] = Key == "lever", Uses["B"][Key] = Key != "lever";
  auto TableOf = [](const std::string &Text) {
    std::istringstream S(Text);
    return ReadTable(S);
  };
  std::string Good = "| option | meaning | A | B |\n|---|---|---|---|\n";
  for (const auto &[Key, Fn] : Options()) Good += "| `" + Key + "` | - | " + (Key == "lever" ? "x |  |\n" : " | x |\n");
  // The table must pass before anything is planted, or a message found later could come from the
  // table itself.
  ASSERT_TRUE(Check(TableOf(Good), Uses).empty()) << Joined(Check(TableOf(Good), Uses));

  struct TCase {
    const char *Fault;
    // Gets the table text and the uses by reference, and may change either one.
    std::function<void(std::string &, std::map<std::string, std::map<std::string, bool>> &)> Plant;
    const char *Says;
  };
  // The first and third case change the text, the others the uses. One planted fault can give
  // several messages: with disc taken from B, its x is wrong too. Erasing the disc row leaves a
  // blank line, which ends the table, so the rows after it are reported missing as well.
  const TCase Cases[] = {
      {"a wrong mark",
       [](std::string &T, auto &) { T.replace(T.find("| `disc` | - |  | x |"), 20, "| `disc` | - | x | x |"); },
       "the table says so"},
      {"an option no machine uses", [](std::string &, auto &U) { U["B"]["disc"] = false; }, "no demo machine uses disc"},
      {"a missing row", [](std::string &T, auto &) { T.erase(T.find("| `disc` |"), 21); }, "no row for the option disc"},
      {"a machine without a column", [](std::string &, auto &U) { U["C"] = U["A"]; }, "no column for C"},
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Fault);
    // Text and uses are copied afresh for each case, so no planted fault reaches the next one.
    std::string T = Good;
    auto U = Uses;
    C.Plant(T, U);
    std::vector<std::string> Faults = Check(TableOf(T), U);
    // Asks only that the expected words occur somewhere among the faults, not that they are the
    // only ones.
    EXPECT_NE(Joined(Faults).find(C.Says), std::string::npos) << Joined(Faults);
  }
}

} // namespace
