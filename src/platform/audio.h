// The audio back end and the mixer behind the sound stand-ins. A back end
// (SDL audio device, or the null one that mixes into memory when a test
// pumps it) owns one mixer; the mixer plays PCM clips on channels and
// plays the rings of streaming channels. Channels carry a volume in
// hundredths of a decibel and a frequency. Every change from the program
// happens under the mixer's lock; the back end mixes under the same lock
// (on SDL's audio thread).
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// A decoded sound: interleaved 16-bit samples, 1 or 2 channels.
struct PcmClip {
  uint32_t Rate = 22050;
  uint16_t Channels = 1;
  std::vector<int16_t> Samples;
  size_t Frames() const { return Channels ? Samples.size() / Channels : 0; }
};

// One channel strip of the mixer. A clip channel is the sink of an audio
// path (clips play on it at their own rate scaled by Frequency / FormatRate);
// a stream channel plays its own ring of 16-bit frames from a cursor.
struct AudioChannel {
  int32_t Volume = 0;          // hundredths of a decibel, -10000 .. 0
  uint32_t Frequency = 0;      // Hz; 0 = FormatRate
  uint32_t FormatRate = 22050; // the rate at which Frequency means "unchanged"
  // Stream channels only.
  bool IsStream = false;
  uint16_t Channels = 2;
  std::vector<int16_t> Ring; // interleaved frames
  double Position = 0;       // in frames
  bool Playing = false;
  bool Looping = false;
  size_t RingFrames() const { return Channels ? Ring.size() / Channels : 0; }
  // The rate at which the channel is read now.
  double EffectiveRatio() const { return double(Frequency ? Frequency : FormatRate) / double(FormatRate); }
};

// Gain of a volume in hundredths of a decibel: 10^(v/2000); -10000 and
// below are silent.
double GainOfVolume(int32_t HundredthsDb);

class AudioMixer {
public:
  explicit AudioMixer(uint32_t OutputRate) : Rate(OutputRate ? OutputRate : 44100) {}
  uint32_t OutputRate() const { return Rate; }

  // The audio lock. Every call below except Mix expects it held.
  std::mutex Lock;

  // Starts Clip on Channel; it plays 1 + Repeats times without a gap.
  // Owner groups the voices of one sound for StopOwner and OwnerPlaying.
  void PlayClip(std::shared_ptr<const PcmClip> Clip, std::shared_ptr<AudioChannel> Channel, uint32_t Repeats,
                const void *Owner);
  void StopOwner(const void *Owner);
  bool OwnerPlaying(const void *Owner) const;
  // Voices playing on Channel.
  void StopChannel(const AudioChannel *Channel);
  void StopAllClips();
  size_t VoiceCount() const { return Voices.size(); }

  // Stream channels take part in mixing while they are registered.
  void AddStream(std::shared_ptr<AudioChannel> Stream);
  void RemoveStream(const AudioChannel *Stream);

  // Mixes Frames stereo frames (interleaved 16-bit) into Out, advancing
  // every voice and stream. Takes the lock itself.
  void Mix(int16_t *Out, size_t Frames);

private:
  struct Voice {
    std::shared_ptr<const PcmClip> Clip;
    std::shared_ptr<AudioChannel> Channel;
    double Position = 0;
    uint32_t RepeatsLeft = 0;
    const void *Owner = nullptr;
  };
  uint32_t Rate;
  std::vector<Voice> Voices;
  std::vector<std::shared_ptr<AudioChannel>> Streams;
  std::vector<float> Accumulator;
};

class IAudioBackend {
public:
  virtual ~IAudioBackend() = default;
  virtual const char *Name() const = 0;
  // The output devices this back end opened (0 or 1).
  virtual uint32_t DeviceCount() const = 0;
  // The mixer; present even when no device opened.
  virtual std::shared_ptr<AudioMixer> Mixer() = 0;
};

// Installs the back end used by the sound stand-ins; the caller keeps
// ownership (nullptr: no audio at all).
void SetAudioBackend(IAudioBackend *Backend);
IAudioBackend *Audio();

} // namespace platform
