// The real program under the test's X server, driven from outside with
// xdotool as a user would: keys to the focused window, clicks on widgets.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/FlowHarness.h"
#include "common/Wait.h"

extern char** environ;

using namespace FX;
using namespace flow;

namespace {

struct Point {
  int x = 0;
  int y = 0;
};

// Where the widgets the tests click lie in the window, measured on an
// installer built in this process on the same display.
struct Layout {
  Point shop;
  Point accept;
  Point next;
};

const Layout& layout() {
  static Layout places = [] {
    Layout l;
    FXApp* app = guiTestApp({"install_selvar"});
    InstallerProbe* window = new InstallerProbe(app);
    window->create();
    window->show(PLACEMENT_SCREEN);
    app->runWhileEvents();
    window->switcher->setCurrent(2);
    window->layout();
    auto centre = [window](FXWindow* w) {
      Point p;
      w->translateCoordinatesTo(p.x, p.y, window, w->getWidth() / 2, w->getHeight() / 2);
      return p;
    };
    l.shop = centre(window->shopField);
    l.accept = centre(window->acceptRadio);
    l.next = centre(window->nextButton);
    delete window;
    // Have the server drop the window now: the tests look for the program's by its title.
    app->flush(TRUE);
    return l;
  }();
  return places;
}

class Program : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    if (!haveTool("xdotool")) GTEST_SKIP() << "needs xdotool";
    fs::create_directories(dir.path() + "/home/Desktop");
  }

  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }

  // Starts the program with its own HOME and waits for its window.
  void start() {
    std::string home = "HOME=" + dir.path() + "/home";
    std::string program = SELVAR_BINARY_DIR "/bin/install_selvar";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("HOME=", 0) != 0) env.push_back(*e);
    }
    env.push_back(home.data());
    env.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    window = run({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^Installer$"}, status);
    window = window.substr(0, window.find('\n'));
    ASSERT_FALSE(window.empty()) << "no window titled Installer appeared";
    ASSERT_TRUE(waitPage(0));
    xdotool({"windowfocus", "--sync", window});
  }

  // Events reach the program in the order they are sent: only what it shows
  // is waited for, never a guessed delay.
  void xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int status = 0;
    std::string out = run(args, status);
    EXPECT_EQ(status, 0) << out;
  }

  // The wizard page the program shows, read from its X window tree; -1 when none.
  int page() {
    int status = 0;
    std::string out = run({LocalServer::python(), SELVAR_SOURCE_DIR "/demo/xwidgets.py", window, "page"}, status);
    return status == 0 ? std::atoi(out.c_str()) : -1;
  }

  bool waitPage(int expected, int timeoutMs = 20000) {
    bool shown = waitUntil([&] { return page() == expected; }, timeoutMs, 50);
    EXPECT_TRUE(shown) << "page " << expected << " not shown; page " << page() << " is";
    return shown;
  }

  void key(const std::string& name) { xdotool({"key", name}); }
  void type(const std::string& text) { xdotool({"type", "--delay", "30", text}); }
  void click(Point p) {
    xdotool({"mousemove", "--window", window, std::to_string(p.x), std::to_string(p.y), "click", "1"});
  }

  // Exit status of the program once it ends, -1 when it runs on after timeoutMs.
  int waitExit(int timeoutMs) {
    int code = -1;
    waitUntil([&] {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) != pid) return false;
      pid = -1;
      code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return true;
    }, timeoutMs, 50);
    return code;
  }

  std::map<std::string, int> geometry() {
    std::map<std::string, int> values;
    int status = 0;
    std::istringstream lines(run({"xdotool", "getwindowgeometry", "--shell", window}, status));
    std::string line;
    while (std::getline(lines, line)) {
      auto eq = line.find('=');
      if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return values;
  }

  std::string target() const { return dir.path() + "/home/selvar_vendara/"; }

  TempDir dir;
  pid_t pid = -1;
  std::string window;
};

TEST_F(Program, ShowsTheWindow800WideCentredOnTheScreen) {
  start();
  std::map<std::string, int> win = geometry();
  int status = 0;
  std::istringstream size(run({"xdotool", "getdisplaygeometry"}, status));
  int screenWidth = 0, screenHeight = 0;
  size >> screenWidth >> screenHeight;
  EXPECT_EQ(win["WIDTH"], 800);
  EXPECT_EQ(win["X"], (screenWidth - 800) / 2);
  EXPECT_EQ(win["Y"], (screenHeight - win["HEIGHT"]) / 2);
  EXPECT_EQ(waitExit(0), -1) << "the program ended on its own";
}

// With the servers of a known shop whose package is a ZIP.
class ProgramFlow : public Program {
protected:
  void SetUp() override {
    Program::SetUp();
    if (IsSkipped()) return;
    servers = std::make_unique<Servers>(dir.path() + "/servers");
    setenv("SELVAR_FTP_USER", "selvar", 1);
    setenv("SELVAR_FTP_PASSWORD", "motdepasse", 1);
    // The local FTP server speaks in clear.
    setenv("SELVAR_FTP_TLS", "off", 1);
    ASSERT_TRUE(servers->startFtp()) << servers->ftp.error();
    ASSERT_TRUE(makeZip(writePackageTree(dir.path() + "/source"), servers->ftpRoot() + "/paquet.zip"));
    ASSERT_TRUE(servers->startUpdate(catalogue("Vendara", 0x10, 12, 12, {{12, servers->ftp.hostPort() + "/paquet.zip"}})))
        << servers->update.error();
    setenv("SELVAR_UPDATE_SERVER", servers->update.hostPort().c_str(), 1);
    layout();
  }

  void TearDown() override {
    Program::TearDown();
    servers.reset();
  }

  std::unique_ptr<Servers> servers;
};

TEST_F(ProgramFlow, EnterWalksToTheLicenceAndRefusingItEndsWithStatus0) {
  start();
  click(layout().shop);
  type("Vendara");
  key("Return");
  ASSERT_TRUE(waitPage(1));
  key("Return");
  ASSERT_TRUE(waitPage(2));
  EXPECT_EQ(waitExit(0), -1) << "ended before the licence page";
  key("Return");
  EXPECT_EQ(waitExit(10000), 0);
  EXPECT_FALSE(fs::exists(target()));
  EXPECT_NE(readFile(servers->requestsFile()).find("read_fichier?version=12"), std::string::npos);
}

TEST_F(ProgramFlow, FreshInstallationThenFermerEndsWithStatus0) {
  start();
  click(layout().shop);
  type("Vendara");
  key("Return");
  ASSERT_TRUE(waitPage(1));
  key("Return");
  ASSERT_TRUE(waitPage(2));
  click(layout().accept);
  click(layout().next);
  ASSERT_TRUE(waitPage(4, 30000));
  ASSERT_TRUE(fs::exists(target() + "installer_i"));
  EXPECT_TRUE(fs::exists(downloadedPackage(target(), "paquet.zip")));
  click(layout().next);
  EXPECT_EQ(waitExit(10000), 0);
  EXPECT_FALSE(fs::exists(target() + ".selvar/download"));
  EXPECT_EQ(readFile(target() + "docs/lisezmoi.txt"), packageFiles().at("docs/lisezmoi.txt"));
  EXPECT_TRUE(fs::exists(dir.path() + "/home/Desktop/Logiciel Selvar.lnk"));
}

}  // namespace
