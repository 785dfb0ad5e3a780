#include "net/NetPlatform.h"

#include <csignal>
#include <mutex>

#include <pthread.h>

#include <ftplib.h>

bool startSockets() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    FtpInit();
    // ftplib writes to its sockets without MSG_NOSIGNAL: a peer that closes
    // in the middle of an upload must give an error, not end the process.
    struct sigaction current;
    started = sigaction(SIGPIPE, nullptr, &current) == 0;
    if (started && current.sa_handler == SIG_DFL) {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      started = sigaction(SIGPIPE, &ignore, nullptr) == 0;
    }
  });
  return started;
}

// FXThread forgets its handle when run() returns, and its join() then does
// nothing: a worker that ended before join() was never released.
bool joinThread(FX::FXThreadID thread) {
  return thread != 0 && pthread_join(static_cast<pthread_t>(thread), nullptr) == 0;
}
