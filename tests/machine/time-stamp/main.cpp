// time-stamp: the processor's time-stamp counter and the nanoseconds of Linux's own clock, on one
// line. Under counted time the counter ticks once an emulated nanosecond from power-on, so the
// difference tells when Linux took over.
#include <x86intrin.h>

#include <cstdio>
#include <ctime>

int main() {
  timespec since_start{};
  clock_gettime(CLOCK_BOOTTIME, &since_start);
  const unsigned long long counter = __rdtsc();
  std::printf("%llu %lld\n", counter, since_start.tv_sec * 1000000000LL + since_start.tv_nsec);
}
