#ifndef SELVAR_TESTS_INSTALLERHARNESS_H
#define SELVAR_TESTS_INSTALLERHARNESS_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Installer.h"
#include "common/TempDir.h"
#include "common/Wait.h"
#include "common/gui/GuiTestApp.h"
#include "lib/libguitheme/layout/themematrix.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

// Opens the installer's fields to the tests.
class InstallerProbe : public Installer {
public:
  explicit InstallerProbe(FX::FXApp* app) : Installer(app) {}
  using Installer::bigIcon;
  using Installer::miniIcon;
  using Installer::switcher;
  using Installer::progressBar;
  using Installer::acceptRadio;
  using Installer::refuseRadio;
  using Installer::minorRadio;
  using Installer::majorRadio;
  using Installer::shopLabel;
  using Installer::folderLabel;
  using Installer::welcomeLabel;
  using Installer::versionLabel;
  using Installer::warningLabel;
  using Installer::statusLabel;
  using Installer::resultLabel;
  using Installer::contractText;
  using Installer::nextButton;
  using Installer::cancelButton;
  using Installer::shopField;
  using Installer::folderField;
  using Installer::shopMatrix;
  using Installer::versionMatrix;
  using Installer::banner;
};

// An installer window built on the program's one application, whose
// command line each test program chooses, with HOME in a fresh folder.
class InstallerWindow : public ::testing::Test {
protected:
  explicit InstallerWindow(std::vector<std::string> commandLine) : args(std::move(commandLine)) {}

  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    home = std::make_unique<TempDir>();
    setenv("HOME", home->path().c_str(), 1);
    prepareHome(home->path());
    app = guiTestApp(args);
    installer = new InstallerProbe(app);
    installer->create();
    installer->show(FX::PLACEMENT_SCREEN);
    activate(installer);
  }

  void TearDown() override {
    delete installer;
    installer = nullptr;
    home.reset();
  }

  // Called with the fresh HOME before the window is built.
  virtual void prepareHome(const std::string&) {}

  // Runs the events until the 60 ms focus timer has put the focus where the
  // mode wants it (Suivant for an update, started with arguments, else the
  // shop field), at most 5 s.
  bool waitForFocusTimer() {
    FX::FXWindow* wanted = args.size() > 1 ? static_cast<FX::FXWindow*>(installer->nextButton)
                                           : static_cast<FX::FXWindow*>(installer->shopField);
    return waitUntil([&] { return focusedWidget(installer) == wanted; }, 5000,
                     [&] { EventPause::run(app, 10); }, 0);
  }

  long press(FX::FXuint code, const char* text = "") {
    FX::FXEvent event = keyEvent(code, text);
    long handled = installer->handle(app, FXSEL(FX::SEL_KEYPRESS, 0), &event);
    event.type = FX::SEL_KEYRELEASE;
    installer->handle(app, FXSEL(FX::SEL_KEYRELEASE, 0), &event);
    return handled;
  }

  std::vector<std::string> args;
  std::unique_ptr<TempDir> home;
  FX::FXApp* app = nullptr;
  InstallerProbe* installer = nullptr;
};

#endif
