#include "engine/u_random.h"
#include "game/u_MainGame.h"
#include "game/u_Machine.h"

namespace {
constexpr double Pi = 3.14159265358979323846;

// A range of the definition; a negative one (a broken file) counts as 0.
uint32_t Range(int16_t R) { return R > 0 ? uint32_t(R) : 0u; }
} // namespace

void TMainGame::ScatterTrayCoins(bool Full) {
  TMachine &M = Machine;
  const int Last = Full ? 255 : 50;
  for (int i = 1; i <= Last; ++i) {
    M.TrayCoinX[i] = float((double(Random(Range(M.TrayCoinArea[1]))) + M.TrayCoinArea[0]) / 10.0);
    M.TrayCoinY[i] = float((double(Random(Range(M.TrayCoinArea[3]))) + M.TrayCoinArea[2]) / 10.0);
    M.TrayCoinAngle[i] = float(double(Random(360)) * Pi / 180.0);
  }
}
