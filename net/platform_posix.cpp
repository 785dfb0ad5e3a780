#include "net/NetPlatform.h"

#include <csignal>
#include <mutex>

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
