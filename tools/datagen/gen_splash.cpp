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

struct TRgb {
  double R, G, B;
};
TRgb Mix(TRgb A, TRgb B, double T) {
  return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

// A picture in design units: pixel (x, y) of a W x H canvas stands for the
// design point ((x + 0.5) x 800 / W, (y + 0.5) x 600 / H).
class TCanvas {
public:
  TCanvas(int W, int H, double DesignW = 800, double DesignH = 600)
      : W(W), H(H), Sx(W / DesignW), Sy(H / DesignH), Px(size_t(W) * size_t(H)),
        Alpha(size_t(W) * size_t(H), 1.0) {}

  int W, H;
  double Sx, Sy; // pixels per design unit
  std::vector<TRgb> Px;
  std::vector<double> Alpha;

  template <class F> void Each(F Fn) { EachIn(0, 0, W / Sx, H / Sy, Fn); }
  // The pixels of the design rectangle X0..X1 x Y0..Y1 and a margin of two
  // pixels around it.
  template <class F> void EachIn(double X0, double Y0, double X1, double Y1, F Fn) {
    const int Left = std::max(0, int(X0 * Sx) - 2), Right = std::min(W, int(X1 * Sx) + 3);
    const int Top = std::max(0, int(Y0 * Sy) - 2), Bottom = std::min(H, int(Y1 * Sy) + 3);
    for (int y = Top; y < Bottom; ++y)
      for (int x = Left; x < Right; ++x)
        Fn(x, y, (x + 0.5) / Sx, (y + 0.5) / Sy, Px[size_t(y) * W + x]);
  }
  void Blend(int x, int y, TRgb C, double A) {
    if (x < 0 || y < 0 || x >= W || y >= H || A <= 0) return;
    TRgb &P = Px[size_t(y) * W + x];
    P = Mix(P, C, std::min(A, 1.0));
  }
  // A rounded rectangle in design units, with a soft edge one pixel wide.
  void RoundRect(double X0, double Y0, double X1, double Y1, double Radius, TRgb Top, TRgb Bottom,
                 double A = 1) {
    EachIn(X0, Y0, X1, Y1, [&](int x, int y, double dx, double dy, TRgb &) {
      const double Cx = std::clamp(dx, X0 + Radius, X1 - Radius),
                   Cy = std::clamp(dy, Y0 + Radius, Y1 - Radius);
      const double Ex = (dx - Cx) * Sx, Ey = (dy - Cy) * Sy;
      const double D = std::sqrt(Ex * Ex + Ey * Ey) - Radius * std::min(Sx, Sy);
      const double Cover = std::clamp(0.5 - D, 0.0, 1.0);
      if (Cover > 0) Blend(x, y, Mix(Top, Bottom, std::clamp((dy - Y0) / (Y1 - Y0), 0.0, 1.0)), Cover * A);
    });
  }
  void Circle(double Cx, double Cy, double R, TRgb C, double A = 1) {
    EachIn(Cx - R, Cy - R, Cx + R, Cy + R, [&](int x, int y, double dx, double dy, TRgb &) {
      const double Ex = (dx - Cx) * Sx, Ey = (dy - Cy) * Sy;
      const double D = std::sqrt(Ex * Ex + Ey * Ey) - R * std::min(Sx, Sy);
      const double Cover = std::clamp(0.5 - D, 0.0, 1.0);
      if (Cover > 0) Blend(x, y, C, Cover * A);
    });
  }
  // Paints a glyph coverage bitmap at pixel (Ox, Oy), its colour running
  // from Top at pixel row Y0 to Bottom at row Y1.
  void Glyph(const std::vector<uint8_t> &Bitmap, int BW, int BH, int Ox, int Oy, TRgb Top, TRgb Bottom,
             double Y0, double Y1, double A) {
    for (int y = 0; y < BH; ++y) {
      const TRgb C = Mix(Top, Bottom, std::clamp((Oy + y - Y0) / std::max(1.0, Y1 - Y0), 0.0, 1.0));
      for (int x = 0; x < BW; ++x) {
        const double V = Bitmap[size_t(y) * BW + x] / 255.0;
        if (V > 0) Blend(Ox + x, Oy + y, C, V * A);
      }
    }
  }
  // Text of Windows-1252 bytes (the codes used here are their own code
  // points) with its cap line at Y and its centre at X (Align 0), its left
  // edge (Align -1) or its right edge (Align 1). Size is the cap height in
  // design units. A dark shadow and, with Outline (design units), a dark
  // rim are drawn under it.
  void Text(const art::Font &F, const std::string &S, double X, double Y, double Size, int Align, TRgb Top, TRgb Bottom,
            double Outline = 0) {
    const double EmUnits = Size / 0.729; // DejaVu capitals are 0.729 em high
    const float ScaleX = F.ScaleForEm(float(EmUnits * Sx));
    const float ScaleY = F.ScaleForEm(float(EmUnits * Sy));
    double Width = 0;
    for (size_t i = 0; i < S.size(); ++i) {
      Width += F.Advance(uint8_t(S[i])) * ScaleX;
      if (i + 1 < S.size()) Width += F.Kern(uint8_t(S[i]), uint8_t(S[i + 1])) * ScaleX;
    }
    double PenX = X * Sx - (Align == 0 ? Width / 2 : Align > 0 ? Width : 0);
    const double CapLine = Y * Sy, Baseline = (Y + Size) * Sy;
    const TRgb Dark{0.03, 0.02, 0.08};
    const int Drop = std::max(1, int(std::lround(Size * 0.07 * Sx)));
    const int Rim = Outline > 0 ? std::max(1, int(std::lround(Outline * Sx))) : 0;
    for (int Pass = 0; Pass < 3; ++Pass) {
      double Pen = PenX;
      for (size_t i = 0; i < S.size(); ++i) {
        const int Code = uint8_t(S[i]);
        const art::Font::Glyph G = F.Bitmap(Code, ScaleX, ScaleY);
        const std::vector<uint8_t> &Bitmap = G.Coverage;
        const int BW = G.W, BH = G.H;
        if (BW > 0 && BH > 0) {
          const int Ox = int(std::lround(Pen)) + G.X0, Oy = int(std::lround(Baseline)) + G.Y0;
          if (Pass == 0) {
            Glyph(Bitmap, BW, BH, Ox + Drop, Oy + Drop, Dark, Dark, 0, 1, 0.75);
          } else if (Pass == 1 && Rim > 0) {
            for (int oy = -Rim; oy <= Rim; ++oy)
              for (int ox = -Rim; ox <= Rim; ++ox)
                if (ox * ox + oy * oy <= Rim * Rim)
                  Glyph(Bitmap, BW, BH, Ox + ox, Oy + oy, Dark, Dark, 0, 1, 1);
          } else if (Pass == 2) {
            Glyph(Bitmap, BW, BH, Ox, Oy, Top, Bottom, CapLine, Baseline, 1);
          }
        }
        Pen += F.Advance(Code) * ScaleX;
        if (i + 1 < S.size()) Pen += F.Kern(Code, uint8_t(S[i + 1])) * ScaleX;
      }
    }
  }

  std::vector<uint8_t> Png() const {
    std::vector<uint8_t> Rgba(size_t(W) * size_t(H) * 4);
    for (size_t i = 0; i < Px.size(); ++i) {
      const TRgb &P = Px[i];
      Rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(P.R, 0.0, 1.0) * 255));
      Rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(P.G, 0.0, 1.0) * 255));
      Rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(P.B, 0.0, 1.0) * 255));
      Rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(Alpha[i], 0.0, 1.0) * 255));
    }
    return art::EncodePng(W, H, 4, Rgba.data());
  }
};

TRgb Rgb(int R, int G, int B) { return {R / 255.0, G / 255.0, B / 255.0}; }

const TRgb Gold = Rgb(255, 226, 110), DeepGold = Rgb(214, 132, 20);
const TRgb Cream = Rgb(250, 244, 225), Ink = Rgb(20, 16, 40);

// The arcade-night background: a vertical gradient with a soft glow in
// the upper middle and a row of lamp dots along top and bottom.
void Background(TCanvas &C, TRgb Top, TRgb Bottom, TRgb Glow) {
  C.Each([&](int, int, double dx, double dy, TRgb &P) {
    P = Mix(Top, Bottom, dy / 600.0);
    const double Gx = (dx - 400) / 420, Gy = (dy - 200) / 260;
    P = Mix(P, Glow, 0.45 * std::exp(-(Gx * Gx + Gy * Gy) * 2.2));
    // Faint diagonal rays.
    const double Ray = 0.5 + 0.5 * std::sin((dx - 400) * 0.035 + (dy - 200) * 0.012);
    P = Mix(P, Glow, 0.05 * Ray);
  });
  for (int i = 0; i < 21; ++i) {
    const double X = 20 + i * 38;
    const TRgb Lamp = i % 2 ? Rgb(255, 210, 90) : Rgb(255, 90, 70);
    C.Circle(X, 14, 5.5, Rgb(40, 20, 10));
    C.Circle(X, 14, 4, Lamp);
    C.Circle(X, 586, 5.5, Rgb(40, 20, 10));
    C.Circle(X, 586, 4, Lamp);
  }
}

// One reel window with a symbol: 0 cherries, 1 seven, 2 bell, 3 bar.
void ReelWindow(TCanvas &C, const art::Font &Bold, double X0, double Y0, double W, double H, int Symbol) {
  C.RoundRect(X0 - 6, Y0 - 6, X0 + W + 6, Y0 + H + 6, 14, Rgb(250, 210, 90), Rgb(150, 80, 10));
  C.RoundRect(X0, Y0, X0 + W, Y0 + H, 9, Rgb(255, 255, 250), Rgb(215, 210, 200));
  const double Cx = X0 + W / 2, Cy = Y0 + H / 2;
  switch (Symbol) {
  case 0:
    C.RoundRect(Cx - 2, Cy - 44, Cx + 3, Cy - 6, 2, Rgb(40, 140, 40), Rgb(30, 100, 30));
    C.RoundRect(Cx - 22, Cy - 40, Cx + 3, Cy - 35, 2, Rgb(40, 140, 40), Rgb(30, 100, 30));
    C.Circle(Cx - 17, Cy + 14, 19, Rgb(120, 0, 10));
    C.Circle(Cx - 17, Cy + 14, 17, Rgb(220, 20, 40));
    C.Circle(Cx + 17, Cy + 10, 19, Rgb(120, 0, 10));
    C.Circle(Cx + 17, Cy + 10, 17, Rgb(235, 30, 50));
    C.Circle(Cx - 23, Cy + 7, 5, Rgb(255, 200, 200), 0.8);
    C.Circle(Cx + 11, Cy + 3, 5, Rgb(255, 200, 200), 0.8);
    break;
  case 1:
    C.Text(Bold, "7", Cx, Cy - 38, 76, 0, Rgb(255, 70, 60), Rgb(160, 0, 10), 2.5);
    break;
  case 2:
    C.Circle(Cx, Cy - 8, 30, Rgb(150, 90, 0));
    C.Circle(Cx, Cy - 8, 28, Rgb(255, 200, 40));
    C.RoundRect(Cx - 36, Cy + 10, Cx + 36, Cy + 26, 6, Rgb(255, 210, 60), Rgb(190, 120, 0));
    C.Circle(Cx, Cy + 30, 8, Rgb(150, 90, 0));
    C.Circle(Cx - 9, Cy - 20, 7, Rgb(255, 245, 190), 0.8);
    break;
  default:
    C.RoundRect(Cx - 44, Cy - 22, Cx + 44, Cy + 22, 6, Rgb(30, 30, 30), Rgb(0, 0, 0));
    C.Text(Bold, "BAR", Cx, Cy - 12, 24, 0, Rgb(255, 255, 255), Rgb(200, 200, 200));
    break;
  }
}

void Title(TCanvas &C, const art::Font &Bold, double Y, double Size) {
  C.Text(Bold, "ZUFALLSKISTE 2", 400, Y, Size, 0, Gold, DeepGold, Size * 0.07);
}

// The start-up picture. The bar lies where the loading's cover moves: design
// x 362..757, y 497..533.
std::vector<uint8_t> StartupPicture(const art::Font &Bold, const art::Font &Plain) {
  TCanvas C(1024, 1024);
  Background(C, Rgb(18, 16, 58), Rgb(6, 4, 18), Rgb(120, 60, 160));
  Title(C, Bold, 66, 54);
  C.Text(Plain, "GERMAN SLOT MACHINES IN 3D", 400, 158, 20, 0, Cream, Rgb(200, 190, 170));
  const int Symbols[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i)
    ReelWindow(C, Bold, 190 + i * 150, 225, 120, 170, Symbols[i]);
  // The bar: a frame, and under the cover a glowing fill from green to gold.
  C.RoundRect(354, 489, 765, 541, 10, Rgb(250, 210, 90), Rgb(140, 70, 10));
  C.RoundRect(360, 495, 759, 535, 6, Rgb(10, 8, 20), Rgb(10, 8, 20));
  C.Each([&](int x, int y, double dx, double dy, TRgb &) {
    if (dx < 362 || dx > 757 || dy < 497 || dy > 533) return;
    const double T = (dx - 362) / 395.0, V = (dy - 497) / 36.0;
    TRgb Fill = Mix(Rgb(40, 220, 90), Rgb(255, 210, 40), T);
    Fill = Mix(Fill, Rgb(255, 255, 255), 0.45 * std::exp(-std::pow((V - 0.3) * 4, 2)));
    Fill = Mix(Fill, Rgb(0, 0, 0), 0.35 * V * V);
    C.Blend(x, y, Fill, 1);
  });
  C.Text(Bold, "LOADING", 340, 506, 18, 1, Cream, Rgb(210, 200, 180));
  C.Text(Plain, "LEVER MACHINES  -  DISC MACHINES  -  COMPETITION", 400, 452, 13, 0, Rgb(200, 190, 230),
         Rgb(170, 160, 200));
  return C.Png();
}

// The empty bar laid over the fill; it is stretched to the part not yet
// loaded, so it changes only from top to bottom.
std::vector<uint8_t> CoverPicture() {
  TCanvas C(256, 64, 256, 64);
  C.Each([&](int, int, double, double dy, TRgb &P) {
    const double V = dy / 64.0;
    P = Mix(Rgb(34, 30, 60), Rgb(14, 12, 30), V);
    P = Mix(P, Rgb(0, 0, 0), 0.6 * std::exp(-V * 14)); // the groove's upper shadow
    P = Mix(P, Rgb(70, 64, 110), 0.5 * std::exp(-(1 - V) * 16));
  });
  return C.Png();
}

struct TExitText {
  std::string Head, Lines[3];
};

// Exit picture N (1..3) in language L (0 English, 1 German).
std::vector<uint8_t> ExitPicture(const art::Font &Bold, const art::Font &Plain, int N, int L) {
  static const TExitText Texts[3][2] = {
      {{"SEE YOU SOON!", {"CLOSE THE WINDOW TO QUIT", "", ""}},
       {"BIS BALD!", {"FENSTER SCHLIESSEN ZUM BEENDEN", "", ""}}},
      {{"MADE WITH",
        {"SDL2  -  OPENGL  -  OGG VORBIS", "DEJAVU FONTS  -  STB", "MACHINES, ART AND MUSIC OF OUR OWN"}},
       {"GEMACHT MIT",
        {"SDL2  -  OPENGL  -  OGG VORBIS", "DEJAVU-SCHRIFTEN  -  STB",
         "AUTOMATEN, BILDER UND MUSIK AUS EIGENER HAND"}}},
      {{"THANK YOU FOR PLAYING", {"YOUR CREDIT AND YOUR SETTINGS", "ARE KEPT FOR THE NEXT GAME", ""}},
       {"DANKE F\xDCRS SPIELEN",
        {"DEIN GUTHABEN UND DEINE EINSTELLUNGEN",
         "BLEIBEN F\xDCR DAS N\xC4"
         "CHSTE SPIEL",
         ""}}},
  };
  const TExitText &T = Texts[N - 1][L];
  const TRgb Tops[3] = {Rgb(60, 14, 30), Rgb(10, 40, 60), Rgb(18, 16, 58)};
  const TRgb Glows[3] = {Rgb(200, 60, 80), Rgb(40, 160, 170), Rgb(120, 60, 160)};
  TCanvas C(1024, 1024);
  Background(C, Tops[N - 1], Rgb(6, 4, 18), Glows[N - 1]);
  Title(C, Bold, 74, 50);
  C.RoundRect(90, 215, 710, 480, 24, Rgb(255, 255, 255), Rgb(255, 255, 255), 0.08);
  C.Text(Bold, T.Head, 400, 248, 32, 0, Cream, Rgb(230, 215, 180), 1.5);
  for (int i = 0; i < 3; ++i)
    if (!T.Lines[i].empty()) C.Text(Plain, T.Lines[i], 400, 325 + i * 44, 19, 0, Gold, Rgb(235, 190, 90));
  return C.Png();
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
