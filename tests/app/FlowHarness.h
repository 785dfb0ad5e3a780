#ifndef SELVAR_TESTS_FLOWHARNESS_H
#define SELVAR_TESTS_FLOWHARNESS_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FlowServers.h"
#include "app/InstallerHarness.h"

namespace flow {

// Samples the progress bar and the status text while the event loop runs.
class ProgressWatch : public FX::FXObject {
  FXDECLARE(ProgressWatch)
public:
  InstallerProbe* installer = nullptr;
  FX::FXuint maxDownloadProgress = 0;
  int downloadSamples = 0;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* app, InstallerProbe* window) {
    installer = window;
    app->addTimeout(this, 0, 10);
  }
  void stop(FX::FXApp* app) { app->removeTimeout(this, 0); }
};

// Closes the window with the title-bar message once the download has begun
// writing the package, from inside the installer's own event processing.
class CloseDuringDownload : public FX::FXObject {
  FXDECLARE(CloseDuringDownload)
public:
  InstallerProbe* installer = nullptr;
  std::string package;
  bool sent = false;
  bool stillOpenAfterwards = false;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* app, InstallerProbe* window, const std::string& path) {
    installer = window;
    package = path;
    app->addTimeout(this, 0, 10);
  }
};

// Once the signature check is over (its status shown, the signature file
// deleted) and before the extraction, replaces the checked package, at
// whichever of the places it may lie, by another file, with one rename.
class SwapAfterCheck : public FX::FXObject {
  FXDECLARE(SwapAfterCheck)
public:
  InstallerProbe* installer = nullptr;
  std::vector<std::pair<std::string, std::string>> places;  // package and its signature
  std::string replacement;
  bool checking = false;
  bool swapped = false;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* app, InstallerProbe* window) {
    installer = window;
    app->addTimeout(this, 0, 1);
  }
};

// Answers the first message box the installer shows, from inside its modal
// loop: yes or no. Keeps its title and the texts of its labels.
class AnswerMessageBox : public FX::FXObject {
  FXDECLARE(AnswerMessageBox)
public:
  FX::FXApp* app = nullptr;
  bool yes = false;
  bool answered = false;
  std::string title;
  std::string text;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*);
  void start(FX::FXApp* application, bool answerYes) {
    app = application;
    yes = answerYes;
    app->addTimeout(this, 0, 10);
  }
  void stop() { app->removeTimeout(this, 0); }
};

// An installer window with its two servers and a package tree, HOME holding
// a desktop folder.
class FlowWindow : public InstallerWindow {
protected:
  explicit FlowWindow(std::vector<std::string> commandLine) : InstallerWindow(std::move(commandLine)) {}

  void prepareHome(const std::string& path) override { fs::create_directories(path + "/Desktop"); }

  void SetUp() override {
    InstallerWindow::SetUp();
    if (IsSkipped()) return;
    servers = std::make_unique<Servers>(home->path() + "/servers");
    setenv("SELVAR_FTP_USER", "selvar", 1);
    setenv("SELVAR_FTP_PASSWORD", "motdepasse", 1);
    // The local FTP server speaks in clear.
    setenv("SELVAR_FTP_TLS", "off", 1);
    ASSERT_TRUE(servers->startFtp(ftpOptions())) << servers->ftp.error();
    tree = writePackageTree(home->path() + "/source");
  }

  void TearDown() override {
    servers.reset();
    InstallerWindow::TearDown();
  }

  virtual std::vector<std::string> ftpOptions() const { return {}; }

  // The installation folder, ending in "/".
  virtual std::string target() const = 0;

  void serveCatalogue(const std::string& json, const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(servers->startUpdate(json, options)) << servers->update.error();
    setenv("SELVAR_UPDATE_SERVER", servers->update.hostPort().c_str(), 1);
  }

  void next() {
    installer->handle(installer->nextButton, FXSEL(FX::SEL_COMMAND, Installer::ID_NEXT), nullptr);
  }

  void accept() {
    installer->acceptRadio->setCheck(TRUE);
    installer->handle(installer->acceptRadio, FXSEL(FX::SEL_COMMAND, Installer::ID_ACCEPT), nullptr);
  }

  // Runs the events until the result page shows, at most 60 s.
  bool waitForResult() {
    return waitUntil([&] { return installer->switcher->getCurrent() == Installer::PAGE_RESULT; }, 60000,
                     [&] { EventPause::run(app, 50); }, 0);
  }

  // "Fermer": the window closes itself.
  void fermer() {
    ASSERT_EQ(installer->nextButton->getText(), "Fermer");
    next();
    installer = nullptr;
  }

  bool installerWindowOpen() const {
    for (FX::FXWindow* w = app->getRootWindow()->getFirst(); w; w = w->getNext()) {
      if (w->isMemberOf(FXMETACLASS(Installer))) return true;
    }
    return false;
  }

  std::string desktop() const { return home->path() + "/Desktop/"; }
  std::string result() const { return installer->resultLabel->getText().text(); }
  std::string requests() const { return readFile(servers->requestsFile()); }

  std::unique_ptr<Servers> servers;
  std::string tree;
};

// The installation folder of an update run: one per test program, made
// before the application reads its arguments, emptied by each test.
inline const std::string& updateFolder() {
  static TempDir dir;
  return dir.path();
}

}  // namespace flow

#endif
