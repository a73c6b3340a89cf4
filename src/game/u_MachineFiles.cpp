// The per-machine files in MACHINES\: the state file (.CFG, 60 lines), the
// hiscore file (.SHI for lever machines, .HI for disc machines) and the
// plain-text preset script (.cht). Reading never ends the program: a
// missing or unreadable line takes the value of a missing file, values out
// of range are clamped. A damaged state or hiscore file (a line that does
// not hold what the program writes there, lines missing or too many) is
// named with its lines on standard error, and a copy of it as it stands is
// kept as <name>.bad before a save replaces it. Writes are atomic; a failed
// one is reported on standard error and play goes on.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <vector>
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "game/u_MachineDefinition.h"
#include "game/u_MachineFiles.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"

namespace {

TEncrypt &Scrambler() {
  static TEncrypt Local;
  return Encryptor ? *Encryptor : Local;
}

// Line I as an integer clamped into Lo..Hi; false when it is missing or not
// a number.
bool LineInteger(const TStringList &L, size_t I, int64_t Lo, int64_t Hi, int64_t &V) {
  if (I >= L.size()) return false;
  int64_t X = 0;
  if (ParseIntegerText(L[I], X) == TNumberResult::NotANumber) return false;
  V = X < Lo ? Lo : X > Hi ? Hi : X;
  return true;
}

// What a line of a machine file holds: a whole number in Lo..Hi, a lamp
// flag ("T" or "F") or free text (a date).
struct TLineForm {
  enum TKind { Number, Flag, Text } Kind;
  const char *What;
  int64_t Lo = INT32_MIN, Hi = INT32_MAX;
};
using TLayout = std::vector<TLineForm>;

const TLayout &StateLayout() {
  static const TLayout L = [] {
    TLayout F{{TLineForm::Number, "credit"}, {TLineForm::Number, "special-game counter", 0, 65535}};
    for (int i = 0; i < 12; ++i)
      F.push_back({TLineForm::Flag, "series lamp"});
    for (int i = 0; i < 40; ++i)
      F.push_back({TLineForm::Flag, "win-plan lamp"});
    for (const char *Camera : {"camera distance", "camera yaw", "camera pitch", "camera roll"})
      F.push_back({TLineForm::Number, Camera});
    F.push_back({TLineForm::Number, "bet step", 0, 255});
    F.push_back({TLineForm::Number, "jackpot"});
    return F;
  }();
  return L;
}
const TLayout LeverHiscoreLayout{{TLineForm::Number, "hiscore"}, {TLineForm::Text, "date"}};
const TLayout DiscHiscoreLayout{{TLineForm::Number, "game count", 0, 65535},
                                {TLineForm::Number, "credit"},
                                {TLineForm::Number, "points", 0, 65535},
                                {TLineForm::Text, "date"}};

// Line I of a file of this layout as its integer, clamped into the line's
// range; false when it is missing or not a number.
bool LineValue(const TStringList &L, const TLayout &F, size_t I, int64_t &V) {
  return LineInteger(L, I, F[I].Lo, F[I].Hi, V);
}

// The damaged lines of a file of this layout: one text per line, naming
// the line (counted from 1) and what is wrong with it.
std::vector<std::string> DamagedLines(const TStringList &L, const TLayout &F) {
  std::vector<std::string> D;
  for (size_t i = 0; i < L.size() && i < F.size(); ++i) {
    const std::string Line =
        "line " + std::to_string(i + 1) + " (" + F[i].What + ") \"" + PrintableText(L[i]) + "\"";
    if (F[i].Kind == TLineForm::Flag) {
      if (L[i] != "T" && L[i] != "F") D.push_back(Line + " is neither T nor F");
    } else if (F[i].Kind == TLineForm::Number) {
      int64_t V = 0;
      const TNumberResult R = ParseIntegerText(L[i], V);
      if (R == TNumberResult::NotANumber)
        D.push_back(Line + " is not a number");
      else if (R == TNumberResult::OutOfRange || V < F[i].Lo || V > F[i].Hi)
        D.push_back(Line + " is outside " + std::to_string(F[i].Lo) + ".." + std::to_string(F[i].Hi));
    }
  }
  if (L.size() < F.size())
    D.push_back("line " + std::to_string(L.size() + 1) + " (" + F[L.size()].What +
                ") is missing: the file has " + std::to_string(L.size()) + " of " + std::to_string(F.size()) +
                " lines");
  else if (L.size() > F.size())
    D.push_back("line " + std::to_string(F.size() + 1) + " is one too many: the file has " +
                std::to_string(L.size()) + " lines, not " + std::to_string(F.size()));
  return D;
}

// A damaged file is reported on standard error, and a copy of it as it
// stands is kept in Name + ".bad" before a save can replace it. Each
// content is reported once per run, however often the file is read.
constexpr size_t MaxDamagedLinesShown = 5;
void KeepDamaged(const std::string &Name, const std::vector<uint8_t> &Bytes,
                 const std::vector<std::string> &D) {
  static std::map<std::string, std::vector<uint8_t>> Kept;
  std::vector<uint8_t> &Last = Kept[platform::CurrentDir() + "/" + platform::ResolvePath(Name)];
  if (Last == Bytes) return;
  Last = Bytes;
  const std::string Shown = PrintableText(Name, 240), Copy = Name + ".bad";
  for (size_t i = 0; i < D.size() && i < MaxDamagedLinesShown; ++i)
    std::fprintf(stderr, "%s %s\n", Shown.c_str(), D[i].c_str());
  if (D.size() > MaxDamagedLinesShown)
    std::fprintf(stderr, "%s has %zu more damaged lines\n", Shown.c_str(), D.size() - MaxDamagedLinesShown);
  if (platform::WriteFileAtomic(Copy, Bytes))
    std::fprintf(stderr, "%s is damaged; it is kept as %s.bad\n", Shown.c_str(), Shown.c_str());
  else
    std::fprintf(stderr, "%s is damaged, and no copy of it could be kept as %s.bad\n", Shown.c_str(),
                 Shown.c_str());
}

// Reads the file Name of this layout when it exists; false when it is
// missing or unreadable (it then reads as a missing file). A damaged file is
// reported and kept.
bool ReadList(const std::string &Name, const TLayout &F, TStringList &L) {
  L.clear();
  if (!platform::FileExists(Name)) return false;
  std::vector<uint8_t> Bytes;
  if (!platform::ReadFileBytes(Name, Bytes)) {
    std::fprintf(stderr, "Cannot open file \"%s\"\n", Name.c_str());
    return false;
  }
  std::vector<uint8_t> Plain = Bytes;
  Scrambler().CodeStream(Plain, 1, Scrambler().SeedFromName(Name, ScrambleBaseSeed, false));
  L = TEncrypt::SplitLines(Plain.data(), Plain.size());
  const std::vector<std::string> D = DamagedLines(L, F);
  if (!D.empty()) KeepDamaged(Name, Bytes, D);
  return true;
}

// Writes the list over the file Name of this layout; the old file is
// looked at first, so that a damaged one is kept before it is replaced. A
// file that cannot be written is lost; the program says once per run which
// folder cannot be written (the file layer reports the failure).
void WriteList(const std::string &Name, const TLayout &F, const TStringList &L) {
  TStringList Old;
  ReadList(Name, F, Old);
  try {
    Scrambler().SaveStringList(Name, 0, L, ScrambleBaseSeed, true);
  } catch (const EFileError &) {
  }
}

int32_t Round32(double V) {
  double R = std::nearbyint(V);
  if (!(R >= double(INT32_MIN))) return INT32_MIN; // also NaN
  if (R > double(INT32_MAX)) return INT32_MAX;
  return int32_t(R);
}

uint8_t HighestAllowedStep() {
  for (int s = 8; s >= 1; --s)
    if (Machine.BetStepAllowed[s]) return uint8_t(s);
  return 0;
}

uint8_t LowestAllowedStep() {
  for (int s = 1; s <= 8; ++s)
    if (Machine.BetStepAllowed[s]) return uint8_t(s);
  return 0;
}

} // namespace

std::string MoneyText(int32_t Cents) {
  int64_t A = Cents < 0 ? -int64_t(Cents) : int64_t(Cents);
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "$%lld.%02lld", (long long)(A / 100), (long long)(A % 100));
  return Buf;
}

std::string MachineFileName(const std::string &Extension) {
  std::string Entry;
  if (MachineList && MachineIndex < MachineList->size()) Entry = (*MachineList)[MachineIndex];
  Entry = Entry.size() >= 4 ? Entry.substr(0, Entry.size() - 4) : std::string();
  return "MACHINES\\" + Entry + Extension;
}

std::string TodayDateText() {
  std::time_t T = std::time(nullptr);
  std::tm Tm{};
  if (!localtime_r(&T, &Tm)) return "--.--.--";
  char Buf[48];
  std::snprintf(Buf, sizeof Buf, "%02d.%02d.%02d", Tm.tm_mday % 100, (Tm.tm_mon + 1) % 100, Tm.tm_year % 100);
  return Buf;
}

void TMainGame::MachineStateFile(bool Load) {
  TMachine &M = Machine;
  std::string Name = MachineFileName(".CFG");
  if (Load) {
    TStringList L;
    const TLayout &F = StateLayout();
    bool Exists = ReadList(Name, F, L);
    int64_t V;
    // Credit and counter.
    int32_t Credit = LineValue(L, F, 0, V) ? int32_t(V) : 0;
    M.Credit = M.DisplayedCredit = Credit;
    uint16_t Games = LineValue(L, F, 1, V) ? uint16_t(V) : 0;
    M.SpecialGames = M.DisplayedSpecialGames = Games;
    // Lamps: only "T" lights; a missing series lamp line is off, a missing
    // win-plan lamp line keeps the lamp as it is.
    for (size_t i = 0; i < 12; ++i) M.SeriesLampLit[i] = 2 + i < L.size() && L[2 + i] == "T";
    for (size_t i = 0; i < 40; ++i)
      if (14 + i < L.size()) M.WinPlanLampLit[i] = L[14 + i] == "T";
    // Camera.
    int32_t MaxD = Round32(double(CameraDistanceMax) * 1000.0);
    int32_t D = LineValue(L, F, 54, V) ? int32_t(V) : MaxD;
    if (Exists) {
      if (double(CameraDistanceMax) * 1000.0 < double(D)) D = MaxD;
      if (double(CameraDistanceMin) * 1000.0 > double(D)) D = Round32(double(CameraDistanceMin) * 1000.0);
    }
    SavedCamera[0] = D;
    SavedCamera[1] = LineValue(L, F, 55, V) ? int32_t(V) : 0;
    // A missing file gives the lever machine's raised view; a damaged
    // pitch line of a file that exists gives 0, as the other angles do.
    const int32_t NoPitch = !Exists && M.IsLeverMachine ? 17000 : 0;
    SavedCamera[2] = LineValue(L, F, 56, V) ? int32_t(V) : NoPitch;
    SavedCamera[3] = LineValue(L, F, 57, V) ? int32_t(V) : 0;
    M.BetStep = LineValue(L, F, 58, V) ? uint8_t(V) : 1;
    // A damaged jackpot line gives the jackpot's start value, as a missing
    // file does: a jackpot below its start would be paid as it stands.
    M.Jackpot = LineValue(L, F, 59, V) ? int32_t(V) : M.JackpotStart;
    if (M.IsLeverMachine) {
      uint8_t Step = M.JackpotStart > 0 ? HighestAllowedStep() : LowestAllowedStep();
      if (Step) M.BetStep = Step;
    }
    M.PrevBetStep = M.BetStep;
    return;
  }
  if (M.PresetActive) return;
  TStringList L;
  L.push_back(std::to_string(M.DisplayedCredit));
  L.push_back(std::to_string(M.DisplayedSpecialGames));
  for (int i = 0; i < 12; ++i) L.push_back(M.SeriesLampLit[i] ? "T" : "F");
  for (int i = 0; i < 40; ++i) L.push_back(M.WinPlanLampLit[i] ? "T" : "F");
  SavedCamera[0] = Round32(double(CameraDistance) * 1000.0);
  if (SavedCamera[0] < 150000) SavedCamera[0] = 150000;
  SavedCamera[1] = Round32(double(CameraYaw) * 1000.0);
  SavedCamera[2] = Round32(double(CameraPitch) * 1000.0);
  SavedCamera[3] = Round32(double(CameraRoll) * 1000.0);
  for (int i = 0; i < 4; ++i) L.push_back(std::to_string(SavedCamera[i]));
  L.push_back(std::to_string(M.BetStep));
  L.push_back(std::to_string(M.Jackpot));
  WriteList(Name, StateLayout(), L);
}

void TMainGame::HiscoreFile(bool Load, std::string &Text) {
  Text = "--.--.--";
  TStringList L;
  int64_t V;
  if (Machine.IsLeverMachine) {
    std::string Name = MachineFileName(".SHI");
    if (Load) {
      if (ReadList(Name, LeverHiscoreLayout, L)) {
        Hiscore = LineValue(L, LeverHiscoreLayout, 0, V) ? int32_t(V) : 0;
        if (L.size() > 1) Text = L[1];
      } else {
        Hiscore = 0;
      }
    } else if (NewHiscore) {
      Text = TodayDateText();
      WriteList(Name, LeverHiscoreLayout, {std::to_string(Hiscore), Text});
    }
    Text = MoneyText(Hiscore) + " / " + Text;
    return;
  }
  std::string Name = MachineFileName(".HI");
  if (Load) {
    if (ReadList(Name, DiscHiscoreLayout, L)) {
      // Lines 0 and 1 (game count and credit) are kept for the record only.
      CompetitionHiscore = LineValue(L, DiscHiscoreLayout, 2, V) ? uint16_t(V) : 0;
      if (L.size() > 3) Text = L[3];
    } else {
      CompetitionHiscore = 0;
    }
  } else if (NewCompetitionHiscore) {
    if (CompetitionCredit > 9000) CompetitionCredit = 9000;
    Text = TodayDateText();
    WriteList(Name, DiscHiscoreLayout,
              {std::to_string(CompetitionGame), std::to_string(CompetitionCredit),
               std::to_string(CompetitionPoints), Text});
  }
  Text = std::to_string(CompetitionHiscore) + " / " + Text;
}

void TMainGame::LoadPresetFile() {
  TMachine &M = Machine;
  std::string Name = MachineFileName(".cht");
  if (!platform::FileExists(Name)) {
    M.PresetActive = 0;
    return;
  }
  std::vector<uint8_t> Bytes;
  if (!platform::ReadFileBytes(Name, Bytes, MaxPresetFileSize)) {
    std::fprintf(stderr, "Cannot read the preset file \"%s\"\n", Name.c_str());
    M.PresetActive = 0;
    return;
  }
  M.PresetScript = TEncrypt::SplitLines(Bytes.data(), Bytes.size());
  const TStringList &L = M.PresetScript;
  M.PresetActive = 1;
  M.PresetCursor = 4;
  int64_t V;
  M.Credit = M.DisplayedCredit = LineInteger(L, 0, INT32_MIN, INT32_MAX, V) ? int32_t(V) : 0;
  M.SpecialGames = M.DisplayedSpecialGames = LineInteger(L, 1, 0, 65535, V) ? uint16_t(V) : 0;
  auto Lit = [&](size_t Line, size_t i) {
    return Line < L.size() && i < L[Line].size() && (L[Line][i] == 'T' || L[Line][i] == 't');
  };
  for (size_t i = 0; i < 12; ++i) M.SeriesLampLit[i] = Lit(2, i);
  for (size_t i = 0; i < 40; ++i) M.WinPlanLampLit[i] = Lit(3, i);
}
