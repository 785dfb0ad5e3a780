// The per-address limit counts within one second of the clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "server/RateLimiter.h"

namespace {

using Clock = RateLimiter::Clock;

Clock::time_point at(int milliseconds) { return Clock::time_point(std::chrono::milliseconds(milliseconds)); }

TEST(RateLimiter, AllowsNPerAddressInEachSecond) {
  RateLimiter limiter(2);
  struct Step {
    const char* address;
    int ms;
    bool allowed;
  } steps[] = {
      {"10.0.0.1", 1000, true},  {"10.0.0.1", 1500, true}, {"10.0.0.1", 1999, false},  // third in the second
      {"10.0.0.2", 1999, true},                                                       // another address
      {"10.0.0.1", 2000, true},  {"10.0.0.1", 2001, true}, {"10.0.0.1", 2002, false},  // the next second
  };
  for (const Step& s : steps) {
    EXPECT_EQ(limiter.allow(s.address, at(s.ms)), s.allowed) << s.address << " at " << s.ms << " ms";
  }
}

TEST(RateLimiter, ZeroIsOff) {
  RateLimiter limiter(0);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.allow("10.0.0.1", at(1000)));
}

}  // namespace
