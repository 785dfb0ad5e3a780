/*
 * Counts each address's requests within the current whole second of the steady clock and refuses
 * any beyond the limit.
 */
#include "server/RateLimiter.h"

bool RateLimiter::allow(const std::string& address, Clock::time_point now) {
  if (perSecond_ == 0) return true;
  long long second = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  std::lock_guard<std::mutex> lock(mutex_);
  if (second != second_) {
    counts_.clear();
    second_ = second;
  }
  unsigned& count = counts_[address];
  if (count >= perSecond_) return false;
  ++count;
  return true;
}
