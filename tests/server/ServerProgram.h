#ifndef SELVAR_TESTS_SERVERPROGRAM_H
#define SELVAR_TESTS_SERVERPROGRAM_H

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/LocalServer.h"
#include "common/Wait.h"

extern char** environ;

// The selvar-server program run by a test: one command to its end (exit
// status and everything it printed), or "serve" in the background on
// 127.0.0.1 and a free port, stopped by SIGTERM.
class ServerProgram {
public:
  ServerProgram() = default;
  ~ServerProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ServerProgram(const ServerProgram&) = delete;
  ServerProgram& operator=(const ServerProgram&) = delete;

  static std::string path() { return std::string(SELVAR_BINARY_DIR) + "/bin/selvar-server"; }

  // Runs selvar-server with args to its end: its exit status (-1 when it did
  // not end normally), its standard output and error in output.
  static int run(const std::vector<std::string>& args, std::string& output, const std::string& folder) {
    std::string log = folder + "/command.log";
    int status = spawn(args, log, nullptr);
    output = readAll(log);
    return status;
  }

  // Starts "serve --listen 127.0.0.1:0 --db db" with extra options; true once it accepts connections.
  bool start(const std::string& db, const std::string& folder, const std::vector<std::string>& extra = {}) {
    portFile_ = folder + "/port";
    log_ = folder + "/serve.log";
    std::remove(portFile_.c_str());
    std::vector<std::string> args = {"serve", "--listen", "127.0.0.1:0", "--db", db, "--port-file", portFile_};
    args.insert(args.end(), extra.begin(), extra.end());
    spawn(args, log_, &pid_);
    if (pid_ <= 0) return false;
    bool reported = waitUntil([&] { return (port_ = readPort()) > 0 || !alive(); }, 15000);
    return reported && pid_ > 0 && port_ > 0 && LocalServer::waitListening(port_, 5000);
  }

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  std::string log() const { return readAll(log_); }

  // Sends SIGTERM to the server, if it runs (never to pid -1: that is every process).
  void terminate() const {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }

  // Waits for the server's end: its exit status, -1 when killed or not started.
  int wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

private:
  // Starts the program with its output in log; with background null, waits and gives its status.
  static int spawn(const std::vector<std::string>& args, const std::string& log, pid_t* background) {
    std::vector<std::string> all = {path()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    if (background) {
      *background = pid;
      return 0;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  int readPort() const {
    std::ifstream in(portFile_);
    int port = 0;
    return in >> port ? port : 0;
  }

  // False once the server has ended; it is reaped then, and its pid forgotten.
  bool alive() {
    if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
    pid_ = -1;
    return false;
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string portFile_;
  std::string log_;
};

#endif
