// The background music: two tracks composed here (chords, bass, a melody
// drawn from the chord tones, drums), rendered at 44.1 kHz stereo and
// encoded with libvorbisenc into MUSIC\0.OGG and MUSIC\1.OGG, and their
// names in MUSIC.TXT (one block per language: English, then German).
#include "datagen.h"
#include "ogg_encode.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

struct Stereo {
  std::vector<float> L, R;
  explicit Stereo(double Seconds) : L(size_t(std::nearbyint(Seconds * Rate)), 0.0f), R(L.size(), 0.0f) {}
  size_t Size() const { return L.size(); }
};

double MidiHz(int Note) { return 440.0 * std::pow(2.0, (Note - 69) / 12.0); }

// Simple instruments. Each note is enveloped to zero inside its length.
enum class Voice { Bass, Pad, Lead, Bell };

void AddNote(Stereo &S, double Start, double Dur, int Note, Voice V, double Amp, double Pan) {
  const double F = MidiHz(Note);
  const size_t S0 = size_t(std::nearbyint(Start * Rate));
  const size_t N = size_t(std::nearbyint(Dur * Rate));
  const double Gl = Amp * std::cos(Pan * Pi / 2), Gr = Amp * std::sin(Pan * Pi / 2);
  for (size_t I = 0; I < N && S0 + I < S.Size(); ++I) {
    double T = double(I) / Rate;
    double Ph = 2 * Pi * F * T;
    double X = 0, E = 1;
    double Release = std::min(1.0, (Dur - T) / std::min(0.08, Dur * 0.5));
    switch (V) {
    case Voice::Bass:
      X = std::sin(Ph) + 0.35 * std::sin(2 * Ph) + 0.15 * std::sin(3 * Ph);
      E = std::min(1.0, T / 0.01) * std::exp(-T / 0.6);
      break;
    case Voice::Pad:
      X = std::sin(Ph) + 0.6 * std::sin(Ph * 1.003) + 0.25 * std::sin(2 * Ph * 0.998);
      E = std::min(1.0, T / 0.35);
      break;
    case Voice::Lead: {
      double Vib = 0.004 * std::sin(2 * Pi * 5.5 * T) * std::min(1.0, T / 0.2);
      double P2 = Ph * (1 + Vib);
      X = std::sin(P2) + 0.3 * std::sin(3 * P2) + 0.12 * std::sin(5 * P2);
      E = std::min(1.0, T / 0.015) * (0.7 + 0.3 * std::exp(-T / 0.15));
      break;
    }
    case Voice::Bell:
      X = std::sin(Ph) + 0.4 * std::sin(2.76 * Ph) + 0.2 * std::sin(5.4 * Ph);
      E = std::min(1.0, T / 0.003) * std::exp(-T / 0.35);
      break;
    }
    double Y = X * E * Release;
    S.L[S0 + I] += float(Y * Gl);
    S.R[S0 + I] += float(Y * Gr);
  }
}

struct Lcg {
  uint32_t Seed;
  uint32_t Next(uint32_t N) {
    Seed = Seed * 134775813u + 1u;
    return uint32_t((uint64_t(Seed) * N) >> 32);
  }
};

void AddKick(Stereo &S, double Start, double Amp) {
  size_t S0 = size_t(std::nearbyint(Start * Rate)), N = size_t(0.25 * Rate);
  double Ph = 0;
  for (size_t I = 0; I < N && S0 + I < S.Size(); ++I) {
    double T = double(I) / Rate;
    Ph += 2 * Pi * (45 + 90 * std::exp(-T / 0.03)) / Rate;
    double Y = Amp * std::sin(Ph) * std::exp(-T / 0.08) * std::min(1.0, (0.25 - T) / 0.05);
    S.L[S0 + I] += float(Y);
    S.R[S0 + I] += float(Y);
  }
}

void AddHat(Stereo &S, double Start, double Amp, uint32_t &Seed, double Pan) {
  size_t S0 = size_t(std::nearbyint(Start * Rate)), N = size_t(0.05 * Rate);
  double Prev = 0;
  for (size_t I = 0; I < N && S0 + I < S.Size(); ++I) {
    double T = double(I) / Rate;
    Seed = Seed * 1664525u + 1013904223u;
    double W = double(Seed >> 8) / double(1 << 24) * 2 - 1;
    double Hp = W - Prev; // a crude high-pass
    Prev = W;
    double Y = Amp * Hp * std::exp(-T / 0.012) * std::min(1.0, (0.05 - T) / 0.01);
    S.L[S0 + I] += float(Y * (1 - Pan));
    S.R[S0 + I] += float(Y * Pan);
  }
}

struct Song {
  double Bpm;
  int Bars;
  std::vector<std::vector<int>> Chords; // one chord per bar, cycled; MIDI notes, root first
  uint32_t Seed;
  bool Swing;
};

Stereo Compose(const Song &Sg) {
  const double Beat = 60.0 / Sg.Bpm;
  const double Length = Beat * 4 * Sg.Bars + 1.5; // a tail for the last notes
  Stereo S(Length);
  Lcg R{Sg.Seed};
  uint32_t NoiseSeed = Sg.Seed * 7 + 1;
  int Prev = 0;
  for (int Bar = 0; Bar < Sg.Bars; ++Bar) {
    const std::vector<int> &C = Sg.Chords[size_t(Bar) % Sg.Chords.size()];
    const double T0 = Bar * 4 * Beat;
    const bool Last = Bar == Sg.Bars - 1;
    // Pad: the chord over the whole bar.
    for (size_t K = 0; K < C.size(); ++K)
      AddNote(S, T0, 4 * Beat * (Last ? 1.3 : 1.0), C[K], Voice::Pad, 0.05, 0.3 + 0.2 * K);
    // Bass: root on beats 1 and 3, fifth on the "and" of 2.
    AddNote(S, T0, Beat * 1.5, C[0] - 12, Voice::Bass, 0.22, 0.5);
    if (!Last) {
      AddNote(S, T0 + 1.5 * Beat, Beat * 0.5, C[0] - 5, Voice::Bass, 0.16, 0.5);
      AddNote(S, T0 + 2 * Beat, Beat * 1.5, C[0] - 12, Voice::Bass, 0.2, 0.5);
    }
    // Drums after the first bar, none in the last.
    if (Bar > 0 && !Last) {
      for (int B = 0; B < 4; ++B) {
        if (B % 2 == 0) AddKick(S, T0 + B * Beat, 0.35);
        AddHat(S, T0 + B * Beat + Beat * (Sg.Swing ? 0.66 : 0.5), 0.12, NoiseSeed, 0.65);
      }
    }
    // Melody from bar 2: eighth notes drawn from the chord tones an octave
    // up, with rests.
    if (Bar >= 2 && !Last) {
      for (int E = 0; E < 8; ++E) {
        if (R.Next(100) < 30) continue;
        int Note = C[R.Next(uint32_t(C.size()))] + 12;
        if (Prev && std::abs(Note - Prev) > 7) Note += Note > Prev ? -12 : 12;
        Prev = Note;
        double Start = T0 + E * Beat / 2 + (Sg.Swing && E % 2 ? Beat / 6 : 0);
        AddNote(S, Start, Beat / 2 * 0.9, Note, Voice::Lead, 0.09, 0.4);
      }
    } else if (Last) {
      AddNote(S, T0, 3 * Beat, C[0] + 24, Voice::Bell, 0.12, 0.6);
    }
  }
  // Fade in over 50 ms and out over the last 2 s, so the track starts and
  // ends at zero.
  const size_t N = S.Size(), In = size_t(0.05 * Rate), Out = size_t(2.0 * Rate);
  for (size_t I = 0; I < N; ++I) {
    double G = 1;
    if (I < In) G = double(I) / In;
    if (I + Out > N) G *= double(N - I) / Out;
    S.L[I] *= float(G);
    S.R[I] *= float(G);
  }
  float Peak = 0;
  for (size_t I = 0; I < N; ++I)
    Peak = std::max({Peak, std::fabs(S.L[I]), std::fabs(S.R[I])});
  if (Peak > 0.9f)
    for (size_t I = 0; I < N; ++I)
      S.L[I] *= 0.9f / Peak, S.R[I] *= 0.9f / Peak;
  return S;
}

std::vector<uint8_t> EncodeOgg(const Stereo &S, int Serial) { return datagen::EncodeOggVorbis({S.L, S.R}, Rate, Serial); }

void Generate(datagen::DataWriter &W) {
  // C major, 120 beats a minute, 13 bars: about 27.5 s.
  const Song Sunny{120, 13, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, 0x51A7E001u, false};
  // A minor, 100 beats a minute with a swing, 12 bars: about 30 s.
  const Song Night{100,
                   12,
                   {{57, 60, 64},
                    {53, 57, 60},
                    {60, 64, 67},
                    {55, 59, 62},
                    {50, 53, 57},
                    {57, 60, 64},
                    {52, 56, 59},
                    {57, 60, 64}},
                   0x51A7E002u,
                   true};
  W.WriteScrambled("MUSIC\\0.OGG", EncodeOgg(Compose(Sunny), 1));
  W.WriteScrambled("MUSIC\\1.OGG", EncodeOgg(Compose(Night), 2));
  W.WriteTextList("MUSIC.TXT", {"SUNNY ARCADE", "NIGHT SHIFT", "SONNIGE SPIELHALLE", "NACHTSCHICHT"});
}

datagen::Registration Reg("music", 41, Generate);

} // namespace
