#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"

extern char** environ;

namespace {

// Output of a shell command, or "" when it fails.
std::string capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pclose(pipe) != 0) return "";
  return out;
}

bool haveTool(const char* name) {
  return !capture(std::string("command -v ") + name).empty();
}

// The real program under the test's X server, with its own HOME.
class Program : public ::testing::Test {
protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    if (!haveTool("xdotool")) GTEST_SKIP() << "needs xdotool";
    std::string home = "HOME=" + dir.path();
    std::string program = SELVAR_BINARY_DIR "/bin/install_selvar";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
    }
    env.push_back(home.data());
    env.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
    window = capture("timeout 20 xdotool search --sync --onlyvisible --name '^Installer$' | head -n 1");
    while (!window.empty() && window.back() == '\n') window.pop_back();
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  std::map<std::string, int> geometry(const std::string& win) {
    std::map<std::string, int> values;
    std::istringstream lines(capture("xdotool getwindowgeometry --shell " + win));
    std::string line;
    while (std::getline(lines, line)) {
      auto eq = line.find('=');
      if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return values;
  }

  TempDir dir;
  pid_t pid = -1;
  std::string window;
};

TEST_F(Program, ShowsTheWindow800WideCentredOnTheScreen) {
  ASSERT_FALSE(window.empty()) << "no window titled Installer appeared";
  std::map<std::string, int> win = geometry(window);
  std::map<std::string, int> screen;
  std::istringstream size(capture("xdotool getdisplaygeometry"));
  size >> screen["WIDTH"] >> screen["HEIGHT"];
  EXPECT_EQ(win["WIDTH"], 800);
  EXPECT_EQ(win["X"], (screen["WIDTH"] - 800) / 2);
  EXPECT_EQ(win["Y"], (screen["HEIGHT"] - win["HEIGHT"]) / 2);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended on its own";
}

}  // namespace
