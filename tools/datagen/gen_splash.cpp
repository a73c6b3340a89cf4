// The start-up and exit pictures: GRAPHICS\SPLASH.K7G (title, three reel
// windows and the progress bar the loading uncovers), GRAPHICS\SPLASHB.K7G
// (the empty bar that covers it), the exit pictures SPLASH1..3 in English
// (-0) and German (-1), and SPLASH.TXT (their count and seconds).
//
// The pictures are 1024 x 1024 and stretched over the screen, so they are
// drawn in design units of the 800 x 600 screen: every pixel is evaluated
// at its design position, and text is rasterised with the stretch the
// screen takes away again.
#include "art_canvas.h"
#include "datagen.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using TRgb = art::RGBA;
using art::Mix;

TRgb Rgb(int R, int G, int B, float A = 1) { return art::Hex(uint32_t(R << 16 | G << 8 | B), A); }
float Clamp01(float V) { return std::min(1.f, std::max(0.f, V)); }

// A picture of 1024 x 1024 pixels drawn in the design units of the screen.
art::Canvas DesignCanvas() {
  art::Canvas C(1024, 1024, Rgb(0, 0, 0));
  C.Units(1024.f / 800.f, 1024.f / 600.f);
  return C;
}

// Text with its cap line at Y and its centre at X (Align 0.5), its left
// edge (0) or its right edge (1), Size the cap height, its colour running
// from Top at the cap line to Bottom at the baseline. A dark shadow and,
// with Outline (design units), a dark rim are drawn under it. A text wider
// than MaxWidth (when given) is set smaller until it fits.
void Text(art::Canvas &C, const art::Font &F, const std::string &S, float X, float Y, float Size, float Align,
          TRgb Top, TRgb Bottom, float Outline = 0, float MaxWidth = 0) {
  const float Width = F.CapWidth(S, Size);
  if (MaxWidth > 0 && Width > MaxWidth) {
    Y += Size * (1 - MaxWidth / Width) / 2;
    Size *= MaxWidth / Width;
  }
  const TRgb Dark = Rgb(8, 5, 20);
  const int Drop = std::max(1, int(std::lround(Size * 0.07f * C.UnitX())));
  const int Rim = Outline > 0 ? std::max(1, int(std::lround(Outline * C.UnitX()))) : 0;
  const art::Mask M = F.CapText(C, S, X, Y, Size, Align, Rim + 1);
  art::Mask Shadow = M;
  Shadow.X0 += Drop, Shadow.Y0 += Drop;
  C.Paint(Shadow, Dark, 0.75f);
  if (Rim > 0) C.Paint(art::Widen(M, Rim), Dark);
  C.Paint(M, [&](float Yd) { return Mix(Top, Bottom, Clamp01((Yd - Y) / Size)); });
}

const TRgb Gold = Rgb(255, 226, 110), DeepGold = Rgb(214, 132, 20);
const TRgb Cream = Rgb(250, 244, 225), Ink = Rgb(20, 16, 40);

// The arcade-night background: a vertical gradient with a soft glow in
// the upper middle and a row of lamp dots along top and bottom.
void Background(art::Canvas &C, TRgb Top, TRgb Bottom, TRgb Glow) {
  C.Each(0, 0, 800, 600, [&](TRgb &P, float dx, float dy) {
    P = Mix(Top, Bottom, dy / 600.f);
    const float Gx = (dx - 400) / 420, Gy = (dy - 200) / 260;
    P = Mix(P, Glow, 0.45 * std::exp(-(Gx * Gx + Gy * Gy) * 2.2));
    // Faint diagonal rays.
    const float Ray = 0.5 + 0.5 * std::sin((dx - 400) * 0.035 + (dy - 200) * 0.012);
    P = Mix(P, Glow, 0.05 * Ray);
  });
  for (int i = 0; i < 21; ++i) {
    const float X = 20 + i * 38;
    const TRgb Lamp = i % 2 ? Rgb(255, 210, 90) : Rgb(255, 90, 70);
    C.Circle(X, 14, 5.5, Rgb(40, 20, 10));
    C.Circle(X, 14, 4, Lamp);
    C.Circle(X, 586, 5.5, Rgb(40, 20, 10));
    C.Circle(X, 586, 4, Lamp);
  }
}

// One reel window with a symbol: 0 cherries, 1 seven, 2 bell, 3 bar.
void ReelWindow(art::Canvas &C, const art::Font &Bold, float X0, float Y0, float W, float H, int Symbol) {
  C.RoundRectV(X0 - 6, Y0 - 6, X0 + W + 6, Y0 + H + 6, 14, Rgb(250, 210, 90), Rgb(150, 80, 10));
  C.RoundRectV(X0, Y0, X0 + W, Y0 + H, 9, Rgb(255, 255, 250), Rgb(215, 210, 200));
  const float Cx = X0 + W / 2, Cy = Y0 + H / 2;
  switch (Symbol) {
  case 0:
    C.RoundRectV(Cx - 2, Cy - 44, Cx + 3, Cy - 6, 2, Rgb(40, 140, 40), Rgb(30, 100, 30));
    C.RoundRectV(Cx - 22, Cy - 40, Cx + 3, Cy - 35, 2, Rgb(40, 140, 40), Rgb(30, 100, 30));
    C.Circle(Cx - 17, Cy + 14, 19, Rgb(120, 0, 10));
    C.Circle(Cx - 17, Cy + 14, 17, Rgb(220, 20, 40));
    C.Circle(Cx + 17, Cy + 10, 19, Rgb(120, 0, 10));
    C.Circle(Cx + 17, Cy + 10, 17, Rgb(235, 30, 50));
    C.Circle(Cx - 23, Cy + 7, 5, Rgb(255, 200, 200, 0.8f));
    C.Circle(Cx + 11, Cy + 3, 5, Rgb(255, 200, 200, 0.8f));
    break;
  case 1:
    Text(C, Bold, "7", Cx, Cy - 38, 76, 0.5f, Rgb(255, 70, 60), Rgb(160, 0, 10), 2.5);
    break;
  case 2:
    C.Circle(Cx, Cy - 8, 30, Rgb(150, 90, 0));
    C.Circle(Cx, Cy - 8, 28, Rgb(255, 200, 40));
    C.RoundRectV(Cx - 36, Cy + 10, Cx + 36, Cy + 26, 6, Rgb(255, 210, 60), Rgb(190, 120, 0));
    C.Circle(Cx, Cy + 30, 8, Rgb(150, 90, 0));
    C.Circle(Cx - 9, Cy - 20, 7, Rgb(255, 245, 190, 0.8f));
    break;
  default:
    C.RoundRectV(Cx - 44, Cy - 22, Cx + 44, Cy + 22, 6, Rgb(30, 30, 30), Rgb(0, 0, 0));
    Text(C, Bold, "BAR", Cx, Cy - 12, 24, 0.5f, Rgb(255, 255, 255), Rgb(200, 200, 200));
    break;
  }
}

void Title(art::Canvas &C, const art::Font &Bold, float Y, float Size) {
  Text(C, Bold, "ZUFALLSKISTE 2", 400, Y, Size, 0.5f, Gold, DeepGold, Size * 0.07);
}

// The start-up picture. The bar lies where the loading's cover moves: design
// x 362..757, y 497..533.
std::vector<uint8_t> StartupPicture(const art::Font &Bold, const art::Font &Plain) {
  art::Canvas C = DesignCanvas();
  Background(C, Rgb(18, 16, 58), Rgb(6, 4, 18), Rgb(120, 60, 160));
  Title(C, Bold, 66, 54);
  Text(C, Plain, "GERMAN SLOT MACHINES IN 3D", 400, 158, 20, 0.5f, Cream, Rgb(200, 190, 170));
  const int Symbols[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i)
    ReelWindow(C, Bold, 190 + i * 150, 225, 120, 170, Symbols[i]);
  // The bar: a frame, and under the cover a glowing fill from green to gold.
  C.RoundRectV(354, 489, 765, 541, 10, Rgb(250, 210, 90), Rgb(140, 70, 10));
  C.RoundRectV(360, 495, 759, 535, 6, Rgb(10, 8, 20), Rgb(10, 8, 20));
  C.Each(362, 497, 757, 533, [&](TRgb &P, float dx, float dy) {
    const float T = (dx - 362) / 395.0, V = (dy - 497) / 36.0;
    TRgb Fill = Mix(Rgb(40, 220, 90), Rgb(255, 210, 40), T);
    Fill = Mix(Fill, Rgb(255, 255, 255), 0.45 * std::exp(-std::pow((V - 0.3) * 4, 2)));
    Fill = Mix(Fill, Rgb(0, 0, 0), 0.35 * V * V);
    P = Fill;
  });
  Text(C, Bold, "LOADING", 340, 506, 18, 1, Cream, Rgb(210, 200, 180));
  Text(C, Plain, "LEVER MACHINES  -  DISC MACHINES  -  COMPETITION", 400, 452, 13, 0.5f, Rgb(200, 190, 230),
       Rgb(170, 160, 200));
  return C.Png(true);
}

// The empty bar laid over the fill; it is stretched to the part not yet
// loaded, so it changes only from top to bottom.
std::vector<uint8_t> CoverPicture() {
  art::Canvas C(256, 64, Rgb(0, 0, 0));
  C.Each(0, 0, 256, 64, [&](TRgb &P, float, float dy) {
    const float V = dy / 64.0;
    P = Mix(Rgb(34, 30, 60), Rgb(14, 12, 30), V);
    P = Mix(P, Rgb(0, 0, 0), 0.6 * std::exp(-V * 14)); // the groove's upper shadow
    P = Mix(P, Rgb(70, 64, 110), 0.5 * std::exp(-(1 - V) * 16));
  });
  return C.Png(true);
}

struct TExitText {
  std::string Head, Lines[3];
};

// Exit picture N (1..3) in language L (0 English, 1 German). They are shown
// from 3 down to 1; the last one stays until the program is closed, so it
// names every way to close it, in a window and in full screen.
std::vector<uint8_t> ExitPicture(const art::Font &Bold, const art::Font &Plain, int N, int L) {
  static const TExitText Texts[3][2] = {
      {{"SEE YOU SOON!", {"TO QUIT, CLOSE THE WINDOW", "OR PRESS ALT+F4", ""}},
       {"BIS BALD!",
        {"ZUM BEENDEN DAS FENSTER SCHLIESSEN",
         "ODER ALT+F4 DR\xDC"
         "CKEN",
         ""}}},
      {{"MADE WITH",
        {"SDL2  -  OPENGL  -  OGG VORBIS", "DEJAVU FONTS  -  STB", "MACHINES, ART AND MUSIC OF OUR OWN"}},
       {"GEMACHT MIT",
        {"SDL2  -  OPENGL  -  OGG VORBIS", "DEJAVU-SCHRIFTEN  -  STB",
         "AUTOMATEN, BILDER, MUSIK: EIGENBAU"}}},
      {{"THANK YOU FOR PLAYING", {"YOUR CREDIT AND YOUR SETTINGS", "ARE KEPT FOR THE NEXT GAME", ""}},
       {"DANKE F\xDCRS SPIELEN",
        {"IHR GUTHABEN UND IHRE EINSTELLUNGEN",
         "BLEIBEN F\xDCR DAS N\xC4"
         "CHSTE SPIEL",
         ""}}},
  };
  const TExitText &T = Texts[N - 1][L];
  const TRgb Tops[3] = {Rgb(60, 14, 30), Rgb(10, 40, 60), Rgb(18, 16, 58)};
  const TRgb Glows[3] = {Rgb(200, 60, 80), Rgb(40, 160, 170), Rgb(120, 60, 160)};
  art::Canvas C = DesignCanvas();
  Background(C, Tops[N - 1], Rgb(6, 4, 18), Glows[N - 1]);
  Title(C, Bold, 74, 50);
  C.RoundRectV(90, 215, 710, 480, 24, Rgb(255, 255, 255, 0.08f), Rgb(255, 255, 255, 0.08f));
  Text(C, Bold, T.Head, 400, 248, 32, 0.5f, Cream, Rgb(230, 215, 180), 1.5);
  for (int i = 0; i < 3; ++i)
    if (!T.Lines[i].empty())
      Text(C, Plain, T.Lines[i], 400, 325 + i * 44, 19, 0.5f, Gold, Rgb(235, 190, 90), 0, 580);
  return C.Png(true);
}

void Generate(datagen::DataWriter &W) {
  const art::Font &Bold = art::Bold();
  const art::Font Plain("DejaVuSans.ttf");
  W.WriteScrambled("GRAPHICS\\SPLASH.K7G", StartupPicture(Bold, Plain));
  W.WriteScrambled("GRAPHICS\\SPLASHB.K7G", CoverPicture());
  for (int N = 1; N <= 3; ++N)
    for (int L = 0; L <= 1; ++L)
      W.WriteScrambled("GRAPHICS\\SPLASH" + std::to_string(N) + "-" + std::to_string(L) + ".K7G",
                       ExitPicture(Bold, Plain, N, L));
  // Three exit pictures of 4 s each, the last one 6 s.
  W.WriteTextList("SPLASH.TXT", {"3", "4", "6"});
}

datagen::Registration Reg("splash", 41, Generate);

} // namespace
