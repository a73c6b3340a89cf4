// Shared helpers of the toolkit tests: an engine on the null back end, a
// sound engine on the null mixer with the menu sound slots loaded, a stand-in
// for the menu pages that records the calls up to them, and a sprite that
// records every draw.
#pragma once
#include "engine/u_surface.h"
#include "frontend/frontend_fixture.h"
#include "frontend/kit/u_Effects.h"
#include "frontend/kit/u_MenuPages.h"
#include "platform/null/null_audio.h"
#include "sound/sound_support.h"
#include "sound/u_music.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kittest {

// The pages' side of the seam: counts the calls and lets a test react.
class RecordingPages : public TMenuPages {
public:
  void BuildPage(bool PageChanged) override {
    Pages.push_back({MenuPage, PageChanged});
    if (OnBuildPage) OnBuildPage();
  }
  void BuildHint() override {
    ++Hints;
    HintText = HintBox.Text[1];
    HintBox.Text[1] = "HINT";
  }
  void ApplyOption(uint8_t Line) override { Options.push_back({Line, MenuLines[Line].Option}); }

  struct Page {
    uint8_t Id;
    bool Changed;
  };
  struct Option {
    uint8_t Line, Value;
  };
  std::vector<Page> Pages;
  std::vector<Option> Options;
  int Hints = 0;
  std::string HintText; // the first hint line as BuildHint found it
  void (*OnBuildPage)() = nullptr;
};

// One sprite draw as the sprite saw it.
struct DrawCall {
  RECT Src{};
  bool Scaled = false;
  float ScaleX = 1, ScaleY = 1, Rotation = 0, CenterX = 0, CenterY = 0;
  float X = 0, Y = 0;
  D3DCOLOR Color = 0;
  uint32_t Alpha() const { return Color >> 24; }
  uint32_t Rgb() const { return Color & 0xFFFFFF; }
};

class RecordingSprite : public ID3DXSprite {
public:
  HRESULT GetDevice(IDirect3DDevice8 **D) override {
    *D = nullptr;
    return E_FAIL;
  }
  HRESULT Begin() override { return S_OK; }
  HRESULT Draw(IDirect3DTexture8 *, const RECT *SrcRect, const D3DXVECTOR2 *Scaling,
               const D3DXVECTOR2 *Center, float Rotation, const D3DXVECTOR2 *Translation,
               D3DCOLOR Color) override {
    DrawCall C;
    if (SrcRect) C.Src = *SrcRect;
    if (Scaling) C.Scaled = true, C.ScaleX = Scaling->x, C.ScaleY = Scaling->y;
    if (Center) C.CenterX = Center->x, C.CenterY = Center->y;
    C.Rotation = Rotation;
    if (Translation) C.X = Translation->x, C.Y = Translation->y;
    C.Color = Color;
    Calls.push_back(C);
    return S_OK;
  }
  HRESULT End() override { return S_OK; }
  HRESULT OnLostDevice() override { return S_OK; }
  HRESULT OnResetDevice() override { return S_OK; }
  std::vector<DrawCall> Calls;
};

// The line engine on the null back end: an engine with a device, the
// recording pages as MenuText, and sound slots 1..6 loaded (menu sound
// numbers 1..5) on the null mixer.
class KitFixture : public fronttest::EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    StartEngine(800, 600, true);
    E->FrameTime = 0.01f;
    platform::SetAudioBackend(&Audio);
    testsupport::StartSound(Sound);
    for (int i = 1; i <= 6; ++i) {
      // One second of a tone: it plays on until the test stops it.
      TMemoryStream S = soundtest::StreamOf(soundtest::MakeWave(std::vector<int16_t>(22050, 8000), 1, 22050));
      ASSERT_EQ(Sound->LoadSound(S, int32_t(S.Data.size()), 0, false), S_OK);
    }
    SoundOn = true;
    MenuText = &Pages;
    Mouse = TMouseState{};
    HoveredLine = 0, MenuPage = 0, PreviousMenuPage = 0, ClickedLineFont = 0;
    TransitionKind = 0;
    ShadowsEnabled = true;
    for (int s = 1; s <= 3; ++s)
      TextShadows[s].Enabled = false;
    // Every glyph 10 wide, 20 high, spacing 2.
    for (auto &V : FontVariants) {
      for (int g = 0; g <= 60; ++g)
        V.GlyphX[g] = uint16_t(g * 10);
      V.GlyphHeight = 20;
      V.Spacing = 2;
    }
  }
  void TearDown() override {
    MenuText = nullptr;
    MusicEngine = nullptr;
    Sound.reset();
    platform::SetAudioBackend(nullptr);
    if (E && E->SpriteEngine && Saved) E->SpriteEngine->Sprite = Saved;
    Saved = nullptr;
    TransitionKind = 0;
    Effects = nullptr;
    EngineFixture::TearDown();
  }
  // The menu sound slots playing now; stops them all for the next look.
  std::vector<int> Heard() {
    std::vector<int> Slots;
    for (int i = 1; i <= Sound->SoundCount; ++i)
      if (Sound->IsSoundPlaying(i)) Slots.push_back(i);
    Sound->StopSound(0);
    return Slots;
  }
  // Draws go to Recorder from now on.
  void RecordDraws() {
    ASSERT_NE(E->SpriteEngine, nullptr);
    Saved = E->SpriteEngine->Sprite;
    E->SpriteEngine->Sprite = &Recorder;
  }
  // An active line of kind 1 at (X, Y), Width x Height, with the page
  // builder's sounds (hover 1, click 2).
  static TLine &ActiveLine(int i, int32_t X, int32_t Y, int32_t Width = 100, int32_t Height = 20) {
    TLine &L = MenuLines[i];
    L.Text = "LINE";
    L.Length = 4;
    L.X = X, L.Y = Y, L.Width = Width, L.Height = Height;
    L.Kind = 1, L.Style = 1, L.Color = -1;
    L.HoverSound = 1, L.ClickSound = 2, L.LeaveSound = 0;
    L.Level = float(LineStyles[1].MinLevel);
    return L;
  }
  void MoveTo(int32_t X, int32_t Y) { Mouse.X = X, Mouse.Y = Y; }

  platform::NullAudio Audio{22050};
  std::unique_ptr<TQVMusicEngine> Sound;
  RecordingPages Pages;
  RecordingSprite Recorder;
  ID3DXSprite *Saved = nullptr;
};

} // namespace kittest
