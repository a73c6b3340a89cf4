// The system clocks the program reads: the millisecond tick counts, the
// performance counter, Sleep and the time of day. All of them come from one
// injectable clock so that headless runs and tests control time.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/win/types.h"

namespace platform {

class IClock {
public:
  virtual ~IClock() = default;
  // Monotonic time in microseconds since an arbitrary start.
  virtual uint64_t NowMicros() = 0;
  // Blocks (or, for a scripted clock, advances) for Ms milliseconds.
  virtual void SleepMs(uint32_t Ms) = 0;
  // Milliseconds since midnight UTC.
  virtual uint32_t TimeOfDayMs() = 0;
};

// The real clock of the machine.
class SystemClock : public IClock {
public:
  uint64_t NowMicros() override;
  void SleepMs(uint32_t Ms) override;
  uint32_t TimeOfDayMs() override;
};

// A clock that moves only when told to (and by Sleep).
class ScriptedClock : public IClock {
public:
  uint64_t Micros = 0;
  uint32_t DayMs = 12 * 3600 * 1000;
  uint64_t NowMicros() override { return Micros; }
  void SleepMs(uint32_t Ms) override { Advance(Ms); }
  uint32_t TimeOfDayMs() override { return DayMs; }
  void Advance(uint32_t Ms) {
    Micros += uint64_t(Ms) * 1000;
    DayMs = static_cast<uint32_t>((uint64_t(DayMs) + Ms) % 86400000u);
  }
  void AdvanceMicros(uint64_t Us) { Micros += Us; }
};

// Installs the clock used by every routine below (nullptr restores the
// system clock). The caller keeps ownership.
void SetClock(IClock *Clock);
IClock &Clock();

// The tick counts start this far from zero, so that subtracting a past tick
// from the current one never wraps in a normal run.
constexpr uint32_t TickBase = 10000000u;

} // namespace platform

DWORD GetTickCount();
DWORD timeGetTime();
BOOL QueryPerformanceFrequency(int64_t *Frequency);
BOOL QueryPerformanceCounter(int64_t *Counter);
void Sleep(DWORD Ms);
