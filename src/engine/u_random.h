// The program's one random generator: the run-time library's linear
// congruential generator. Everything that draws chances, and the data-file
// scrambler, uses it.
//   seed := seed * 134775813 + 1 (mod 2^32)
//   Random(n) := high 32 bits of seed * n, computed after the step
#pragma once
#include <cstdint>

extern uint32_t RandSeed;

// The seed after one step of the generator.
inline uint32_t NextSeed(uint32_t Seed) { return Seed * 134775813u + 1u; }

// 0..n-1 (0 for n = 0); always advances the seed.
uint32_t Random(uint32_t N);
// A float in [0, 1).
double RandomFloat();
// Seeds the generator with the time of day in milliseconds since midnight.
void Randomize();
