#ifndef SELVAR_TESTS_GUITESTAPP_H
#define SELVAR_TESTS_GUITESTAPP_H

#include <fox-1.6/fx.h>
#include <fox-1.6/fxkeys.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Wait.h"

// The one toolkit application of a GUI test program, opened on first use
// (so that listing the tests needs no X server) with the given arguments;
// later calls return it whatever they pass.
inline FX::FXApp* guiTestApp(const std::vector<std::string>& args = {"test"}) {
  static std::vector<std::string> storage;
  static std::vector<char*> argv;
  static int argc = 0;
  static FX::FXApp* app = nullptr;
  if (!app) {
    storage = args;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(storage.size());
    app = new FX::FXApp("Install", FX::FXString::null);
    app->init(argc, argv.data(), false);
    // A busy X server now and then turns a new connection away: ask again
    // for a while before giving up.
    if (!waitUntil([] { return app->openDisplay(); }, 10000, 50)) {
      std::fprintf(stderr, "cannot open the X display\n");
      std::exit(1);
    }
    app->create();
  }
  return app;
}

// True when an X server is there to open.
inline bool haveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Runs the event loop for the given time, timers included.
class EventPause : public FX::FXObject {
  FXDECLARE(EventPause)
public:
  FX::FXuint done = 0;
  long onTimeout(FX::FXObject*, FX::FXSelector, void*) {
    done = 1;
    return 1;
  }
  static void run(FX::FXApp* app, FX::FXuint ms) {
    EventPause pause;
    app->addTimeout(&pause, 0, ms);
    app->runUntil(pause.done);
    app->removeTimeout(&pause, 0);
  }
};

// A key press as the X server would deliver it to the focused shell.
inline FX::FXEvent keyEvent(FX::FXuint code, const char* text = "", FX::FXuint state = 0) {
  FX::FXEvent event;
  event.type = FX::SEL_KEYPRESS;
  event.code = code;
  event.state = state;
  event.text = text;
  return event;
}

// Tell a shell it has the keyboard focus, as the X server does for the
// active window (there is no window manager under Xvfb to activate it).
inline void activate(FX::FXWindow* shell) {
  FX::FXEvent event;
  event.type = FX::SEL_FOCUSIN;
  shell->handle(shell->getApp(), FXSEL(FX::SEL_FOCUSIN, 0), &event);
}

// The widget at the end of a window's focus chain.
inline FX::FXWindow* focusedWidget(FX::FXWindow* window) {
  while (window->getFocus()) window = window->getFocus();
  return window;
}

#endif
