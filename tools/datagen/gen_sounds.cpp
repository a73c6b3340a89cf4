// The sound effects, synthesised: SOUNDS\X.K7V and the six menu sounds
// S0..S5 (slots 1 to 7), the fallback SOUNDS\X\0.K7V and the sixteen
// sounds of each demo machine, SOUNDS\<machine>\0..15.K7V, fitting the
// roles the game flows give the machine sound slots 8..23. All are 16-bit
// mono RIFF WAVE at 22,050 Hz. One-shot sounds start and end at zero with
// short ramps; loops are built from whole periods of the loop length, so
// they repeat without a click.
#include "datagen.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;
constexpr double Pi = 3.14159265358979323846;
using Wave = std::vector<float>;

size_t Samples(double Seconds) { return size_t(std::nearbyint(Seconds * Rate)); }

Wave Make(double Seconds) { return Wave(Samples(Seconds), 0.0f); }

// Envelope with linear attack and exponential-looking release to zero at
// the end of the note.
double Envelope(double T, double Dur, double Attack, double Release) {
  if (T < 0 || T >= Dur) return 0;
  double A = Attack > 0 ? std::min(1.0, T / Attack) : 1.0;
  double R = Release > 0 ? std::min(1.0, (Dur - T) / Release) : 1.0;
  return A * R * R;
}

// A tone gliding from F0 to F1 with a few harmonics (Bright 0 = sine).
void AddTone(Wave &W, double Start, double Dur, double F0, double F1, double Amp, double Attack,
             double Release, double Bright = 0.0, double Decay = 0.0) {
  size_t S0 = Samples(Start), N = Samples(Dur);
  double Phase = 0;
  for (size_t I = 0; I < N && S0 + I < W.size(); ++I) {
    double T = double(I) / Rate;
    double F = F0 + (F1 - F0) * (T / Dur);
    Phase += 2 * Pi * F / Rate;
    double V = std::sin(Phase);
    if (Bright > 0) V += Bright * 0.5 * std::sin(2 * Phase) + Bright * 0.33 * std::sin(3 * Phase);
    double E = Envelope(T, Dur, Attack, Release) * (Decay > 0 ? std::exp(-T / Decay) : 1.0);
    W[S0 + I] += float(Amp * E * V);
  }
}

// Deterministic noise.
struct Noise {
  uint32_t Seed;
  explicit Noise(uint32_t S) : Seed(S) {}
  double Next() {
    Seed = Seed * 1664525u + 1013904223u;
    return double(Seed >> 8) / double(1 << 24) * 2.0 - 1.0;
  }
};

// A noise burst through a one-pole low-pass (Smooth 0..1, higher = darker).
void AddNoise(Wave &W, double Start, double Dur, double Amp, double Smooth, double Attack, double Release,
              uint32_t Seed, double Decay = 0.0) {
  Noise R(Seed);
  size_t S0 = Samples(Start), N = Samples(Dur);
  double Y = 0;
  for (size_t I = 0; I < N && S0 + I < W.size(); ++I) {
    double T = double(I) / Rate;
    Y = Y * Smooth + R.Next() * (1 - Smooth);
    double E = Envelope(T, Dur, Attack, Release) * (Decay > 0 ? std::exp(-T / Decay) : 1.0);
    W[S0 + I] += float(Amp * E * Y / std::max(0.05, 1 - Smooth) * 0.3);
  }
}

// A metallic strike: inharmonic partials decaying fast.
void AddClink(Wave &W, double Start, double Base, double Amp, double Decay) {
  const double Ratios[] = {1.0, 1.43, 2.01, 2.76};
  const double Gains[] = {1.0, 0.6, 0.45, 0.3};
  double Dur = Decay * 6;
  for (int K = 0; K < 4; ++K)
    AddTone(W, Start, Dur, Base * Ratios[K], Base * Ratios[K], Amp * Gains[K], 0.0008, Dur * 0.3, 0,
            Decay / (1 + K * 0.4));
}

// A short click with a low body.
void AddClick(Wave &W, double Start, double Amp, double Freq) {
  AddTone(W, Start, 0.025, Freq, Freq * 0.8, Amp, 0.0005, 0.015, 0.5, 0.006);
  AddTone(W, Start, 0.04, 180, 120, Amp * 0.5, 0.001, 0.02, 0, 0.012);
}

// A note series; each note fits its slot and ends at zero.
void AddNotes(Wave &W, double Start, double Step, const std::vector<double> &Freqs, double Amp, double Bright,
              double NoteDur) {
  for (size_t I = 0; I < Freqs.size(); ++I)
    if (Freqs[I] > 0)
      AddTone(W, Start + Step * double(I), NoteDur, Freqs[I], Freqs[I], Amp, 0.004, NoteDur * 0.6, Bright);
}

// The nearest frequency with a whole number of periods in Len samples.
double LoopFreq(double F, size_t Len) {
  double K = std::max(1.0, std::nearbyint(F * double(Len) / Rate));
  return K * Rate / double(Len);
}

// A loop: harmonics of Base (rounded to whole periods), a click train of
// Ticks clicks per loop, and a noise floor filtered around the loop.
Wave MakeLoop(double Seconds, double Base, double HumAmp, int Ticks, double TickAmp, double TickFreq,
              double NoiseAmp, uint32_t Seed, double TremoloHz = 0) {
  size_t Len = Samples(Seconds);
  Wave W(Len, 0.0f);
  const double Parts[] = {1.0, 0.5, 0.3, 0.15};
  for (int H = 0; H < 4; ++H) {
    double F = LoopFreq(Base * (H + 1), Len);
    for (size_t I = 0; I < Len; ++I)
      W[I] += float(HumAmp * Parts[H] * std::sin(2 * Pi * F * double(I) / Rate));
  }
  if (TremoloHz > 0) {
    double F = LoopFreq(TremoloHz, Len);
    for (size_t I = 0; I < Len; ++I)
      W[I] *= float(0.6 + 0.4 * std::sin(2 * Pi * F * double(I) / Rate));
  }
  if (Ticks > 0) {
    size_t Period = Len / size_t(Ticks);
    double TickFreqLoop = LoopFreq(TickFreq, Period);
    for (int T = 0; T < Ticks; ++T) {
      size_t S0 = size_t(T) * Period;
      for (size_t I = 0; I < Period && S0 + I < Len; ++I) {
        double Tm = double(I) / Rate;
        double E = std::exp(-Tm / 0.008) * (1.0 - double(I) / double(Period));
        W[S0 + I] += float(TickAmp * E * std::sin(2 * Pi * TickFreqLoop * Tm));
      }
    }
  }
  if (NoiseAmp > 0) {
    // Filtered twice around the loop so the filter state meets itself.
    Noise R(Seed);
    std::vector<double> Raw(Len);
    for (double &V : Raw)
      V = R.Next();
    double Y = 0;
    for (int Pass = 0; Pass < 2; ++Pass)
      for (size_t I = 0; I < Len; ++I) {
        Y = Y * 0.85 + Raw[I] * 0.15;
        if (Pass == 1) W[I] += float(NoiseAmp * Y * 2.0);
      }
  }
  return W;
}

// Bleeps in equal slots, each ending at zero inside its slot: a loop.
Wave MakeBleepLoop(double Seconds, const std::vector<double> &Freqs, double Amp) {
  Wave W = Make(Seconds);
  double Step = Seconds / double(Freqs.size());
  AddNotes(W, 0, Step, Freqs, Amp, 0.3, Step * 0.7);
  return W;
}

std::vector<uint8_t> ToWav(Wave W, bool Loop) {
  // Short ramps at both ends of a one-shot; a loop is left as it is.
  if (!Loop) {
    size_t Ramp = std::min(W.size() / 4, Samples(0.003));
    for (size_t I = 0; I < Ramp; ++I) {
      float G = float(I) / float(Ramp);
      W[I] *= G;
      W[W.size() - 1 - I] *= G;
    }
  }
  float Peak = 0;
  for (float V : W)
    Peak = std::max(Peak, std::fabs(V));
  float Scale = Peak > 0.95f ? 0.95f / Peak : 1.0f;
  std::vector<uint8_t> B;
  auto U32 = [&](uint32_t V) {
    for (int K = 0; K < 4; ++K)
      B.push_back(uint8_t(V >> (8 * K)));
  };
  auto U16 = [&](uint16_t V) {
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
  };
  uint32_t DataBytes = uint32_t(W.size() * 2);
  B.insert(B.end(), {'R', 'I', 'F', 'F'});
  U32(36 + DataBytes);
  B.insert(B.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  U32(16);
  U16(1);
  U16(1);
  U32(Rate);
  U32(Rate * 2);
  U16(2);
  U16(16);
  B.insert(B.end(), {'d', 'a', 't', 'a'});
  U32(DataBytes);
  for (float V : W)
    U16(uint16_t(int16_t(std::nearbyint(std::clamp(V * Scale, -1.0f, 1.0f) * 32767.0f))));
  return B;
}

// ---- Sounds by role -----------------------------------------------------------

Wave ReelStop(double P) {
  Wave W = Make(0.16);
  AddNoise(W, 0, 0.06, 0.5, 0.7, 0.0005, 0.04, 11, 0.015);
  AddTone(W, 0, 0.14, 140 * P, 90 * P, 0.7, 0.001, 0.08, 0.3, 0.04);
  AddClick(W, 0.002, 0.4, 2200 * P);
  return W;
}
Wave ReelsRunning(double P, uint32_t Seed) {
  return MakeLoop(0.5, 96 * P, 0.18, 10, 0.35, 1800 * P, 0.05, Seed);
}
Wave CoinToTray(double P) {
  Wave W = Make(0.22);
  AddClink(W, 0, 2300 * P, 0.35, 0.03);
  AddNoise(W, 0, 0.08, 0.2, 0.3, 0.0005, 0.05, 21, 0.02);
  return W;
}
Wave Tick(double P) {
  Wave W = Make(0.05);
  AddTone(W, 0, 0.04, 1500 * P, 1400 * P, 0.5, 0.0005, 0.02, 0.4, 0.01);
  return W;
}
Wave BetTaken(double P) {
  Wave W = Make(0.2);
  AddNotes(W, 0, 0.08, {660 * P, 990 * P}, 0.45, 0.4, 0.1);
  return W;
}
Wave CoinDrop(double P) {
  Wave W = Make(0.4);
  AddClink(W, 0, 2600 * P, 0.4, 0.04);
  AddClink(W, 0.07, 2100 * P, 0.25, 0.03);
  AddClink(W, 0.12, 2400 * P, 0.18, 0.025);
  AddNoise(W, 0.1, 0.2, 0.12, 0.6, 0.005, 0.1, 31, 0.06);
  return W;
}
Wave Win(double P) {
  Wave W = Make(0.5);
  AddNotes(W, 0, 0.09, {523.25 * P, 659.25 * P, 783.99 * P, 1046.5 * P}, 0.4, 0.6, 0.14);
  return W;
}
Wave KeyClick(double P) {
  Wave W = Make(0.06);
  AddClick(W, 0, 0.5, 2500 * P);
  return W;
}
Wave RiskTone(double P) {
  // A clean tone: a sine with a faint octave, so a change of frequency is
  // plainly heard.
  Wave W = Make(0.24);
  AddTone(W, 0, 0.24, 880 * P, 880 * P, 0.5, 0.004, 0.04);
  AddTone(W, 0, 0.24, 1760 * P, 1760 * P, 0.06, 0.004, 0.04);
  return W;
}
Wave ReelStart(double P) {
  Wave W = Make(0.2);
  AddTone(W, 0, 0.18, 200 * P, 600 * P, 0.4, 0.005, 0.06, 0.5);
  AddClick(W, 0, 0.3, 1600 * P);
  return W;
}
Wave Collect(double P) {
  Wave W = Make(0.45);
  AddNotes(W, 0, 0.1, {1318.5 * P, 987.77 * P, 659.25 * P}, 0.4, 0.3, 0.18);
  return W;
}
Wave Lost(double P) {
  Wave W = Make(0.5);
  AddTone(W, 0, 0.45, 440 * P, 110 * P, 0.45, 0.005, 0.15, 0.8);
  return W;
}
Wave StepWon(double P) {
  Wave W = Make(0.25);
  AddNotes(W, 0, 0.08, {783.99 * P, 1567.98 * P}, 0.4, 0.4, 0.12);
  return W;
}
Wave JackpotLoop(double P) {
  return MakeBleepLoop(
      1.0, {880 * P, 1174.7 * P, 880 * P, 1174.7 * P, 1318.5 * P, 1174.7 * P, 1318.5 * P, 1760 * P}, 0.35);
}
Wave NudgingLoop(double P) { return MakeLoop(0.5, 440 * P, 0.25, 0, 0, 0, 0, 0, 8.0); }
Wave NudgeCount(double P) {
  Wave W = Make(0.06);
  AddTone(W, 0, 0.05, 1760 * P, 1760 * P, 0.4, 0.002, 0.03, 0.2);
  return W;
}
Wave MachineHum(double P, uint32_t Seed) { return MakeLoop(1.0, 50 * P, 0.12, 0, 0, 0, 0.03, Seed); }
Wave CreditTooLow(double P) {
  Wave W = Make(0.4);
  AddNotes(W, 0, 0.16, {392 * P, 261.63 * P}, 0.4, 0.5, 0.2);
  return W;
}
Wave RunLightLoop(double P) {
  return MakeBleepLoop(
      1.0, {1046.5 * P, 1174.7 * P, 1318.5 * P, 1396.9 * P, 1568 * P, 1396.9 * P, 1318.5 * P, 1174.7 * P},
      0.3);
}
Wave RunLightBegins(double P) {
  Wave W = Make(0.7);
  AddTone(W, 0, 0.65, 300 * P, 1200 * P, 0.4, 0.01, 0.15, 0.4);
  AddTone(W, 0, 0.65, 450 * P, 1800 * P, 0.15, 0.01, 0.15);
  return W;
}

struct Sound {
  Wave W;
  bool Loop;
};

// The sixteen sounds of a lever machine, by machine sound number.
std::vector<Sound> LeverSounds(double P, uint32_t Seed) {
  return {{ReelStop(P), false},   {ReelsRunning(P, Seed), true}, {CoinToTray(P), false}, {Tick(P), false},
          {BetTaken(P), false},   {CoinDrop(P), false},          {Win(P), false},        {KeyClick(P), false},
          {JackpotLoop(P), true}, {ReelStart(P), false},         {RiskTone(P), false},   {Collect(P), false},
          {Lost(P), false},       {NudgingLoop(P), true},        {NudgeCount(P), false}, {StepWon(P), false}};
}

// The sixteen sounds of a disc machine.
std::vector<Sound> DiscSounds(double P, uint32_t Seed) {
  return {{ReelStop(P * 0.85), false},
          {ReelsRunning(P, Seed), true},
          {CoinToTray(P), false},
          {Tick(P), false},
          {MachineHum(P, Seed + 1), true},
          {CoinDrop(P), false},
          {Win(P), false},
          {KeyClick(P), false},
          {CreditTooLow(P), false},
          {ReelStart(P), false},
          {RiskTone(P), false},
          {Collect(P), false},
          {Lost(P), false},
          {RunLightLoop(P), true},
          {RunLightBegins(P), false},
          {StepWon(P), false}};
}

Wave Blip(double F, double Dur, double Amp) {
  Wave W = Make(Dur + 0.01);
  AddTone(W, 0, Dur, F, F, Amp, 0.002, Dur * 0.6, 0.2);
  return W;
}

Wave Whoosh(double Seconds, double Smooth, uint32_t Seed) {
  Wave W = Make(Seconds);
  AddNoise(W, 0, Seconds, 0.6, Smooth, Seconds * 0.4, Seconds * 0.5, Seed);
  return W;
}

Wave Fanfare() {
  Wave W = Make(1.3);
  AddNotes(W, 0, 0.13, {523.25, 659.25, 783.99, 1046.5, 783.99, 1046.5}, 0.35, 0.7, 0.2);
  AddTone(W, 0.78, 0.5, 1046.5, 1046.5, 0.3, 0.01, 0.3, 0.7);
  AddTone(W, 0.78, 0.5, 1318.5, 1318.5, 0.2, 0.01, 0.3, 0.5);
  return W;
}

Wave Chime() {
  Wave W = Make(0.7);
  AddTone(W, 0, 0.65, 784, 784, 0.25, 0.005, 0.5, 0.1, 0.3);
  AddTone(W, 0.02, 0.63, 1046.5, 1046.5, 0.2, 0.005, 0.5, 0.1, 0.3);
  AddTone(W, 0.04, 0.61, 1318.5, 1318.5, 0.15, 0.005, 0.5, 0.1, 0.3);
  return W;
}

Wave DullThud() {
  Wave W = Make(0.12);
  AddTone(W, 0, 0.1, 150, 110, 0.5, 0.001, 0.06, 0.3, 0.03);
  return W;
}

void Generate(datagen::DataWriter &Out) {
  Out.WriteScrambled("SOUNDS\\X.K7V", ToWav(Fanfare(), false));
  // Menu sound number v plays slot v + 1, the file S<v-1>.
  const Wave Menu[6] = {
      Blip(1200, 0.04, 0.25), // 1: a line is hovered
      [] {                    // 2: a click
        Wave W = Make(0.08);
        AddClick(W, 0, 0.45, 2000);
        AddTone(W, 0.005, 0.05, 800, 800, 0.25, 0.002, 0.03);
        return W;
      }(),
      DullThud(),            // 3: a click on a disabled line
      Whoosh(1.3, 0.9, 41),  // 4: the rotating transition
      Whoosh(1.3, 0.95, 43), // 5: the rotating exit picture
      Chime(),               // 6: the cross-fade to the main page
  };
  for (int I = 0; I < 6; ++I)
    Out.WriteScrambled("SOUNDS\\S" + std::to_string(I) + ".K7V", ToWav(Menu[I], false));
  Out.WriteScrambled("SOUNDS\\X\\0.K7V", ToWav(Blip(600, 0.06, 0.3), false));

  struct MachineSounds {
    const char *Folder;
    bool Lever;
    double Pitch;
    uint32_t Seed;
  };
  const MachineSounds Machines[] = {
      {"FUNKELFUCHS", true, 1.0, 100},
      {"HONIGWALZE", false, 0.92, 600},
      {"KLEEBLATT", false, 1.04, 700},
      {"MESSINGKRONE", true, 1.12, 200},
      {"RAUSCHGOLD", true, 0.94, 400},
      {"SILBERTALER", false, 1.08, 500},
      {"TAUSENDSTERN", false, 1.0, 300},
      {"ZINNKRUG", true, 0.86, 800},
      {"ZUCKERRAD", false, 0.96, 900},
  };
  for (const MachineSounds &M : Machines) {
    std::vector<Sound> List = M.Lever ? LeverSounds(M.Pitch, M.Seed) : DiscSounds(M.Pitch, M.Seed);
    for (size_t N = 0; N < List.size(); ++N)
      Out.WriteScrambled(std::string("SOUNDS\\") + M.Folder + "\\" + std::to_string(N) + ".K7V",
                         ToWav(List[N].W, List[N].Loop));
  }
}

datagen::Registration Reg("sounds", 40, Generate);

} // namespace
