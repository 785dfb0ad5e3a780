/*
 * Checks that an FTP download wait keeps servicing the GUI event loop of the window it is given. A
 * throttled local FTP server serves a 204800-byte file while a Ticker timer counts how often the
 * application's timers fire. The first download gets the address of a live main window and must
 * let the ticker advance. The second gets the address of a null pointer and must leave the count
 * unchanged.
 */
#include "net/FXFTP2.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FtpTest.h"
#include "common/LocalServer.h"
#include "common/TempDir.h"

using namespace FX;

// A named namespace: the stream operators FXDECLARE adds to each class
// would be unused functions in an unnamed one.
namespace ftp_gui {

// Counts the timer ticks the window's event processing delivers.
class Ticker : public FXObject {
  FXDECLARE(Ticker)
public:
  enum { ID_TICK = 1 };
  explicit Ticker(FXApp* application = nullptr) : app(application) {}
  long onTick(FXObject*, FXSelector, void*) {
    ++ticks;
    // Re-arming on each tick keeps the count rising for as long as events are processed; without
    // it only one tick would ever arrive.
    app->addTimeout(this, ID_TICK, 10);
    return 1;
  }
  FXApp* app;
  int ticks = 0;
};

FXDEFMAP(Ticker) TickerMap[] = {FXMAPFUNC(SEL_TIMEOUT, Ticker::ID_TICK, Ticker::onTick)};
FXIMPLEMENT(Ticker, FXObject, TickerMap, ARRAYNUMBER(TickerMap))

}  // namespace ftp_gui

using namespace ftp_gui;

TEST(FtpGui, DownloadWaitKeepsTheDesignatedWindowAlive) {
  const char* display = getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
  TempDir dir;
  std::filesystem::create_directories(dir.file("root"));
  std::filesystem::create_directories(dir.file("local"));
  // 25 blocks of 8192 bytes, 204800 in all, so the throttled transfer spans many 10 ms ticks.
  std::string content(8192 * 25, 'z');
  std::ofstream(dir.file("root/paquet.zip"), std::ios::binary) << content;
  setenv("SELVAR_FTP_PASSWORD", "gui-test", 1);
  setenv("SELVAR_FTP_TLS", "off", 1);
  LocalServer server;
  ASSERT_TRUE(server.start({LocalServer::python(), LocalServer::script("ftp_server.py"), "--root", dir.file("root"),
                            "--user", "gui", "--throttle", "200000"}))
      << server.error();

  FXApp app("FtpGuiTest", FXString::null);
  int argc = 1;
  char name[] = "test_net";
  char* argv[] = {name, nullptr};
  app.init(argc, argv);
  FXWindow* window = new FXMainWindow(&app, "FTP", nullptr, nullptr, DECOR_ALL, 0, 0, 200, 100);
  app.create();
  window->show();
  Ticker ticker(&app);
  app.addTimeout(&ticker, Ticker::ID_TICK, 10);

  {
    // The constructor takes the address of the window pointer, not the window itself.
    FXFTP2 ftp(&window, account(server.hostPort().c_str(), "gui", "gui-test"));
    ASSERT_TRUE(ftp.running());
    EXPECT_TRUE(downloadWait(ftp, "", dir.file("local").c_str(), "paquet.zip"));
    EXPECT_EQ(ftp.getDone(), static_cast<FXlong>(content.size()));
  }
  // The download lasts about a second: the window's timers ran meanwhile.
  EXPECT_GT(ticker.ticks, 5);

  // With the caller's pointer null the wait only sleeps.
  int before = ticker.ticks;
  FXWindow* none = nullptr;
  {
    FXFTP2 ftp(&none, account(server.hostPort().c_str(), "gui", "gui-test"));
    EXPECT_TRUE(downloadWait(ftp, "", dir.file("local").c_str(), "paquet.zip"));
  }
  EXPECT_EQ(ticker.ticks, before);
  // The ticker is a local destroyed before the app, so its timer must go first.
  app.removeTimeout(&ticker, Ticker::ID_TICK);
  unsetenv("SELVAR_FTP_PASSWORD");
  unsetenv("SELVAR_FTP_TLS");
}
