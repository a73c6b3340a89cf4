// Symbols, lamps, keys, coins and digits of the machine art, each drawn
// into a canvas of its own (transparent around it) and then placed into
// the atlases by the texture generator.
#pragma once
#include <string>
#include "art_canvas.h"

namespace artsym {

// Lever-reel symbols: 1 cherry, 2 lemon, 3 orange, 4 plum, 5 bell, 6 bar
// (or a crown when Crown), 7 seven; 0 or others a blank.
art::Canvas ReelSymbol(int Code, bool Crown, int Size = 256);
// Disc symbols by code: a win in 10-cent units as an amount, 91 the joker,
// 95 a star, 99 the sun, 0 nothing.
art::Canvas DiscSymbol(int Code, int Size = 160);
// The amount of a disc symbol as printed ("40", "1,20").
std::string AmountText(int Code);
// A seven-segment digit (0..9, or -1 for all segments dark) in W x H.
art::Canvas SevenSegment(int Digit, int W, int H, art::RGBA On);
// A lit or unlit key with a label; Aspect = width / height of the key.
art::Canvas Key(const std::string &Label, art::RGBA Color, bool Lit, float Aspect, int Height = 160,
                const std::string &Small = "");
// A key with an arrow pointing up.
art::Canvas ArrowKey(art::RGBA Color, bool Lit, int Size = 160);
// A lamp with a label, round or rectangular.
art::Canvas Lamp(const std::string &Label, art::RGBA Color, bool Lit, float Aspect, bool Round, int Height = 128,
                 const std::string &Small = "");
// A coin with its value.
art::Canvas Coin(const std::string &Value, const std::string &Unit, bool Gold, int Size = 160);

// Wood grain and a damask wallpaper tile (repeats at its edges).
art::Canvas Wood(int W, int H, art::RGBA Light, art::RGBA Dark);
art::Canvas Damask(int W, int H, art::RGBA Ground, art::RGBA Figure);

} // namespace artsym
