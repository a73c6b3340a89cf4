/*
 * Mixes clips and streamed rings in software into interleaved 16-bit stereo, and keeps the pointer
 * to the current audio backend. Each played clip is a voice with its own position and repeat
 * count, while a stream keeps its position in its channel. Mix resamples both by linear
 * interpolation into one float accumulator and clamps only at the end. It drops finished voices
 * itself; streams stay listed until RemoveStream.
 */
#include "platform/audio.h"
#include <algorithm>
#include <cmath>

namespace platform {
namespace {
IAudioBackend *Current = nullptr;

// Sample of channel C at frame I of a clip; frames past the end read as
// the wrapped frame when Wrap, else as the last frame.
inline float ClipSample(const PcmClip &P, size_t I, int C, bool Wrap) {
  size_t N = P.Frames();
  // N must not be 0 here; PlayClip turns empty clips away.
  if (I >= N) I = Wrap ? I % N : N - 1;
  // A mono clip feeds its one channel to both sides.
  int Ch = P.Channels == 1 ? 0 : C;
  return float(P.Samples[I * P.Channels + size_t(Ch)]);
}

inline float RingSample(const AudioChannel &S, size_t I, int C) {
  size_t N = S.RingFrames();
  if (I >= N) I = S.Looping ? I % N : N - 1;
  int Ch = S.Channels == 1 ? 0 : C;
  return float(S.Ring[I * S.Channels + size_t(Ch)]);
}
} // namespace

void SetAudioBackend(IAudioBackend *Backend) { Current = Backend; }
IAudioBackend *Audio() { return Current; }

double GainOfVolume(int32_t HundredthsDb) {
  if (HundredthsDb <= -10000) return 0.0;
  if (HundredthsDb >= 0) return 1.0;
  // Hundredths of a decibel to an amplitude factor: -600 gives 10^-0.3, about 0.5. Volumes above 0
  // do not amplify.
  return std::pow(10.0, double(HundredthsDb) / 2000.0);
}

void AudioMixer::PlayClip(std::shared_ptr<const PcmClip> Clip, std::shared_ptr<AudioChannel> Channel,
                          uint32_t Repeats, const void *Owner) {
  if (!Clip || !Channel || Clip->Frames() == 0) return;
  Voice V;
  V.Clip = std::move(Clip);
  V.Channel = std::move(Channel);
  // Repeats counts the plays after the first: 0 plays the clip once, 2 plays it three times.
  V.RepeatsLeft = Repeats;
  V.Owner = Owner;
  Voices.push_back(std::move(V));
}

void AudioMixer::StopOwner(const void *Owner) {
  // Owner is only compared as an address, never dereferenced.
  Voices.erase(std::remove_if(Voices.begin(), Voices.end(), [&](const Voice &V) { return V.Owner == Owner; }),
               Voices.end());
}

bool AudioMixer::OwnerPlaying(const void *Owner) const {
  return std::any_of(Voices.begin(), Voices.end(), [&](const Voice &V) { return V.Owner == Owner; });
}

void AudioMixer::StopChannel(const AudioChannel *Channel) {
  Voices.erase(std::remove_if(Voices.begin(), Voices.end(),
                              [&](const Voice &V) { return V.Channel.get() == Channel; }),
               Voices.end());
}

void AudioMixer::StopAllClips() { Voices.clear(); }

void AudioMixer::AddStream(std::shared_ptr<AudioChannel> Stream) {
  // A stream listed twice would be mixed twice and advance at double speed.
  if (Stream && std::find(Streams.begin(), Streams.end(), Stream) == Streams.end()) Streams.push_back(Stream);
}

void AudioMixer::RemoveStream(const AudioChannel *Stream) {
  Streams.erase(std::remove_if(Streams.begin(), Streams.end(),
                               [&](const std::shared_ptr<AudioChannel> &S) { return S.get() == Stream; }),
                Streams.end());
}

// Out must have room for Frames * 2 samples.
void AudioMixer::Mix(int16_t *Out, size_t Frames) {
  std::lock_guard<std::mutex> G(Lock);
  Accumulator.assign(Frames * 2, 0.0f);
  const double OutRate = double(Rate);

  for (Voice &V : Voices) {
    const PcmClip &P = *V.Clip;
    const size_t N = P.Frames();
    const float Gain = float(GainOfVolume(V.Channel->Volume));
    // Clip frames per output frame: a 22050 Hz clip at ratio 1 into 44100 Hz output steps by 0.5.
    // Volume and ratio are read once per call.
    const double Step = double(P.Rate) * V.Channel->EffectiveRatio() / OutRate;
    for (size_t F = 0; F < Frames; ++F) {
      if (V.Position >= double(N)) break; // finished
      size_t I = size_t(V.Position);
      float Frac = float(V.Position - double(I));
      // While repeats remain, the last frame blends into the first, so the passes join smoothly.
      bool Wrap = V.RepeatsLeft > 0;
      for (int C = 0; C < 2; ++C) {
        float A = ClipSample(P, I, C, Wrap);
        float B = Frac > 0 ? ClipSample(P, I + 1, C, Wrap) : A;
        Accumulator[F * 2 + size_t(C)] += (A + (B - A) * Frac) * Gain;
      }
      V.Position += Step;
      if (V.Position >= double(N) && V.RepeatsLeft > 0) {
        // Whole passes of the clip, taken from the repeats left.
        double Passes = std::floor(V.Position / double(N));
        // With 100 frames, position 250 and 3 repeats left, 2 passes are taken, leaving position
        // 50 and 1 repeat.
        if (Passes <= double(V.RepeatsLeft)) {
          V.Position -= Passes * double(N);
          V.RepeatsLeft -= uint32_t(Passes);
        } else {
          // The position stays past the end, so the voice stops and is erased below.
          V.RepeatsLeft = 0;
        }
      }
    }
  }
  Voices.erase(std::remove_if(Voices.begin(), Voices.end(),
                              [](const Voice &V) { return V.Position >= double(V.Clip->Frames()); }),
               Voices.end());

  for (const std::shared_ptr<AudioChannel> &SP : Streams) {
    AudioChannel &S = *SP;
    const size_t N = S.RingFrames();
    // A stream that is not playing keeps its position.
    if (!S.Playing || N == 0) continue;
    const float Gain = float(GainOfVolume(S.Volume));
    const double Step = double(S.FormatRate) * S.EffectiveRatio() / OutRate;
    for (size_t F = 0; F < Frames; ++F) {
      size_t I = size_t(S.Position);
      float Frac = float(S.Position - double(I));
      for (int C = 0; C < 2; ++C) {
        float A = RingSample(S, I, C);
        float B = Frac > 0 ? RingSample(S, I + 1, C) : A;
        Accumulator[F * 2 + size_t(C)] += (A + (B - A) * Frac) * Gain;
      }
      S.Position += Step;
      if (S.Position >= double(N)) {
        if (S.Looping) {
          // Keeps the fraction, and copes with a step longer than the ring.
          S.Position = std::fmod(S.Position, double(N));
        } else {
          // A one-shot play ends at the end of the ring.
          S.Playing = false;
          // Rewound for the next play; the rest of this block gets nothing from the stream.
          S.Position = 0;
          break;
        }
      }
    }
  }

  for (size_t K = 0; K < Frames * 2; ++K) {
    float V = std::nearbyint(Accumulator[K]);
    // Two sounds at 20000 sum to 40000 and come out as 32767 instead of wrapping negative.
    Out[K] = int16_t(std::clamp(V, -32768.0f, 32767.0f));
  }
}

} // namespace platform
