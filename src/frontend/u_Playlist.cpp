// The music playlist (TMenu::PlayMusic, KeepMusicPlaying) and the loading
// of the mouse cursor (TMenu::LoadCursor).
#include "engine/u_Encrypt.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_Startup.h"
#include "frontend/u_MenuText.h"
#include "platform/win/timer.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <cstdio>
#include <string>

namespace {

constexpr int32_t MusicSlot = 1;
constexpr uint32_t StartTimeoutMs = 5000;

// Waits, without handling window messages, until the track in the music
// slot reports playing; after 5 s the music switches itself off.
void WaitForTrackStart() {
  const DWORD Start = GetTickCount();
  while (!MusicEngine->IsOggPlaying(MusicSlot)) {
    if (GetTickCount() - Start >= StartTimeoutMs) {
      std::fprintf(stderr, "Music: track %u does not start; music is switched off.\n", unsigned(MusicTrack));
      MusicTrack = 0;
      MusicChoice = 0;
      return;
    }
    Sleep(10);
  }
}

} // namespace

void TMenu::PlayMusic(uint8_t Choice) {
  if (!MusicEngine) return;
  // Choice 0 is "music off": there is no track 0 to load.
  if (Choice == 0) {
    MusicTrack = 0;
    return;
  }
  MusicTrack = Choice == 1 ? uint8_t(Random(TracksPerLanguage) + 1) : uint8_t(Choice - 1);
  MusicEngine->LoadOggFile("MUSIC\\" + std::to_string(int(MusicTrack) - 1) + ".OGG", MusicSlot, 1,
                           ScrambleBaseSeed, true);
  MusicEngine->PlayOgg(MusicSlot);
  WaitForTrackStart();
  MusicEngine->SetOggVolume(int32_t(MusicVolume) * 2 + 2, MusicSlot);
}

void TMenu::KeepMusicPlaying() {
  if (MusicTrack == 0 || !MusicEngine || MusicEngine->IsOggPlaying(MusicSlot)) return;
  MusicEngine->StopOgg(MusicSlot);
  if (MusicChoice == 1) {
    PlayMusic(1);
  } else {
    MusicEngine->PlayOgg(MusicSlot);
    WaitForTrackStart();
  }
}

void TMenu::LoadCursor() {
  LoadPicture("CURSOR.K7P", CursorTexture);
  TStringList List;
  ReadMenuList("CURSOR.TXT", List);
  Mouse.HotSpotX = int8_t(startup::ListNumber(List, 0, 0, -128, 127));
  Mouse.HotSpotY = int8_t(startup::ListNumber(List, 1, 0, -128, 127));
  Mouse.CursorColor = uint32_t(startup::ListNumber(List, 2, 4294967295LL, 0, 4294967295LL));
}
