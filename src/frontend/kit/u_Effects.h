// Full-screen background pictures and their timed transitions. One
// instance `Effects`. The frame drivers call Render each frame while
// TransitionKind is not 0; timing follows FrameTick.
#pragma once
#include <cstdint>
#include <string>
#include "engine/u_texture.h"

class TEffects {
public:
  // The sound number of the last StartTransition; the callers play music
  // slot TransitionSound + 1 when it is not 0.
  uint8_t TransitionSound = 0;

  // Loads GRAPHICS\<Name> (or the fallback DEFAULT.K7G) into
  // NextBackgroundTexture and starts a transition of the given kind: 0
  // swaps at once, 1 wipe, 2 rotate about a corner, 3 cross-fade, 4 fade
  // out the current picture (nothing is loaded). The same picture again
  // (any letter case) is ignored unless Force.
  void StartTransition(const std::string &Name, uint8_t Kind, uint16_t Duration, uint8_t Sound, bool Force);
  // Draws one frame of the running transition inside the caller's sprite
  // batch. Kind 2: A is the corner (0 top-left, 1 bottom-left, 2 top-right,
  // else bottom-right), B swings the old picture away (else the new one
  // in), C lets the opacity follow the angle. Kind 4: A is the level limit.
  void Render(uint8_t A, bool B, bool C);
  // Makes the next picture the current one.
  void FinishTransition();

private:
  // Takes the first frame (true) or computes this frame's value V of End;
  // ends the transition and returns false when V reaches End.
  bool Step(uint32_t End, uint32_t &V, bool &First);
  void RenderWipe();
  void RenderRotate(uint8_t Corner, bool SwingAway, bool FollowAngle);
  void RenderCrossFade();
  void RenderFade(uint8_t Limit);
};

extern TEffects *Effects;

// The picture shown where a picture of the graphics folder is missing.
constexpr const char *FallbackPicture = "DEFAULT.K7G";
// GRAPHICS\<Name> into Texture; false, with the texture left empty, when
// the file is missing or is no picture. A file that is there but cannot be
// read is reported on standard error, after Context.
bool LoadPicture(const std::string &Name, TQVTexture &Texture, const char *Context = "");
// Name when GRAPHICS\<Name> exists, else Fallback.
std::string PictureOr(const std::string &Name, const std::string &Fallback);

// 0 none, 1 wipe, 2 rotate, 3 cross-fade, 4 fade out; 255 only while a
// kind-0 change swaps.
extern uint8_t TransitionKind;
// FrameTick of the transition's first drawn frame.
extern uint32_t TransitionStart;
// Length in ms.
extern uint32_t TransitionDuration;
// End value of the running transition; 0 until its first drawn frame.
extern uint32_t TransitionProgress;

// The picture shown now and the picture being changed to; after a swap
// both hold a reference to the same texture until the next load.
extern TQVTexture BackgroundTexture, NextBackgroundTexture;
// File name (without folder) of the picture last loaded into
// NextBackgroundTexture.
extern std::string BackgroundName;
