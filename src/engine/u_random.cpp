/*
 * Each draw first steps the one shared seed, so the order of calls decides every later number.
 */
#include "engine/u_random.h"
#include "platform/win/timer.h"

uint32_t RandSeed = 0;

uint32_t Random(uint32_t N) {
  RandSeed = NextSeed(RandSeed);
  return static_cast<uint32_t>((uint64_t(RandSeed) * N) >> 32);
}

double RandomFloat() {
  RandSeed = NextSeed(RandSeed);
  return double(RandSeed) / 4294967296.0;
}

void Randomize() { RandSeed = platform::Clock().TimeOfDayMs(); }
