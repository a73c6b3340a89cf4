// Ogg Vorbis loading through the decoder's memory callbacks, and a few
// seconds of streaming of what loads, on the null audio back end.
// links: sound platform_null
// seeds: MUSIC/*.OGG
// max_len: 8192
#include "platform/null/null_audio.h"
#include "sound/u_music.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
  static platform::NullAudio Audio(44100, 1);
  static TQVMusicEngine *Engine = [] {
    platform::SetAudioBackend(&Audio);
    auto *E = new TQVMusicEngine();
    E->Init(nullptr, 128, 8);
    return E;
  }();
  TMemoryStream S;
  S.Data.assign(Data, Data + Size);
  if (Failed(Engine->LoadOgg(S, int32_t(S.Data.size()), Engine->OggCount >= 1 ? 1 : 0))) return 0;
  if (Failed(Engine->PlayOgg(1))) return 0;
  // About three seconds: enough to wrap the ring once.
  for (int Tick = 0; Tick < 15 && Engine->IsOggPlaying(1); ++Tick) {
    Audio.Pump(8820);
    Audio.Output.clear();
    StreamTimerProc(nullptr, 0x0113, 1, 0);
  }
  Engine->StopOgg(1);
  return 0;
}
