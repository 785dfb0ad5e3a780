#ifndef SELVAR_TESTS_LOCALSERVER_H
#define SELVAR_TESTS_LOCALSERVER_H

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

// A server process on 127.0.0.1 started and stopped by a test.
//
// start() runs the command with "--port 0 --port-file FILE --exit-with-parent"
// appended (the fixture servers in tests/servers take these), waits until the
// server has written its port and accepts connections, and stop() (or the
// destructor) ends it by its process id: SIGTERM, then SIGKILL after 5 s.
// The server's standard output is discarded; its errors go to ours.
//
//   LocalServer http;
//   ASSERT_TRUE(http.start({LocalServer::python(), LocalServer::script("update_server.py"),
//                           "--catalogue", path})) << http.error();
//   ... connect to 127.0.0.1:http.port() ...
class LocalServer {
public:
  LocalServer() = default;
  ~LocalServer() { stop(); }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  // The interpreter that has the project's Python packages (pyftpdlib).
  static std::string python() { return "/usr/bin/python3"; }

  // Path of a fixture server script in tests/servers.
  static std::string script(const std::string& name) {
    return std::string(SELVAR_SOURCE_DIR) + "/tests/servers/" + name;
  }

  // A port that was free a moment ago, for programs that cannot pick their own.
  static int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
  }

  // True once 127.0.0.1:port accepts a connection, false after timeoutMs.
  static bool waitListening(int port, int timeoutMs) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
      if (accepts(port)) return true;
      sleepMs(20);
    }
    return false;
  }

  bool start(const std::vector<std::string>& command, int timeoutMs = 15000) {
    stop();
    error_.clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "selvar-port-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0) return fail("cannot create the port file");
    close(fd);
    portFile_ = pattern;

    std::vector<std::string> args = command;
    // A free port unless the command names one (a server restarted where it was).
    if (std::find(args.begin(), args.end(), "--port") == args.end()) args.insert(args.end(), {"--port", "0"});
    args.insert(args.end(), {"--port-file", portFile_, "--exit-with-parent"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = -1;
      return fail("cannot start " + args[0]);
    }

    for (int waited = 0; waited <= timeoutMs; waited += 20) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return fail("server ended at start-up, status " + std::to_string(status));
      }
      std::ifstream in(portFile_);
      int port = 0;
      if (in >> port && port > 0) {
        port_ = port;
        if (waitListening(port_, timeoutMs - waited)) return true;
        stop();
        return fail("server does not accept connections");
      }
      sleepMs(20);
    }
    stop();
    return fail("server did not report its port");
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      bool ended = false;
      for (int waited = 0; waited < 5000 && !ended; waited += 10) {
        ended = waitpid(pid_, &status, WNOHANG) == pid_;
        if (!ended) sleepMs(10);
      }
      if (!ended) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
      }
      pid_ = -1;
    }
    if (!portFile_.empty()) {
      std::remove(portFile_.c_str());
      std::remove((portFile_ + ".tmp").c_str());
      portFile_.clear();
    }
    port_ = 0;
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }
  const std::string& error() const { return error_; }

  // "127.0.0.1:PORT", the form the clients take as a host.
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }

private:
  static sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }

  static bool accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address = loopback(port);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
  }

  static void sleepMs(int ms) {
    timespec delay{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&delay, nullptr);
  }

  bool fail(const std::string& message) {
    error_ = message;
    return false;
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string portFile_;
  std::string error_;
};

#endif
