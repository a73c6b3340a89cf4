// What the machine meshes and the machine textures agree on: the regions
// of the body atlas (GLAS) that the body meshes map directly (drawn without
// a texture cell), the sizes of the cabinets and carriers, and the names of
// the machine folders.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "demo_machines.h"

namespace machineart {

// A rectangle of an atlas in texture coordinates (0..1, v downwards).
struct Region {
  float U0, V0, U1, V1;
};

// The body atlas GLAS.K7P (both families). Its top right corner holds the
// coin-insert cells (19/1024 wide, from u 925/1024 on); the disc machine's
// risk-info strips fill u 265/512 .. 437/512 over the full height.
constexpr Region Front{0.0f, 0.0f, 0.5f, 0.78125f};    // the cabinet front
constexpr Region Wood{0.0f, 0.79f, 0.25f, 1.0f};       // sides, top, bottom
constexpr Region Chrome{0.25f, 0.79f, 0.375f, 0.895f}; // metal, light to dark downwards
constexpr Region Dark{0.25f, 0.905f, 0.375f, 1.0f};    // window recesses, slots
constexpr Region Red{0.385f, 0.79f, 0.5f, 0.895f};     // lever knob
constexpr Region Black{0.385f, 0.905f, 0.5f, 1.0f};    // plastic
constexpr Region Glass{0.86f, 0.25f, 1.0f, 1.0f};      // the glass, with alpha
constexpr Region SlotPlate{0.86f, 0.03f, 0.93f, 0.24f};
constexpr Region CashoutFace{0.935f, 0.03f, 1.0f, 0.095f};

// The room atlas ROOM.K7G of the lever machines.
constexpr Region Wallpaper{0.0f, 0.0f, 0.5f, 0.5f};
constexpr Region Panelling{0.5f, 0.0f, 1.0f, 0.5f};
constexpr Region Floor{0.0f, 0.5f, 0.5f, 1.0f};
constexpr Region Ceiling{0.5f, 0.5f, 1.0f, 1.0f};

// Cabinets: x -HalfWidth..HalfWidth, y Bottom..Top, front at z FrontZ, back
// at BackZ.
struct Cabinet {
  float HalfWidth, Bottom, Top, FrontZ, BackZ;
};
constexpr Cabinet LeverCabinet{75, -115, 115, -20, 30};
constexpr Cabinet DiscCabinet{80, -125, 125, -20, 26};

// Lever reels: radius and the reel window's height around the win line.
constexpr float ReelRadius = 44;
constexpr float ReelWindowHalfHeight = 24;
// Discs: radius; each window spans x +-DiscWindowHalfWidth around the
// disc's centre and y from DiscWindowLow to DiscWindowHigh times the
// radius above it. Upper symbols stand on the ring UpperRing, lower ones on
// LowerRing (fractions of the radius); the middle disc's symbols on both.
constexpr float DiscRadius = 36;
constexpr float DiscWindowHalfWidth = 12;
constexpr float DiscWindowLow = 0.42f, DiscWindowHigh = 1.02f;
constexpr float UpperRing0 = 0.74f, UpperRing1 = 0.98f, LowerRing0 = 0.46f, LowerRing1 = 0.72f;
// Drums of the disc machine: radius and width; the big tens drum is 2
// larger and stands 2 further back, so that its face meets the others.
constexpr float DrumRadius = 10, DrumWidth = 9;
constexpr float DrumWindowHalfHeight = 4.2f;

// Disc machines with reels instead of discs (line 4 of the definition):
// how many windows they show and whether the reels turn about an upright
// axis (the tilted codes), and the windows shown of the five.
inline bool DiscHasReels(const demo::TDemoMachine &M) {
  char C = M.ReelDisplay[0];
  return C == '1' || C == '2' || C == '3' || C == '5';
}
inline int DiscReelWindows(const demo::TDemoMachine &M) {
  char C = M.ReelDisplay[0];
  return C == '2' || C == '5' ? 5 : C == '3' || C == '4' ? 1 : 3;
}
inline bool DiscReelsTilted(const demo::TDemoMachine &M) {
  char C = M.ReelDisplay[0];
  return C == '2' || C == '3' || C == '5';
}
inline std::vector<int> DiscWindowsShown(const demo::TDemoMachine &M) {
  int W = DiscReelWindows(M);
  return W == 5 ? std::vector<int>{0, 1, 2, 3, 4} : W == 3 ? std::vector<int>{0, 2, 3} : std::vector<int>{0};
}
// The discs shown of a disc machine with discs: the middle one alone
// with one window, else all three.
inline std::vector<int> DiscsShown(const demo::TDemoMachine &M) {
  return DiscReelWindows(M) == 1 ? std::vector<int>{1} : std::vector<int>{0, 1, 2};
}
// The reel of a window: windows 0, 1 show reel 0, window 2 reel 1 and
// windows 3, 4 reel 2.
inline int DiscWindowReel(int W) { return W < 2 ? 0 : W == 2 ? 1 : 2; }
// The reels of a disc machine: radius and width of the drum; a window
// shows DiscReelWindowHalfWidth to each side of its centre across the
// drum's turn (x when tilted, y when upright) and the drum's width the
// other way.
constexpr float DiscReelRadius = 30, DiscReelWindowHalfWidth = 14;
inline float DiscReelWidth(const demo::TDemoMachine &M) { return DiscReelsTilted(M) ? 14.0f : 22.0f; }
// A window of a disc machine's reels: x0, y0, x1, y1 on the front.
struct WindowBox {
  float X0, Y0, X1, Y1;
};
inline WindowBox DiscReelWindow(const demo::TDemoMachine &M, int W) {
  float X = float(M.Reels[W].X), Y = float(M.Reels[W].Y);
  float Across = DiscReelWindowHalfWidth, Along = DiscReelWidth(M) / 2;
  if (!DiscReelsTilted(M)) std::swap(Across, Along);
  return {X - Across, Y - Along, X + Across, Y + Along};
}
// The disc machine's displays: electronic digits or drums, and the single
// drum of 100 special-game positions.
inline bool DigitalCounters(const demo::TDemoMachine &M) { return M.CountersAndRules[0] == '1'; }
inline bool SingleCounterDrum(const demo::TDemoMachine &M) { return M.SpecialAndCounterRule[0] == '2'; }
// The drums of a disc machine: one mesh serves the credit drums and the
// special-game drums. The single special-game drum turns its 100 numbers
// on that mesh, so a machine with it has a drum of its own, large enough
// for a number to read through its window; its credit drums show their
// digits in the middle of their long faces. The mesh maps v from V0 to V1
// across the drum's width, which places the drums' strips in the lamp
// atlas (each cell's v range times that span) clear of the risk key's
// cell, and keeps as many texels across a drum as along it, so that the
// mip levels do not blur the numbers.
struct DrumShape {
  float Radius, Width, WindowHalfHeight, V0, V1, DigitHeight;
};
inline DrumShape DrumsOf(const demo::TDemoMachine &M) {
  if (SingleCounterDrum(M)) return {84, 10, 6.5f, -0.21f, -0.03f, 11};
  return {DrumRadius, DrumWidth, DrumWindowHalfHeight, 0, 1, 5.2f};
}
// The single drum: the arc of one of its 100 numbers, and its window (one
// number wide, a little less high than the drum).
inline float SingleDrumPitch(const DrumShape &D) { return 2 * 3.14159265f * D.Radius / 100; }
inline float SingleDrumWindowHalfWidth(const DrumShape &D) { return SingleDrumPitch(D) / 2 + 0.3f; }
inline float SingleDrumWindowHalfHeight(const DrumShape &D) { return D.Width / 2 - 0.5f; }

// The folder name of a machine: its definition file without the extension.
inline std::string FolderOf(const demo::TDemoMachine &M) { return M.File.substr(0, M.File.size() - 4); }
inline bool IsLever(const demo::TDemoMachine &M) { return M.CountersAndRules.size() > 1 && M.CountersAndRules[1] >= '3'; }
// Reel widths of the lever machines: the reels stand 4 units apart.
inline float ReelWidth(const demo::TDemoMachine &M) {
  float Pitch = float(M.Reels[1].X - M.Reels[0].X);
  return Pitch - 4;
}
inline int LeverReelCount(const demo::TDemoMachine &M) {
  int N = 0;
  for (const auto &R : M.Reels)
    if (R.X != 0 || R.Y != 0 || R.Z != 0) ++N;
  return N;
}
// The lever machine's reel window: half its width, and the width of the
// painted frame around it (narrower on the coin-window machines, whose
// coin window stands right of it).
inline double LeverWindowHalfWidth(const demo::TDemoMachine &M) {
  return M.Reels[LeverReelCount(M) - 1].X + ReelWidth(M) / 2 + 2;
}
inline double LeverWindowFrame(const demo::TDemoMachine &M) { return M.JackpotMax > 0 ? 5 : 4; }
inline double LeverCoinWindowX(const demo::TDemoMachine &M) {
  return LeverWindowHalfWidth(M) + LeverWindowFrame(M) + 6.5;
}

// What is printed on a cabinet front and what stands on it, in the
// cabinet's units (x right, y up): the painted panels, the printed labels
// (texts, and the symbols of a painted win plan) and the parts the meshes
// put in front of the picture (windows and their frames, keys, lamps,
// displays, the coin slot).
struct Box {
  double X0, Y0, X1, Y1;
  std::string What;
};
struct FrontLayout {
  Box Front;                       // the printable front inside its chrome frame
  std::vector<Box> Panels, Labels, Parts;
};
// The layout of a demo machine's front, as its front picture is drawn.
FrontLayout LayoutOf(const demo::TDemoMachine &M);
// What is wrong with a layout: a label that leaves the panel it stands on
// (or the front), or overlaps another label or a part. Empty when nothing.
std::vector<std::string> LayoutFaults(const FrontLayout &L);

} // namespace machineart
