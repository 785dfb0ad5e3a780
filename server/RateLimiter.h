#ifndef SELVAR_RATELIMITER_H
#define SELVAR_RATELIMITER_H

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

/*
 * At most N requests per address in each second of the clock; 0 lets
 * everything through. Counts are forgotten when the second turns, so the
 * table never holds more than one second's addresses.
 */
class RateLimiter {
public:
  using Clock = std::chrono::steady_clock;

  /// perSecond requests per address per second; 0 turns the limit off
  explicit RateLimiter(unsigned perSecond) : perSecond_(perSecond) {}

  /// True when the address may make one more request at now
  bool allow(const std::string& address, Clock::time_point now = Clock::now());

private:
  unsigned perSecond_;
  std::mutex mutex_;
  long long second_ = -1;                              // the second the counts are for
  std::unordered_map<std::string, unsigned> counts_;  // requests per address in it
};

#endif
