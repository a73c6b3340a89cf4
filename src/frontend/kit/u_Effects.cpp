/*
 * Loads background pictures and moves the screen from one to the next over time. StartTransition
 * loads the next picture (a fade needs none) and either swaps at once or zeroes
 * TransitionProgress; Render then dispatches on the kind, and the drawing routine asks Step how
 * far the change has come. At the end the wipe, rotation and cross-fade call FinishTransition,
 * while the fade only clears the kind. The state lies in globals, so an accepted new start
 * replaces a running transition.
 */
#include "frontend/kit/u_Effects.h"
#include <cmath>
#include <cstdio>
#include "engine/qv_engine.h"
#include "engine/u_Encrypt.h"
#include "engine/u_error.h"
#include "engine/u_helperfunctions.h"
#include "engine/u_surface.h"
#include "platform/win/files.h"
#include "shell/variables/u_Variables.h"

TEffects *Effects = nullptr;

uint8_t TransitionKind = 0;
uint32_t TransitionStart = 0;
uint32_t TransitionDuration = 0;
uint32_t TransitionProgress = 0;

TQVTexture BackgroundTexture, NextBackgroundTexture;
std::string BackgroundName;

namespace {

D3DCOLOR White(uint32_t Alpha) { return D3DCOLOR_ARGB(ClampByte(Alpha), 255, 255, 255); }

// The whole picture stretched over the back buffer.
void DrawFull(const TQVTexture &T, uint32_t Alpha) { DrawFullScreen(T, White(Alpha)); }

// Loads GRAPHICS\<Name> into the next picture; a picture that cannot be
// read leaves it empty.
void LoadNext(const std::string &Name) {
  LoadPicture(Name, NextBackgroundTexture, "Background: ");
  // Recorded even after a failed load, so asking for the same name again does nothing unless
  // forced.
  BackgroundName = Name;
}

} // namespace

bool LoadPicture(const std::string &Name, TQVTexture &Texture, const char *Context) {
  const std::string File = "GRAPHICS\\" + Name;
  if (!platform::FileExists(File)) {
    ReleaseTexture(Texture);
    return false;
  }
  try {
    LoadTextureFromFile(File, 0, 1, Texture, 1, ScrambleBaseSeed, true);
  } catch (const EProgramError &Ex) {
    std::fprintf(stderr, "%s%s\n", Context, Ex.what());
    ReleaseTexture(Texture);
    return false;
  }
  // A picture that does not decode throws nothing and leaves a null texture, so the pointer
  // decides the result.
  return Texture.Texture != nullptr;
}

std::string PictureOr(const std::string &Name, const std::string &Fallback) {
  return platform::FileExists("GRAPHICS\\" + Name) ? Name : Fallback;
}

void TEffects::StartTransition(const std::string &Name, uint8_t Kind, uint16_t Duration, uint8_t Sound,
                               bool Force) {
  // Stored before the early returns, so even an ignored request changes the sound number.
  TransitionSound = Sound;
  if (Kind == 4) {
    TransitionKind = 4, TransitionDuration = Duration, TransitionProgress = 0;
    return;
  }
  if (!Force && UpperAscii(Name) == UpperAscii(BackgroundName)) return;
  if (!Name.empty() && platform::FileExists("GRAPHICS\\" + Name)) {
    LoadNext(Name);
  } else {
    // Force does not count here: with the fallback already loaded last, another missing picture
    // changes nothing.
    if (UpperAscii(BackgroundName) == FallbackPicture) return;
    LoadNext(FallbackPicture);
  }
  if (Kind == 0 || Kind > 4) {
    // No transition, or one of a kind this program does not draw: the
    // next picture takes the screen at once.
    TransitionKind = 255;
    FinishTransition();
  } else {
    TransitionKind = Kind, TransitionDuration = Duration, TransitionProgress = 0;
  }
}

void TEffects::FinishTransition() {
  // An immediate change sets the kind to 255 beforehand, because 0 would stop here without
  // swapping.
  if (TransitionKind == 0) return;
  // The current picture keeps its own reference, so the next load (which
  // drops the next picture's reference) leaves it whole.
  if (BackgroundTexture.Texture != NextBackgroundTexture.Texture) {
    ReleaseTexture(BackgroundTexture);
    if (NextBackgroundTexture.Texture) NextBackgroundTexture.Texture->AddRef();
  }
  BackgroundTexture.Texture = NextBackgroundTexture.Texture;
  BackgroundTexture.Width = NextBackgroundTexture.Width;
  BackgroundTexture.Height = NextBackgroundTexture.Height;
  BackgroundTexture.Format = NextBackgroundTexture.Format;
  TransitionKind = 0;
}

// Scales the elapsed time to 0..End-1, so the speed does not depend on the frame rate. With End
// 255 and a duration of 1000 ms, 400 ms after the first frame gives V = 102. The clock starts at
// the first drawn frame, not at StartTransition, so loading time is not counted.
bool TEffects::Step(uint32_t End, uint32_t &V, bool &First) {
  if (TransitionProgress == 0) {
    TransitionProgress = End;
    TransitionStart = FrameTick;
    First = true;
    V = 0;
    return true;
  }
  First = false;
  // The unsigned 32-bit difference stays right when FrameTick wraps past zero.
  const double Elapsed = double(uint32_t(FrameTick - TransitionStart));
  // A zero duration ends at once.
  const double Value = TransitionDuration == 0 ? double(TransitionProgress)
                                               : std::nearbyint(double(TransitionProgress) /
                                                                double(TransitionDuration) * Elapsed);
  if (Value >= double(TransitionProgress)) return false;
  V = uint32_t(Value);
  return true;
}

void TEffects::Render(uint8_t A, bool B, bool C) {
  switch (TransitionKind) {
  case 1: RenderWipe(); break;
  case 2: RenderRotate(A, B, C); break;
  case 3: RenderCrossFade(); break;
  case 4: RenderFade(A); break;
  case 0: break;
  default: FinishTransition(); break; // a kind without a drawing ends at once
  }
}

void TEffects::RenderCrossFade() {
  uint32_t V;
  bool First;
  if (!Step(255, V, First)) {
    FinishTransition();
    return;
  }
  if (First) {
    DrawFull(BackgroundTexture, 255);
    return;
  }
  DrawFull(NextBackgroundTexture, 255);
  // The current picture fades over an opaque next one: at V = 102 its alpha is 153.
  DrawFull(BackgroundTexture, 255 - V);
}

void TEffects::RenderWipe() {
  uint32_t V;
  bool First;
  const uint32_t P = DisplaySetup.DesignHeight;
  // End must not be 0: TransitionProgress would stay 0 and each frame would count as the first.
  if (!Step(P == 0 ? 1 : P, V, First)) {
    FinishTransition();
    return;
  }
  if (First) return;
  const TQVTexture &T = NextBackgroundTexture;
  DrawFull(T, 255);
  TQVSpriteEngine *S = EngineSprites();
  if (!S || !T.Texture || T.Height <= 0) return;
  const double End = double(TransitionProgress);
  // The next picture is uncovered from the bottom up, with its row at the boundary stretched over
  // everything above. For a height of 480 and V = 120 of 480, R is 360: row 359 covers the top 360
  // design rows.
  int32_t R = T.Height - int32_t(std::nearbyint(double(T.Height) * double(V) / End));
  if (R < 1) R = 1; // the row above the picture's top is outside it
  if (R > T.Height) R = T.Height;
  RECT Row;
  Row.left = 0, Row.top = R - 1, Row.right = T.Width, Row.bottom = R;
  const float W = float(std::nearbyint(double(DisplaySetup.DesignWidth) * double(ScaleX)));
  const float H = float(std::nearbyint((End - double(V)) * double(ScaleY)));
  S->DrawPartScaled(0, 0, W, H, Row, T, false, White(255));
}

void TEffects::RenderRotate(uint8_t Corner, bool SwingAway, bool FollowAngle) {
  uint32_t V;
  bool First;
  if (!Step(900, V, First)) {
    FinishTransition();
    return;
  }
  if (First) {
    DrawFull(BackgroundTexture, 255);
    return;
  }
  // V counts tenths of a degree, so a quarter turn takes 900 steps and D runs from 0 to 89.
  const uint32_t D = V / 10;
  uint32_t Alpha;
  if (FollowAngle)
    Alpha = ClampByte(int64_t(std::nearbyint(double(V) * 255.0 / 900.0)));
  else
    Alpha = SwingAway ? 0 : 255;
  if (!Engine) return;
  const uint32_t W = Engine->Width, H = Engine->Height;
  uint16_t CX = 0, CY = 0;
  switch (Corner) {
  case 0: break;
  case 1: CY = uint16_t(H); break;
  case 2: CX = uint16_t(W); break;
  default: CX = uint16_t(W), CY = uint16_t(H); break;
  }
  const TQVTexture &Under = SwingAway ? NextBackgroundTexture : BackgroundTexture;
  const TQVTexture &Over = SwingAway ? BackgroundTexture : NextBackgroundTexture;
  DrawFull(Under, 255);
  TQVSpriteEngine *S = EngineSprites();
  if (!S || !Over.Texture) return;
  RECT Whole;
  Whole.left = 0, Whole.top = 0, Whole.right = Over.Width, Whole.bottom = Over.Height;
  // The old picture turns away from 0 degrees; the new one starts at 90 and turns down towards 0,
  // its resting place.
  const float Angle = SwingAway ? float(D) : float(90 - D);
  // Alpha grows with the angle, so the old picture takes its complement: at V = 300 Alpha is 85
  // and the old picture is drawn at 170. Without FollowAngle both cases come to 255.
  S->DrawPartRotatedEx(0, 0, float(W), float(H), Whole, Over, Angle, CX, CY, 1, false,
                       White(SwingAway ? 255 - Alpha : Alpha));
}

void TEffects::RenderFade(uint8_t Limit) {
  uint32_t V;
  bool First;
  if (!Step(255, V, First) || V > Limit) {
    // No FinishTransition here: a fade loads no next picture, so the current one must stay in
    // place. A Limit below 254 ends the fade early; with 127 it stops once V reaches 128.
    TransitionKind = 0;
    return;
  }
  DrawFull(BackgroundTexture, First ? 255 : 255 - V);
}
