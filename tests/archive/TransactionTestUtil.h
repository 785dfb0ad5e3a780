#ifndef SELVAR_TESTS_TRANSACTIONTESTUTIL_H
#define SELVAR_TESTS_TRANSACTIONTESTUTIL_H

// What the tests of an interrupted installation share: a fingerprint of a
// folder's files, and a transaction run in a process of its own and killed
// at a chosen step. POSIX only.

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <zlib.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "common/Wait.h"

namespace transactiontest {

struct FileState {
  uintmax_t size;
  uLong crc;
  unsigned perms;
  bool operator==(const FileState& o) const { return size == o.size && crc == o.crc && perms == o.perms; }
};

inline std::ostream& operator<<(std::ostream& os, const FileState& s) {
  return os << s.size << " bytes, crc " << std::hex << s.crc << ", mode " << std::oct << s.perms << std::dec;
}

using Tree = std::map<std::string, FileState>;

// Size, CRC-32 and permissions of every file below root; folders as "path/".
inline Tree hashTree(const std::string& root) {
  namespace fs = std::filesystem;
  Tree tree;
  for (auto& entry : fs::recursive_directory_iterator(root)) {
    std::string rel = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[rel + "/"] = FileState{0, 0, 0};
      continue;
    }
    std::string bytes = readFile(entry.path().string());
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    tree[rel] = FileState{bytes.size(), crc, static_cast<unsigned>(entry.status().permissions() & fs::perms::mask)};
  }
  return tree;
}

// The test program that runs one transaction and pauses at a step.
inline std::string runnerPath() {
  return SELVAR_BINARY_DIR "/tests/transaction_runner";
}

// Starts a program with its arguments, its output thrown away; its process id.
inline pid_t spawnProgram(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

/**
 * Runs the transaction of package into folder in the runner, kills it with
 * SIGKILL when it reaches step (its number) for the count-th time, and
 * waits for it to end. With failAt >= 0 the first file move from that index
 * on fails, so that a rollback runs. With a marker, the run leaves that
 * marker file. True when the runner was killed there.
 */
inline bool interruptRun(const std::string& package, const std::string& folder, int step, int count,
                         const std::string& ready, int failAt = -1, const std::string& marker = "") {
  std::vector<std::string> args = {runnerPath(), "run", package, folder, std::to_string(step), std::to_string(count),
                                   ready, std::to_string(failAt)};
  if (!marker.empty()) args.push_back(marker);
  pid_t pid = spawnProgram(args);
  if (pid <= 0) return false;
  bool paused = waitUntil([&] { return std::filesystem::exists(ready); }, 60000);
  ::kill(pid, SIGKILL);
  int status = 0;
  bool ended = waitpid(pid, &status, 0) == pid;
  return paused && ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Puts the immutable flag on or off: even root can then neither rename nor
// delete the file, nor change the folder's entries.
inline bool setImmutable(const std::string& path, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

}  // namespace transactiontest

#endif
