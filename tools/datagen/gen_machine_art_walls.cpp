// The wall pictures behind the machines: GRAPHICS\<machine>.K7G for each
// demo machine, GRAPHICS\000WAL.K7G for a machine without its own and
// GRAPHICS\NEUTRAL.K7G for machines that ask for the neutral wall. A disc
// machine shows its picture on the wall mesh (the picture's lower part,
// from 0.56 of its height, is the panelling under the cabinet), a lever
// machine behind its room.
#include <cmath>
#include <string>
#include "art_canvas.h"
#include "art_symbols.h"
#include "datagen.h"
#include "machine_art.h"

namespace {

using art::Canvas;
using art::Hex;
using art::RGBA;

const int Width = 1024, Height = 768;

Canvas PubWall(RGBA Paper, RGBA Figure, RGBA WoodLight, RGBA WoodDark, bool Stars) {
  Canvas C(Width, Height);
  Canvas Tile = artsym::Damask(128, 128, Paper, Figure);
  const float Rail = float(Height) * 0.56f;
  for (float Y = 0; Y < Rail; Y += 128)
    for (float X = 0; X < float(Width); X += 128) C.DrawInto(Tile, X, Y, X + 128, Y + 128);
  if (Stars)
    for (int k = 0; k < 60; ++k) {
      float X = float((k * 173) % Width), Y = float((k * 97) % int(Rail));
      C.Star(X, Y, 5, 0.45f, 0, Hex(0xFFE9A0, 0.6f));
    }
  // A lamp's light from above and a darker floor-side.
  C.Map([&](int X, int Y, const RGBA &P) {
    float Dx = (float(X) - float(Width) / 2) / float(Width), Dy = float(Y) / float(Height);
    float L = 1.15f - 0.9f * (Dx * Dx) - 0.25f * Dy;
    RGBA Q = art::Scale(P, L);
    Q.A = 1;
    return Q;
  });
  Canvas Wood = artsym::Wood(Width, Height - int(Rail), WoodLight, WoodDark);
  for (int k = 0; k <= 8; ++k) Wood.Rect(float(k) * 128 - 2, 0, float(k) * 128 + 2, float(Wood.H), art::Scale(WoodDark, 0.6f));
  C.DrawInto(Wood, 0, Rail, float(Width), float(Height));
  C.Rect(0, Rail - 10, float(Width), Rail + 6, art::Scale(WoodLight, 1.15f));
  C.Rect(0, Rail + 6, float(Width), Rail + 10, art::Scale(WoodDark, 0.5f));
  C.VGradient(0, Rail + 10, float(Width), Rail + 60, Hex(0x000000, 0.35f), Hex(0x000000, 0));
  return C;
}

Canvas Neutral() {
  Canvas C(Width, Height);
  C.Map([](int X, int Y, const RGBA &) {
    float Dx = (float(X) - Width / 2.0f) / Width, Dy = (float(Y) - Height * 0.4f) / Height;
    float L = 0.62f - 0.5f * (Dx * Dx + Dy * Dy);
    RGBA Q{L, L * 0.97f, L * 0.92f, 1};
    return Q;
  });
  return C;
}

void Generate(datagen::DataWriter &W) {
  for (const demo::TDemoMachine &M : demo::Machines()) {
    Canvas C;
    if (M.Name == "FUNKELFUCHS")
      C = PubWall(Hex(0x1E4A2A), Hex(0x2E6A3A), Hex(0x8A5A2A), Hex(0x3A200A), false);
    else if (M.Name == "RAUSCHGOLD")
      C = PubWall(Hex(0x1A3A2A), Hex(0x2A4E3A), Hex(0x7A5A2A), Hex(0x32200A), false);
    else if (M.Name == "HONIGWALZE")
      C = PubWall(Hex(0x4A2A14), Hex(0x5E3A1E), Hex(0x7A4A22), Hex(0x32180A), true);
    else if (M.Name == "KLEEBLATT")
      C = PubWall(Hex(0x1A3A1A), Hex(0x2A4E2A), Hex(0x7A4A22), Hex(0x32180A), true);
    else if (M.Name == "ZUCKERRAD")
      C = PubWall(Hex(0x4A1A2A), Hex(0x5E2A3A), Hex(0x7A4A22), Hex(0x32180A), true);
    else if (M.Name == "ZINNKRUG")
      C = PubWall(Hex(0x4A3A22), Hex(0x5E4A2E), Hex(0x6A4A2A), Hex(0x2A1A0A), false);
    else if (M.Name == "SILBERTALER")
      C = PubWall(Hex(0x3A1A3A), Hex(0x4E2A4E), Hex(0x7A4A22), Hex(0x32180A), true);
    else if (machineart::IsLever(M))
      C = PubWall(Hex(0x5A1A14), Hex(0x7A2A1E), Hex(0x9A6A3A), Hex(0x4A2A12), false);
    else
      C = PubWall(Hex(0x1A2A5A), Hex(0x24386E), Hex(0x7A4A22), Hex(0x32180A), true);
    W.WriteScrambled("GRAPHICS\\" + machineart::FolderOf(M) + ".K7G", C.Png(false));
  }
  W.WriteScrambled("GRAPHICS\\000WAL.K7G", PubWall(Hex(0xB8A478), Hex(0xC8B488), Hex(0x8A5A2A), Hex(0x3A200A), false).Png(false));
  W.WriteScrambled("GRAPHICS\\NEUTRAL.K7G", Neutral().Png(false));
}

datagen::Registration Reg("wall pictures", 62, Generate);

} // namespace
