// The music playlist (TMenu::PlayMusic, KeepMusicPlaying) and the loading
// of the mouse cursor (TMenu::LoadCursor).
#include "engine/u_Encrypt.h"
#include "engine/u_random.h"
#include "frontend/kit/u_Cursor.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_Menu.h"
#include "frontend/u_Startup.h"
#include "frontend/u_MenuText.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"
#include "sound/u_music.h"
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int32_t MusicSlot = 1;

// Track t (1-based) lives in MUSIC\<t - 1>.OGG.
std::string TrackFile(uint8_t Track) { return "MUSIC\\" + std::to_string(int(Track) - 1) + ".OGG"; }

// A track that cannot start switches the music off (the settings file will
// say so) at once: nothing waits for it.
void SwitchMusicOff(const char *Why) {
  std::fprintf(stderr, "Music: track %u (%s) %s; music is switched off.\n", unsigned(MusicTrack),
               TrackFile(MusicTrack).c_str(), Why);
  MusicTrack = 0;
  MusicChoice = 0;
}

// Starts the track in the music slot from its beginning. A started track is
// playing at once; one that is not has failed.
bool StartTrack() {
  if (Succeeded(MusicEngine->PlayOgg(MusicSlot)) && MusicEngine->IsOggPlaying(MusicSlot)) return true;
  SwitchMusicOff("does not start");
  return false;
}

// A random track among those whose files exist (with every file there, the
// draw of Random(TracksPerLanguage) + 1); 0 when there is none.
uint8_t RandomTrack() {
  std::vector<uint8_t> Present;
  const int Last = TracksPerLanguage > 0 ? TracksPerLanguage : 1;
  for (int t = 1; t <= Last; ++t)
    if (platform::FileExists(TrackFile(uint8_t(t)))) Present.push_back(uint8_t(t));
  const uint32_t Pick = Random(uint32_t(Present.size()));
  return Present.empty() ? 0 : Present[Pick];
}

} // namespace

void TMenu::PlayMusic(uint8_t Choice) {
  if (!MusicEngine) return;
  // Choice 0 is "music off": there is no track 0 to load.
  if (Choice == 0) {
    MusicTrack = 0;
    return;
  }
  if (Choice == 1) {
    MusicTrack = RandomTrack();
    if (MusicTrack == 0) {
      std::fprintf(stderr, "Music: no track has its file in MUSIC; music is switched off.\n");
      MusicChoice = 0;
      return;
    }
  } else {
    MusicTrack = uint8_t(Choice - 1);
    if (!platform::FileExists(TrackFile(MusicTrack))) return SwitchMusicOff("is missing");
  }
  if (Failed(MusicEngine->LoadOggFile(TrackFile(MusicTrack), MusicSlot, 1, ScrambleBaseSeed, true)))
    return SwitchMusicOff("is not a track that can be played");
  if (StartTrack()) MusicEngine->SetOggVolume(int32_t(MusicVolume) * 2 + 2, MusicSlot);
}

void TMenu::KeepMusicPlaying() {
  if (MusicTrack == 0 || !MusicEngine || MusicEngine->IsOggPlaying(MusicSlot)) return;
  MusicEngine->StopOgg(MusicSlot);
  if (MusicChoice == 1)
    PlayMusic(1);
  else
    StartTrack();
}

void TMenu::LoadCursor() {
  LoadPicture("CURSOR.K7P", CursorTexture);
  TStringList List;
  ReadMenuList("CURSOR.TXT", List);
  Mouse.HotSpotX = int8_t(startup::ListNumber(List, 0, 0, -128, 127));
  Mouse.HotSpotY = int8_t(startup::ListNumber(List, 1, 0, -128, 127));
  Mouse.CursorColor = uint32_t(startup::ListNumber(List, 2, 4294967295LL, 0, 4294967295LL));
}
