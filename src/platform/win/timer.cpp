/*
 * Routes the Windows time functions to one replaceable IClock and implements the real one. Tick
 * counts, performance counter and Sleep all ask Clock(), so installing another clock changes them
 * together.
 */
#include "platform/win/timer.h"
#include <chrono>
#include <thread>

namespace platform {

uint64_t SystemClock::NowMicros() {
  using namespace std::chrono;
  // Fixed at the first call, so readings start near zero.
  static const steady_clock::time_point Start = steady_clock::now();
  return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now() - Start).count());
}

void SystemClock::SleepMs(uint32_t Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); }

uint32_t SystemClock::TimeOfDayMs() {
  using namespace std::chrono;
  auto Ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The remainder by the milliseconds in a day leaves the time since midnight UTC.
  return static_cast<uint32_t>(Ms % 86400000);
}

namespace {
SystemClock TheSystemClock;
IClock *Current = &TheSystemClock;
} // namespace

void SetClock(IClock *C) { Current = C ? C : &TheSystemClock; }
IClock &Clock() { return *Current; }

} // namespace platform

DWORD GetTickCount() {
  // After 2,500,000 microseconds this gives 10,000,000 + 2,500 = 10,002,500.
  return static_cast<DWORD>(platform::TickBase + platform::Clock().NowMicros() / 1000);
}
DWORD timeGetTime() { return GetTickCount(); }
// The frequency of 1,000,000 matches the microseconds returned by QueryPerformanceCounter; the two
// must change together.
BOOL QueryPerformanceFrequency(int64_t *Frequency) {
  *Frequency = 1000000;
  return 1;
}
BOOL QueryPerformanceCounter(int64_t *Counter) {
  *Counter = static_cast<int64_t>(platform::Clock().NowMicros());
  return 1;
}
void Sleep(DWORD Ms) { platform::Clock().SleepMs(Ms); }
