/*
 * Turns the text lines of a machine definition into the game's globals. Loading reads the lines
 * through the encryptor, copies the globals into a TMachineDefinition, lets the parser overwrite
 * that copy and writes it back only once the parse has finished, so a bad file leaves the running
 * machine as it was. Values are found by line position, counted from 0, while error messages count
 * from 1. Up to the nudge block the positions are fixed; its length then shifts the last block.
 */
#include "game/u_MachineDefinition.h"
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "engine/u_helperfunctions.h"
#include "shell/variables/u_Variables.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

// Returns the text without outer spaces and tabs as the half-open range B..E; an empty or blank
// text gives B == E, which the callers test for.
void Trim(const std::string &S, size_t &B, size_t &E) {
  B = 0;
  E = S.size();
  while (B < E && IsBlank(S[B])) ++B;
  while (E > B && IsBlank(S[E - 1])) --E;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

} // namespace

// Accepts one optional sign and then digits only. Value is written for Ok and OutOfRange but left
// alone for NotANumber, so callers must look at the result first.
TNumberResult ParseIntegerText(const std::string &S, int64_t &Value) {
  size_t B, E;
  Trim(S, B, E);
  bool Negative = false;
  if (B < E && (S[B] == '+' || S[B] == '-')) {
    Negative = S[B] == '-';
    ++B;
  }
  if (B == E) return TNumberResult::NotANumber;
  // A bound of 2^62 keeps the sums inside 64 bits: V is at most Limit / 10 before the next digit
  // is added, so V * 10 + 9 cannot overflow, and the result can be negated.
  constexpr int64_t Limit = int64_t(1) << 62;
  int64_t V = 0;
  bool Over = false;
  for (size_t i = B; i < E; ++i) {
    if (!IsDigit(S[i])) return TNumberResult::NotANumber;
    // After an overflow the remaining characters are still checked, so a long run of digits ending
    // in a letter is reported as NotANumber and not as OutOfRange.
    if (!Over) {
      if (V > Limit / 10) {
        Over = true;
      } else {
        V = V * 10 + (S[i] - '0');
        if (V > Limit) Over = true;
      }
    }
  }
  if (Over) {
    Value = Negative ? -Limit : Limit;
    return TNumberResult::OutOfRange;
  }
  Value = Negative ? -V : V;
  return TNumberResult::Ok;
}

// Checks the syntax by hand while copying the number into T, then lets from_chars convert T, which
// does not depend on the locale. Digits may be missing on one side of the point, so "5." and ".5"
// both pass, but "." alone does not.
TNumberResult ParseNumberText(const std::string &S, double &Value) {
  size_t B, E;
  Trim(S, B, E);
  std::string T;
  size_t i = B;
  if (i < E && (S[i] == '+' || S[i] == '-')) {
    // A leading plus is dropped because from_chars rejects it there; the plus of an exponent is
    // allowed and is copied below.
    if (S[i] == '-') T += '-';
    ++i;
  }
  size_t Digits = 0;
  while (i < E && IsDigit(S[i])) T += S[i++], ++Digits;
  if (i < E && S[i] == '.') {
    T += S[i++];
    while (i < E && IsDigit(S[i])) T += S[i++], ++Digits;
  }
  if (Digits == 0) return TNumberResult::NotANumber;
  if (i < E && (S[i] == 'e' || S[i] == 'E')) {
    T += 'e';
    ++i;
    if (i < E && (S[i] == '+' || S[i] == '-')) T += S[i++];
    size_t ExpDigits = 0;
    while (i < E && IsDigit(S[i])) T += S[i++], ++ExpDigits;
    if (ExpDigits == 0) return TNumberResult::NotANumber;
  }
  if (i != E) return TNumberResult::NotANumber;
  double V = 0;
  auto R = std::from_chars(T.data(), T.data() + T.size(), V, std::chars_format::general);
  if (R.ec == std::errc::result_out_of_range) {
    // Too small underflows to 0; too large is out of range.
    size_t Pos = T.find('e');
    if (Pos != std::string::npos && T.size() > Pos + 1 && T[Pos + 1] == '-') {
      Value = 0;
      return TNumberResult::Ok;
    }
    return TNumberResult::OutOfRange;
  }
  if (R.ec != std::errc() || R.ptr != T.data() + T.size()) return TNumberResult::NotANumber;
  // A value rounds to the largest Single up to half a unit of its last place
  // above it (2^103); from there on it would round to infinity.
  const double SingleLimit = double(FLT_MAX) + std::ldexp(1.0, 103);
  if (!std::isfinite(V) || std::fabs(V) >= SingleLimit) return TNumberResult::OutOfRange;
  // A text such as 3.4028235e38 lies just above FLT_MAX yet below the limit, so it becomes
  // FLT_MAX; 3.5e38 has already been refused. The conversion to float in Number therefore stays
  // finite.
  if (std::fabs(V) > double(FLT_MAX)) V = V < 0 ? -double(FLT_MAX) : double(FLT_MAX);
  Value = V;
  return TNumberResult::Ok;
}

namespace {

// Reads the values of one definition by position; every failure throws with
// the file name, the line and the reason.
class TDefinitionReader {
public:
  // Keeps references to both arguments, not copies, so the lines and the file name must outlive
  // the reader.
  TDefinitionReader(const TStringList &Lines, const std::string &FileName) : L(Lines), File(FileName) {}

  // The reason quotes the line's text, which is shown escaped.
  [[noreturn]] void Fail(size_t Line, const std::string &Reason) const {
    throw EMachineDefinitionError("Machine definition \"" + PrintableText(File, 240) + "\", line " +
                                      std::to_string(Line + 1) + ": " + PrintableText(Reason, 400),
                                  int32_t(Line));
  }

  // The other accessors fetch their line through this check, so a file that is too short fails at
  // the first missing line the parser asks for instead of reading past the list.
  const std::string &Text(size_t Line) const {
    if (Line >= L.size())
      Fail(Line, "the file ends before this line (it has " + std::to_string(L.size()) + " lines)");
    return L[Line];
  }

  int64_t Integer(size_t Line, int64_t Min, int64_t Max, const char *Kind) const {
    return IntegerOf(Line, Text(Line), Min, Max, Kind, "");
  }

  // Where names the part of the line being converted and is empty when S is the whole line. The
  // result lies within Min..Max, which is what makes the narrowing casts of the typed readers
  // below lossless.
  int64_t IntegerOf(size_t Line, const std::string &S, int64_t Min, int64_t Max, const char *Kind,
                    const std::string &Where) const {
    int64_t V = 0;
    TNumberResult R = ParseIntegerText(S, V);
    if (R == TNumberResult::NotANumber) {
      size_t B, E;
      Trim(S, B, E);
      if (B == E) Fail(Line, "an empty value" + Where + " where " + Article(Kind) + " is due");
      Fail(Line, "\"" + S + "\"" + Where + " is not a whole number (" + Kind + " expected)");
    }
    // OutOfRange is tested along with the limits because V then holds only the clamped value, not
    // the number in the file.
    if (R == TNumberResult::OutOfRange || V < Min || V > Max)
      Fail(Line, "\"" + S + "\"" + Where + " is outside the range of " + Article(Kind) + " (" + std::to_string(Min) +
                     ".." + std::to_string(Max) + ")");
    return V;
  }

  uint8_t Byte(size_t Line) const { return uint8_t(Integer(Line, 0, 255, "Byte")); }
  int8_t ShortInt(size_t Line) const { return int8_t(Integer(Line, -128, 127, "ShortInt")); }
  uint16_t Word(size_t Line) const { return uint16_t(Integer(Line, 0, 65535, "Word")); }
  int16_t SmallInt(size_t Line) const { return int16_t(Integer(Line, -32768, 32767, "SmallInt")); }
  int32_t Int(size_t Line) const { return int32_t(Integer(Line, INT32_MIN, INT32_MAX, "Integer")); }
  // An Integer that must not be negative; the smaller upper limits of single fields are checked
  // where they are read.
  int32_t Count(size_t Line) const { return int32_t(Integer(Line, 0, INT32_MAX, "Count")); }

  float Number(size_t Line) const {
    const std::string &S = Text(Line);
    double V = 0;
    TNumberResult R = ParseNumberText(S, V);
    if (R == TNumberResult::NotANumber) {
      size_t B, E;
      Trim(S, B, E);
      if (B == E) Fail(Line, "an empty value where a Number is due");
      Fail(Line, "\"" + S + "\" is not a decimal number");
    }
    if (R == TNumberResult::OutOfRange) Fail(Line, "\"" + S + "\" is outside the range of a Single");
    return float(V);
  }

  // The words are compared without regard to case or outer blanks. Other text must be a number,
  // and a nonzero one counts as true: "1" and "0.5" give true, "0" gives false.
  bool Bool(size_t Line) const {
    const std::string &S = Text(Line);
    size_t B, E;
    Trim(S, B, E);
    std::string T = UpperCase1252(S.substr(B, E - B));
    if (T == "TRUE") return true;
    if (T == "FALSE") return false;
    double V = 0;
    if (ParseNumberText(S, V) != TNumberResult::Ok) Fail(Line, "\"" + S + "\" is not True, False or a number");
    return V != 0;
  }

  // Character K (1-based) equals C; a missing character is unequal.
  bool CharIs(size_t Line, size_t K, char C) const {
    const std::string &S = Text(Line);
    return K >= 1 && K <= S.size() && S[K - 1] == C;
  }
  bool HasChar(size_t Line, size_t K) const { return K >= 1 && K <= Text(Line).size(); }
  // Does not check K itself, so HasChar must have confirmed the character first.
  char CharAt(size_t Line, size_t K) const { return Text(Line)[K - 1]; }

  // Character K converted as an integer; it must be present.
  int64_t Digit(size_t Line, size_t K, int64_t Min, int64_t Max, const char *Kind) const {
    // Works on a single character, so the value can only be 0..9 whatever wider range is passed. A
    // blank fails as an empty value, and a lone sign as not a number.
    const std::string &S = Text(Line);
    std::string Where = " (character " + std::to_string(K) + ")";
    if (K > S.size()) Fail(Line, "character " + std::to_string(K) + " is missing (a digit is due)");
    return IntegerOf(Line, S.substr(K - 1, 1), Min, Max, Kind, Where);
  }

  size_t Size() const { return L.size(); }

private:
  static std::string Article(const char *Kind) {
    return (Kind[0] == 'I' ? std::string("an ") : std::string("a ")) + Kind;
  }
  const TStringList &L;
  const std::string &File;
};

// A part counts as present when X or Y is further than Limit from 0; coordinates left at 0 mean
// that the machine lacks it. Z plays no role here.
bool Placed(float X, float Y, float Limit) { return std::fabs(X) > Limit || std::fabs(Y) > Limit; }

// Copies the fields that a definition sets and leaves the running ones, such as SwingPhase and
// SwingAmplitude, as they are in To. With SwingsLeft at 0 the reel starts at rest.
void CopyMotionFields(const TReelMotion &From, TReelMotion &To) {
  To.SwingsMin = From.SwingsMin;
  To.SwingsMax = From.SwingsMax;
  To.SwingDirectionSetting = From.SwingDirectionSetting;
  To.SwingDirection = From.SwingDirection;
  To.AmplitudeMin = From.AmplitudeMin;
  To.AmplitudeMax = From.AmplitudeMax;
  To.SpeedMin = From.SpeedMin;
  To.SpeedMax = From.SpeedMax;
  To.DampingMin = From.DampingMin;
  To.DampingMax = From.DampingMax;
  To.StopThreshold = From.StopThreshold;
  To.StartPhase = From.StartPhase;
  To.SignedSwing = From.SignedSwing;
  To.SwingsLeft = 0;
}

} // namespace

// Takes the snapshot that the parser starts from. It is needed because a definition does not set
// every field: play state such as Credit and Jackpot has to come through a load unchanged.
TMachineDefinition CurrentMachineDefinition() {
  TMachineDefinition D;
  D.Machine = Machine;
  for (int i = 0; i < 5; ++i) D.ReelMotion[i] = ReelMotion[i];
  D.NudgeSetup = NudgeSetup;
  D.MachineLight = MachineLight;
  D.MachineMipLevels[0] = MachineMipLevels[0];
  D.MachineMipLevels[1] = MachineMipLevels[1];
  D.CameraDistanceMin = CameraDistanceMin;
  D.CameraDistanceMax = CameraDistanceMax;
  D.CameraDistance = CameraDistance;
  return D;
}

// Overwrites the whole of Machine, play state included, so D should stem from a recent
// CurrentMachineDefinition; changes made to the globals since that snapshot are lost.
void ApplyMachineDefinition(const TMachineDefinition &D) {
  // The script must be moved out before the struct assignment, which would otherwise replace it
  // with the copy in D.
  TStringList Script = std::move(Machine.PresetScript);
  Machine = D.Machine;
  Machine.PresetScript = std::move(Script); // the preset is not part of a definition
  for (int i = 0; i < 5; ++i) ReelMotion[i] = D.ReelMotion[i];
  NudgeSetup = D.NudgeSetup;
  MachineLight = D.MachineLight;
  MachineMipLevels[0] = D.MachineMipLevels[0];
  MachineMipLevels[1] = D.MachineMipLevels[1];
  CameraDistanceMin = D.CameraDistanceMin;
  CameraDistanceMax = D.CameraDistanceMax;
  CameraDistance = D.CameraDistance;
}

// Expects Def to be filled already, as fields without a line keep their value. A failure throws
// and leaves Def partly overwritten, so it must be a scratch copy and not be applied. Returns the
// machine name in upper case.
std::string ParseMachineDefinition(const TStringList &Lines, const std::string &FileName, TMachineDefinition &Def) {
  TDefinitionReader R(Lines, FileName);
  TMachine &M = Def.Machine;

  // Lines 2..13: name, family and rules.
  std::string Name = UpperCase1252(R.Text(2));
  // One line carries two settings: "12" means a risk ladder and panel layout 2. The layout digit
  // is compulsory, whereas a missing first character merely reads as no ladder.
  M.HasRiskLadder = R.CharIs(3, 1, '1');
  M.PanelLayout = uint8_t(R.Digit(3, 2, 0, 255, "Byte"));
  // The test guards CharAt against an empty line. An empty line or an unlisted character leaves
  // the reel fields as Def brought them.
  if (R.HasChar(4, 1)) {
    switch (R.CharAt(4, 1)) {
    case '0': M.HasReels = 0, M.ReelWindows = 3, M.ReelTilt = 0; break;
    case '1': M.HasReels = 1, M.ReelWindows = 3, M.ReelTilt = 0; break;
    case '2': M.HasReels = 1, M.ReelWindows = 5, M.ReelTilt = float(3 * Pi / 2); break;
    case '3': M.HasReels = 1, M.ReelWindows = 1, M.ReelTilt = float(3 * Pi / 2); break;
    case '4': M.HasReels = 0, M.ReelWindows = 1, M.ReelTilt = 0; break;
    case '5': M.HasReels = 1, M.ReelWindows = 5, M.ReelTilt = float(3 * Pi / 2); break;
    default: break;
    }
  }
  // Only '0' switches this off, so a line of one character leaves it on, unlike the flags that
  // need an explicit '1'.
  M.FirstReelRespin = R.CharIs(4, 2, '0') ? 0 : 1;
  M.DigitalCounters = R.CharIs(5, 1, '1');
  M.RuleType = uint8_t(R.Digit(5, 2, 0, 255, "Byte"));
  M.IsLeverMachine = M.RuleType >= 3;
  M.SingleCounterDrum = 0;
  if (R.CharIs(6, 1, '0')) {
    M.HasSpecialGames = 0;
  } else {
    M.HasSpecialGames = 1;
    if (R.CharIs(6, 1, '2')) M.SingleCounterDrum = 1;
  }
  M.CounterRule1 = 0;
  M.CounterRule2 = 0;
  if (R.CharIs(6, 2, '1'))
    M.CounterRule1 = 1;
  else if (R.CharIs(6, 2, '2'))
    M.CounterRule2 = 1;
  M.RiskEntryMaxCounter = R.Word(7);
  M.KeyCount = uint8_t(R.Digit(8, 1, 0, 255, "Byte"));
  {
    const std::string &S = R.Text(8);
    std::string Part = S.size() > 1 ? S.substr(1, 2) : std::string();
    int64_t V = R.IntegerOf(8, Part, INT32_MIN, INT32_MAX, "Integer", " (characters 2-3)");
    // Two characters reach at most 99 x 20 = 1980, so in practice this stops negative text such as
    // "-1" before the cast to an unsigned Word.
    if (V * 20 < 0 || V * 20 > 65535)
      R.Fail(8, "the reel start stagger " + std::to_string(V) + " x 20 ms does not fit a Word");
    M.ReelStartStagger = uint16_t(V * 20);
  }
  M.ReelStartOrder = uint8_t(R.Digit(8, 4, 0, 255, "Byte"));
  M.RiskKeyOneSide = R.CharIs(8, 5, '1');
  for (size_t Line : {size_t(9), size_t(10)}) {
    uint8_t N = R.Byte(Line);
    // The lower bound also protects the division that computes ReelStep below, the upper one the
    // strip index.
    if (N < 1 || N > 24)
      R.Fail(Line, "ReelSymbols " + std::to_string(N) + " is outside 1..24 (a strip holds 24 positions)");
    if (Line == 9)
      M.ReelSymbols[0] = M.ReelSymbols[2] = M.ReelSymbols[3] = M.ReelSymbols[4] = N;
    else
      M.ReelSymbols[1] = N;
  }
  // The angle of one symbol in degrees: 20 symbols give 18, 24 give 15.
  for (int r = 0; r < 5; ++r) M.ReelStep[r] = 360.0f / float(M.ReelSymbols[r]);
  M.SpinSpeed = R.ShortInt(11);
  M.WinPause = R.Word(12);
  M.MenuLookAtHeight = R.ShortInt(13);

  // Lines 15..28: money limits, jackpot, coin tray.
  M.CoinLimit = R.Word(15);
  M.CreditCap = R.Word(16);
  M.ForcedPayoutRest = R.Word(17);
  M.JackpotCodeMin = R.Word(18);
  M.JackpotCodeRange = R.Word(19);
  M.JackpotMax = R.Int(20);
  // The number of decimal digits, 5 for 50000. Zero is handled apart because its text "0" would
  // count as one digit.
  M.JackpotDigits = M.JackpotMax == 0 ? 0 : uint8_t(std::to_string(M.JackpotMax).size());
  M.JackpotStart = R.Int(21);
  int16_t Tray[4];
  for (int i = 0; i < 4; ++i) Tray[i] = R.SmallInt(23 + i);
  M.TrayCoinZMax = R.SmallInt(27);
  M.TrayCoinZBase = R.SmallInt(28);
  {
    // Converts to tenths and turns the second value of each pair into a distance from the first:
    // -5 and 7 become -50 and 70 + 50 = 120. The sums are made in 32 bits so that a result too
    // large for a SmallInt is caught before it is narrowed.
    int32_t A[4];
    A[0] = 10 * Tray[0];
    A[1] = 10 * Tray[1] - A[0];
    A[2] = 10 * Tray[2];
    A[3] = 10 * Tray[3] - A[2];
    for (int i = 0; i < 4; ++i) {
      if (A[i] < -32768 || A[i] > 32767)
        R.Fail(23 + i, "the coin-tray value " + std::to_string(A[i]) + " (in tenths) does not fit a SmallInt");
      M.TrayCoinArea[i] = int16_t(A[i]);
    }
  }

  // Lines 30..54: lamp cells and timings.
  for (int i = 0; i < 7; ++i) M.RiskLampCells[i] = R.Number(30 + i);
  M.RiskBlinkMs = R.Byte(38);
  M.RiskBlinkLimit = R.Byte(39);
  M.RunLightStepMs = R.Byte(40);
  M.RunLightMaxSteps = R.Byte(41);
  M.RiskStepPause = R.Byte(42);
  M.RunLightRowSplit = R.Byte(44);
  for (int i = 0; i < 7; ++i) M.RunLightCells[i] = R.Number(45 + i);
  Def.MachineMipLevels[0] = R.Byte(53);
  Def.MachineMipLevels[1] = R.Byte(54);

  // Lines 56..91: the bounce of reels 1..3.
  for (int k = 0; k < 3; ++k) {
    TReelMotion &T = Def.ReelMotion[k];
    // Each reel has a block of 12 lines, starting at 56, 68 and 80.
    size_t B = 56 + 12 * size_t(k);
    T.SwingsLeft = 0;
    T.SwingsMin = R.ShortInt(B + 0);
    T.SwingsMax = R.ShortInt(B + 1);
    T.SwingDirectionSetting = R.ShortInt(B + 2);
    // A setting of 0 is replaced by a random -1 or 1 in DrawReelBounce; other settings stay in
    // force as the direction.
    T.SwingDirection = T.SwingDirectionSetting;
    T.AmplitudeMin = R.Int(B + 3);
    T.AmplitudeMax = R.Int(B + 4);
    T.SpeedMin = R.Int(B + 5);
    T.SpeedMax = R.Int(B + 6);
    T.DampingMin = R.Int(B + 7);
    T.DampingMax = R.Int(B + 8);
    T.StopThreshold = R.Number(B + 9);
    T.StartPhase = R.ShortInt(B + 10);
    T.SignedSwing = R.Bool(B + 11);
  }
  // The file has no blocks for the last two reels, which take over those of the first and second.
  // This has to follow the loop that reads them.
  CopyMotionFields(Def.ReelMotion[0], Def.ReelMotion[3]);
  CopyMotionFields(Def.ReelMotion[1], Def.ReelMotion[4]);

  // Lines 93..94: bets and holds (lever) or the reaction delay (disc).
  if (M.IsLeverMachine) {
    const std::string &S = R.Text(93);
    // The flags go to elements 1..8 of an array of nine, so a ninth character would write past its
    // end.
    if (S.size() > 8) R.Fail(93, "the bet flags have " + std::to_string(S.size()) + " characters (at most 8)");
    for (size_t i = 0; i < S.size(); ++i) M.BetStepAllowed[i + 1] = S[i] == '1';
    M.LowBetSteps = M.BetStepAllowed[1] || M.BetStepAllowed[2] || M.BetStepAllowed[3];
    M.HighBetSteps = 0;
    for (int s = 4; s <= 8; ++s)
      if (M.BetStepAllowed[s]) M.HighBetSteps = 1;
    // Keeps the player's bet step if the new machine allows it, else takes the lowest allowed one:
    // with flags "00110000", step 2 becomes 3 and step 4 stays. ValidBetStep turns a step outside
    // 1..8 into 0, which keeps the array index in range. If no step is allowed, BetStep does not
    // change.
    uint8_t Step = ValidBetStep(M.BetStep);
    if (Step == 0 || !M.BetStepAllowed[Step]) {
      for (int s = 1; s <= 8; ++s)
        if (M.BetStepAllowed[s]) {
          M.BetStep = uint8_t(s);
          break;
        }
      M.PrevBetStep = M.BetStep;
    }
    const std::string &H = R.Text(94);
    // Must come before the five characters are indexed below; further characters are ignored.
    if (H.size() < 5) R.Fail(94, "the hold flags have " + std::to_string(H.size()) + " characters (5 are due)");
    M.HoldKeys = H[0] == '1';
    M.WinClearsHolds = H[1] == '1';
    M.HoldsAfterUnheldGame = H[2] == '1';
    M.HoldsSurviveBetChange = H[3] == '1';
    M.NeutralWall = H[4] == '1';
    M.StartDelayMin = 0;
    M.StartDelayMax = 0;
  } else {
    M.StartDelayMin = R.Word(93);
    M.StartDelayMax = R.Word(94);
    M.NeutralWall = 0;
  }

  // Lines 96..132: reel stop offset, series lamps and groups.
  M.StopAngleOffset = float(double(R.Number(96)) * Pi / 180.0);
  M.SeriesLampZ = R.Number(98);
  for (int i = 0; i < 12; ++i) {
    M.SeriesLampX[i] = R.Number(99 + 2 * size_t(i));
    M.SeriesLampY[i] = R.Number(100 + 2 * size_t(i));
  }
  for (int k = 0; k < 4; ++k) {
    uint8_t End = R.Byte(124 + size_t(k));
    // There are twelve series lamps, hence 0..11. The 99 is let through as well, so code that uses
    // a group end as a lamp index has to test for it first.
    if (End > 11 && End != 99)
      R.Fail(124 + size_t(k), "the series group end " + std::to_string(End) + " is neither 0..11 nor 99");
    M.SeriesGroupEnd[k] = End;
  }
  for (int k = 0; k < 4; ++k) M.SeriesGroupPayout[k] = R.Count(128 + size_t(k));
  M.SpecialGamesMax = R.Word(132);

  // Lines 134..182: risk-ladder lamps.
  M.RiskSteps = 0;
  if (R.Text(134) == "0") {
    for (size_t i = 0; i < 16; ++i) {
      M.RiskLampX[i] = R.Number(135 + 3 * i);
      M.RiskLampY[i] = R.Number(136 + 3 * i);
      M.RiskLampZ[i] = R.Number(137 + 3 * i);
      // Lamps with all coordinates 0 are unused. RiskSteps counts the used ones and is not the
      // highest index, so a gap between lamps would make it smaller than the last used position.
      if (M.RiskLampX[i] != 0 || M.RiskLampY[i] != 0 || M.RiskLampZ[i] != 0) ++M.RiskSteps;
    }
  } else {
    float Z = R.Number(134);
    for (size_t i = 0; i < 24; ++i) {
      M.RiskLampX[i] = R.Number(135 + 2 * i);
      M.RiskLampY[i] = R.Number(136 + 2 * i);
      M.RiskLampZ[i] = Z;
      if (M.RiskLampX[i] != 0 || M.RiskLampY[i] != 0) ++M.RiskSteps;
    }
  }

  // Lines 184..325: win-plan lamps and keys.
  M.WinPlanLampCount = R.Word(184);
  M.WinPlanLampZ = R.Number(185);
  for (size_t i = 0; i < 40; ++i) {
    M.WinPlanLampX[i] = R.Number(186 + 3 * i);
    M.WinPlanLampY[i] = R.Number(187 + 3 * i);
    uint8_t Shape = R.Byte(188 + 3 * i);
    if (Shape > 2) R.Fail(188 + 3 * i, "the win-plan lamp shape " + std::to_string(Shape) + " is above 2");
    M.WinPlanLampShape[i] = Shape;
  }
  M.KeyZ = R.Number(307);
  for (size_t i = 0; i < 9; ++i) {
    M.KeyX[i] = R.Number(308 + 2 * i);
    M.KeyY[i] = R.Number(309 + 2 * i);
  }
  // The file has no flags for these keys; their presence follows from their position. Key 7 is the
  // start key on a lever machine and stands for the running lights on a disc machine.
  M.HasTwoRiskKeys = Placed(M.KeyX[6], M.KeyY[6], 0.1f);
  if (M.IsLeverMachine)
    M.HasStartKey = Placed(M.KeyX[7], M.KeyY[7], 0.1f);
  else
    M.HasRunningLights = Placed(M.KeyX[7], M.KeyY[7], 0.1f);

  // Lines 355..418: digits, reels and the positions of the cabinet's parts.
  for (size_t i = 0; i < 3; ++i) M.CreditDigitZ[i] = R.Number(355 + i);
  for (size_t i = 0; i < 7; ++i) {
    M.CreditDigitX[i] = R.Number(358 + 2 * i);
    M.CreditDigitY[i] = R.Number(359 + 2 * i);
  }
  for (size_t r = 0; r < 5; ++r) {
    M.ReelX[r] = R.Number(373 + 3 * r);
    M.ReelY[r] = R.Number(374 + 3 * r);
    M.ReelZ[r] = R.Number(375 + 3 * r);
  }
  M.ReelCount = 0;
  // A disc machine keeps a ReelCount of 0. Unlike Placed, this test includes Z, so a reel set off
  // from 0 in depth alone still counts.
  if (M.IsLeverMachine)
    for (int r = 0; r < 5; ++r)
      if (std::fabs(M.ReelX[r]) > 0.1f || std::fabs(M.ReelY[r]) > 0.1f || std::fabs(M.ReelZ[r]) > 0.1f) ++M.ReelCount;
  M.RiskInfoLeftZ = R.Number(389);
  M.GlassZ = R.Number(390);
  M.RiskInfoRightZ = R.Number(391);
  M.Stake = R.Byte(392);
  M.SeriesLampCount = R.Byte(393);
  for (size_t i = 0; i < 2; ++i) {
    M.CoinInsertX[i] = R.Number(395 + 3 * i);
    M.CoinInsertY[i] = R.Number(396 + 3 * i);
    M.CoinInsertZ[i] = R.Number(397 + 3 * i);
  }
  for (size_t i = 0; i < 2; ++i) {
    M.CoinSlotX[i] = R.Number(401 + 3 * i);
    M.CoinSlotY[i] = R.Number(402 + 3 * i);
    M.CoinSlotZ[i] = R.Number(403 + 3 * i);
  }
  M.TrayX = R.Number(407);
  M.TrayY = R.Number(408);
  M.TrayZ = R.Number(409);
  M.LookAtHeight = R.Number(410);
  for (size_t i = 0; i < 2; ++i) {
    M.CashoutX[i] = R.Number(412 + 3 * i);
    M.CashoutY[i] = R.Number(413 + 3 * i);
    M.CashoutZ[i] = R.Number(414 + 3 * i);
  }
  M.CashoutYawLimit = R.Byte(418);

  // Lines 420..537: series symbols, strips, win table.
  for (size_t i = 0; i < 12; ++i) M.SeriesLampSymbol[i] = R.ShortInt(420 + i);
  for (size_t s = 0; s < 3; ++s)
    for (size_t p = 0; p < 24; ++p) {
      size_t Line = 433 + 24 * s + p;
      int32_t V = R.Count(Line);
      int32_t Max = s == 1 ? 255 : 25599;
      if (V > Max)
        R.Fail(Line, "the strip value " + std::to_string(V) + " is above " + std::to_string(Max) +
                         (s == 1 ? " (middle strip)" : " (outer strip)"));
      M.Strip[s][p] = V;
    }
  for (size_t i = 0; i < 30; ++i) M.WinTable[i] = R.Int(506 + i);
  M.RunLightZ = R.Number(537);

  // Lines 538..767: running light, win plan, special wins, risk values,
  // nudge keys.
  for (size_t k = 0; k < 14; ++k) {
    M.RunLightX[k] = R.Number(538 + 4 * k);
    M.RunLightY[k] = R.Number(539 + 4 * k);
    M.RunLightValue[k] = R.Byte(540 + 4 * k);
    M.RunLightWeight[k] = R.Byte(541 + 4 * k);
  }
  // Derived from the fields just read: a light with value 0 is unused and not counted.
  M.RunLightCount = 0;
  for (int k = 0; k < 14; ++k)
    if (M.RunLightValue[k] > 0) ++M.RunLightCount;
  for (size_t i = 0; i < 40; ++i) {
    M.WinPlanLampNumber[i] = R.Byte(595 + 2 * i);
    M.WinPlanEntry[i] = R.Count(596 + 2 * i);
  }
  for (size_t i = 0; i < 9; ++i) M.SpecialSymbolWin[i] = R.Byte(676 + i);
  for (size_t i = 0; i < 8; ++i) M.ScatterWin[i] = R.Byte(686 + i);
  for (size_t i = 0; i < 15; ++i) M.ExtraWin[i] = R.Int(695 + i);
  M.SpecialGameWin = R.Byte(710);
  // Unlike the other coordinates this one is read as a whole number, so a text with a decimal
  // point fails.
  M.BackWallZ = float(R.Int(712));
  for (size_t i = 0; i < 24; ++i) M.RiskValue[i] = R.Int(713 + i);
  TNudgeSetup &N = Def.NudgeSetup;
  for (size_t r = 0; r < 5; ++r) {
    N.NudgeUpX[r] = R.Number(738 + 3 * r);
    N.NudgeUpY[r] = R.Number(739 + 3 * r);
    N.NudgeUpZ[r] = R.Number(740 + 3 * r);
  }
  for (size_t r = 0; r < 5; ++r) {
    N.NudgeDownX[r] = R.Number(753 + 3 * r);
    N.NudgeDownY[r] = R.Number(754 + 3 * r);
    N.NudgeDownZ[r] = R.Number(755 + 3 * r);
  }

  // The nudge block from line 769; its length follows NudgeMax.
  uint8_t NM = R.Byte(769);
  // The block has entries for 0 up to and including NudgeMax, so 15 fills the arrays of 16
  // exactly.
  if (NM > 15) R.Fail(769, "NudgeMax " + std::to_string(NM) + " is above 15");
  N.NudgeMax = NM;
  size_t P = 775;
  if (NM > 0) {
    size_t n = NM;
    for (size_t i = 0; i <= n; ++i) {
      N.NudgeLampX[i] = R.Number(770 + 3 * i);
      N.NudgeLampY[i] = R.Number(771 + 3 * i);
      N.NudgeLampZ[i] = R.Number(772 + 3 * i);
    }
    N.WinEndsNudging = R.Bool(774 + 3 * n);
    // The file lists single weights, while NudgeWeight needs running totals: 50, 30, 20 become 50,
    // 80, 100. The total is kept in 64 bits so that a sum beyond 32 bits is reported and does not
    // wrap.
    int32_t W[16];
    for (size_t i = 0; i <= n; ++i) W[i] = R.Int(775 + 3 * n + i);
    int64_t Sum = W[0];
    for (size_t i = 1; i <= n; ++i) {
      Sum += W[i];
      if (Sum < INT32_MIN || Sum > INT32_MAX)
        R.Fail(775 + 3 * n + i, "the cumulative nudge weight " + std::to_string(Sum) + " does not fit an Integer");
      W[i] = int32_t(Sum);
    }
    for (size_t i = 0; i <= n; ++i) N.NudgeWeight[i] = W[i];
    N.NudgeCountStepMs = R.ShortInt(776 + 4 * n);
    P = 778 + 4 * n;
  }

  // The last block: light, environment map, camera range, risk tones.
  for (size_t i = 0; i < 3; ++i) Def.MachineLight.LightDirection[i] = R.Number(P + i);
  float Diffuse = R.Number(P + 3);
  // One number sets red, green and blue alike, which makes the light colourless; A keeps its
  // value. The ambient light below is handled the same way.
  Def.MachineLight.LightDiffuse.R = Def.MachineLight.LightDiffuse.G = Def.MachineLight.LightDiffuse.B = Diffuse;
  float Ambient = R.Number(P + 4);
  Def.MachineLight.LightAmbient.R = Def.MachineLight.LightAmbient.G = Def.MachineLight.LightAmbient.B = Ambient;
  M.HasEnvironmentMap = R.Bool(P + 5);
  Def.CameraDistanceMin = R.Number(P + 6);
  Def.CameraDistanceMax = R.Number(P + 7);
  // The distance is not in the file but comes from the snapshot, so it has to be brought into the
  // new range: 300 with limits 150 and 250 becomes 250. The minimum is applied last and wins if
  // the limits cross.
  if (Def.CameraDistance > Def.CameraDistanceMax) Def.CameraDistance = Def.CameraDistanceMax;
  if (Def.CameraDistance < Def.CameraDistanceMin) Def.CameraDistance = Def.CameraDistanceMin;
  // Line P + 8 is passed over. Element j belongs to ladder position j - 1, so the first tone is
  // that of position -1.
  for (size_t j = 0; j < 26; ++j) M.RiskTone[j] = R.Int(P + 9 + j);

  if (M.IsLeverMachine) {
    M.KeyCount = 0;
    for (int i = 0; i <= 4; ++i)
      if (Placed(M.KeyX[i], M.KeyY[i], 0.01f)) M.KeyCount = uint8_t(i + 1);
  }
  return Name;
}

std::string MachineDefinitionFileName() {
  // Covers a list that is not loaded as well as an index past its end; the caller recognises the
  // empty name and reports it.
  if (!MachineList || MachineIndex >= MachineList->size()) return std::string();
  return "Machines\\" + (*MachineList)[MachineIndex];
}

// Name is assigned last, so when an exception leaves this method both it and the globals still
// hold their old values.
void LoadMachineDefinition(std::string &Name) {
  std::string File = MachineDefinitionFileName();
  if (File.empty())
    throw EMachineDefinitionError("Machine definition: no machine " + std::to_string(MachineIndex) +
                                      " in the machine list",
                                  -1);
  TStringList Lines;
  TEncrypt LocalEncryptor;
  // Uses the shared encryptor when there is one, else a local one, so a definition can be loaded
  // before the global object exists.
  TEncrypt &E = Encryptor ? *Encryptor : LocalEncryptor;
  try {
    E.LoadStringList(File, 1, Lines, ScrambleBaseSeed, true);
  } catch (const EFileError &) {
    // Converts the file error so that callers have one exception type to handle; -1 marks a
    // failure that belongs to no line.
    throw EMachineDefinitionError("Machine definition \"" + File + "\" cannot be read", -1);
  }
  // The parser works on this copy. Parsing straight into the globals would leave a mixture of two
  // machines when a later line is bad.
  TMachineDefinition Def = CurrentMachineDefinition();
  std::string N = ParseMachineDefinition(Lines, File, Def);
  ApplyMachineDefinition(Def);
  Name = N;
}

// Reports definition errors through Error and false, leaving Name alone; on success Error is not
// touched. Exceptions of other types still pass through to the caller.
bool TryLoadMachineDefinition(std::string &Name, std::string &Error) {
  try {
    LoadMachineDefinition(Name);
    return true;
  } catch (const EMachineDefinitionError &Ex) {
    Error = Ex.what();
    return false;
  }
}
