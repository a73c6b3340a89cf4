// A small drawing kit for the generated machine art: a floating-point RGBA
// canvas with anti-aliased shapes (by signed distance), gradients, glows,
// text from the DejaVu fonts, affine copies of one canvas onto another, a
// halving filter for the low-quality textures and PNG encoding.
// Coordinates are pixels; pixel (x, y) covers [x, x + 1) x [y, y + 1).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace art {

struct RGBA {
  float R = 0, G = 0, B = 0, A = 0;
};
// 0xRRGGBB with an opacity.
RGBA Hex(uint32_t Rgb, float A = 1);
RGBA Mix(const RGBA &X, const RGBA &Y, float T);
RGBA Scale(const RGBA &C, float F); // colour times F, alpha kept

struct Pt {
  float X = 0, Y = 0;
};

// A coverage mask (0..1) over canvas pixels X0.. X0 + W, Y0 .. Y0 + H: text,
// and widened or blurred copies of it for rims, shadows and halos.
struct Mask {
  int X0 = 0, Y0 = 0, W = 0, H = 0;
  std::vector<float> V;
  float At(int X, int Y) const; // canvas pixel, 0 outside
};
// Box blur of radius R along both axes, three passes (close to a Gaussian).
void Blur(Mask &M, int R);
// The mask widened by a disc of R pixels.
Mask Widen(const Mask &M, int R);

class Canvas {
public:
  Canvas() = default;
  Canvas(int Width, int Height, RGBA Fill = RGBA());
  int W = 0, H = 0;
  std::vector<RGBA> Px;

  RGBA &At(int X, int Y) { return Px[size_t(Y) * size_t(W) + size_t(X)]; }
  const RGBA &At(int X, int Y) const { return Px[size_t(Y) * size_t(W) + size_t(X)]; }
  // Bilinear sample at a point (pixel centres at +0.5), clamped to the edge.
  RGBA Sample(float X, float Y) const;
  // Source-over blend of C with the given coverage.
  void Blend(int X, int Y, const RGBA &C, float Coverage);
  // Adds C x Amount to the colour (light), alpha untouched.
  void Add(int X, int Y, const RGBA &C, float Amount);

  // Clip rectangle for every drawing call (default: the whole canvas).
  void Clip(int X0, int Y0, int X1, int Y1);
  void NoClip();

  // Drawing units: from here on every position, size and width that the
  // drawing calls take is in units of Ux x Uy pixels (1 x 1 when made). A
  // picture stretched over the screen is drawn in the screen's design units
  // this way. Clip rectangles, masks and Map stay in pixels.
  void Units(float Ux, float Uy);
  float UnitX() const { return Ux; }
  float UnitY() const { return Uy; }
  // Calls F(pixel, x, y) for every pixel inside the clip whose centre (x, y),
  // in units, lies in [X0, X1) x [Y0, Y1).
  template <class F> void Each(float X0, float Y0, float X1, float Y1, F Fn) {
    const int Xa = std::max(Cx0, int(std::ceil(X0 * Ux - 0.5f))),
              Xb = std::min(Cx1, int(std::ceil(X1 * Ux - 0.5f)));
    const int Ya = std::max(Cy0, int(std::ceil(Y0 * Uy - 0.5f))),
              Yb = std::min(Cy1, int(std::ceil(Y1 * Uy - 0.5f)));
    for (int y = Ya; y < Yb; ++y)
      for (int x = Xa; x < Xb; ++x)
        Fn(At(x, y), (float(x) + 0.5f) / Ux, (float(y) + 0.5f) / Uy);
  }

  // Fills the pixels of [X0, X1) x [Y0, Y1) whose signed distance (negative
  // inside, in pixels) says they are covered, coloured by Color(x, y).
  void Shape(float X0, float Y0, float X1, float Y1, const std::function<float(float, float)> &Dist,
             const std::function<RGBA(float, float)> &Color);
  void Shape(float X0, float Y0, float X1, float Y1, const std::function<float(float, float)> &Dist, RGBA C);

  void Fill(RGBA C);
  void Rect(float X0, float Y0, float X1, float Y1, RGBA C);
  void RoundRect(float X0, float Y0, float X1, float Y1, float Radius, RGBA C);
  void RoundRectV(float X0, float Y0, float X1, float Y1, float Radius, RGBA Top, RGBA Bottom);
  void Circle(float Cx, float Cy, float R, RGBA C);
  void CircleRadial(float Cx, float Cy, float R, RGBA Centre, RGBA Edge, float Fx, float Fy);
  void Ring(float Cx, float Cy, float R0, float R1, RGBA C);
  void Ellipse(float Cx, float Cy, float Rx, float Ry, RGBA C);
  void Polygon(const std::vector<Pt> &P, RGBA C);
  void Line(float X0, float Y0, float X1, float Y1, float Width, RGBA C);
  void VGradient(float X0, float Y0, float X1, float Y1, RGBA Top, RGBA Bottom);
  void HGradient(float X0, float Y0, float X1, float Y1, RGBA Left, RGBA Right);
  // A soft round light added to the colour: full at the centre, none at R.
  void Glow(float Cx, float Cy, float R, RGBA C, float Strength = 1);
  // A five-pointed star.
  void Star(float Cx, float Cy, float R, float Inner, float Turn, RGBA C);

  // Copies Src so that its point (u, v) lands on O + u * Ex + v * Ey.
  void Draw(const Canvas &Src, Pt O, Pt Ex, Pt Ey, float Opacity = 1);
  // Copies Src scaled into the rectangle.
  void DrawInto(const Canvas &Src, float X0, float Y0, float X1, float Y1, float Opacity = 1);

  // The mask blended in, coloured per pixel row by ColourAt(y in units).
  void Paint(const Mask &M, const std::function<RGBA(float)> &ColourAt, float Opacity = 1);
  void Paint(const Mask &M, RGBA C, float Opacity = 1);
  // The mask added as light: C x Strength where it is full.
  void Glow(const Mask &M, RGBA C, float Strength);

  // Every pixel through F.
  void Map(const std::function<RGBA(int, int, const RGBA &)> &F);

  // Half size, each pixel the mean of 2 x 2 (alpha weighted).
  Canvas Half() const;
  // PNG bytes, with or without the alpha channel.
  std::vector<uint8_t> Png(bool Alpha) const;

private:
  int Cx0 = 0, Cy0 = 0, Cx1 = 0, Cy1 = 0;
  float Ux = 1, Uy = 1;
};

// Signed distances (pixels) for Canvas::Shape.
float DistRoundRect(float X, float Y, float X0, float Y0, float X1, float Y1, float R);
float DistPolygon(float X, float Y, const std::vector<Pt> &P);
float DistSegment(float X, float Y, float X0, float Y0, float X1, float Y1);
float DistCircle(float X, float Y, float Cx, float Cy, float R);
// A close approximation: the scaled circle's distance corrected by its gradient.
float DistEllipse(float X, float Y, float Cx, float Cy, float Rx, float Ry);

// The bytes of a font file of fonts-dejavu-core (e.g. "DejaVuSans-Bold.ttf"),
// checked so that the font reader stays inside them: the table directory and
// every table it names lie within the file.
std::vector<uint8_t> ReadFontFile(const std::string &FileName);
// The check of those bytes: throws, naming Name, when they are not a single
// TrueType font whose tables all lie within them.
void CheckFontFile(const std::vector<uint8_t> &Bytes, const std::string &Name);

// PNG bytes of W x H pixels of Channels (3: RGB, 4: RGBA) bytes each.
std::vector<uint8_t> EncodePng(int W, int H, int Channels, const uint8_t *Pixels);

// A TrueType font of fonts-dejavu-core.
class Font {
public:
  explicit Font(const std::string &FileName); // e.g. "DejaVuSans-Bold.ttf"
  ~Font();
  Font(const Font &) = delete;
  Font &operator=(const Font &) = delete;
  // Width of the text at the pixel height.
  float Width(const std::string &Text, float Height) const;
  // The text as coverage (alpha) in a canvas just large enough, in Color.
  Canvas Render(const std::string &Text, float Height, RGBA Color) const;
  // Draws the text with its box centred on (Cx, Cy) (Align 0.5), or its
  // left (0) or right (1) edge at Cx; the text is narrowed to MaxWidth.
  void Text(Canvas &C, const std::string &Text, float Cx, float Cy, float Height, RGBA Color, float Align = 0.5f,
            float MaxWidth = 0) const;
  // The same with an outline of the given width drawn first.
  void OutlinedText(Canvas &C, const std::string &Text, float Cx, float Cy, float Height, RGBA Color, RGBA Outline,
                    float OutlineWidth, float Align = 0.5f, float MaxWidth = 0) const;

  // Glyph metrics and coverage for drawing glyph by glyph; codes are
  // Windows-1252 bytes, which are their own code points here.
  // Font units to pixels for a pixel height (ascent to descent), or for an
  // em of EmPixels.
  float ScaleForHeight(float Height) const;
  float ScaleForEm(float EmPixels) const;
  int Ascent() const;                 // font units
  int Advance(int Code) const;        // font units
  int Kern(int Code, int Next) const; // font units
  struct Glyph {
    int X0 = 0, Y0 = 0, W = 0, H = 0; // the box from the pen on the baseline
    std::vector<uint8_t> Coverage;    // W x H
  };
  Glyph Bitmap(int Code, float ScaleX, float ScaleY, float ShiftX = 0) const;

  // Text by its capitals, for canvases in units (see Canvas::Units): the
  // width of the text at the cap height Cap (units), and its coverage with
  // its cap line at Y, centred on X (Align 0.5) or with its left (0) or
  // right (1) edge at X, stretched by the canvas's units, with Margin pixels
  // of room around it for rims and halos.
  float CapWidth(const std::string &Text, float Cap) const;
  Mask CapText(const Canvas &On, const std::string &Text, float X, float Y, float Cap, float Align,
               int Margin) const;

private:
  struct Impl;
  std::unique_ptr<Impl> P;
};

// The fonts used by the art (loaded once).
const Font &Bold();
const Font &Serif();
const Font &Condensed();

} // namespace art
