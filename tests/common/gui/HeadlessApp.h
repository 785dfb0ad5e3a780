#ifndef SELVAR_TESTS_HEADLESSAPP_H
#define SELVAR_TESTS_HEADLESSAPP_H

#include <fox-1.6/fx.h>

// A toolkit application that is never opened: enough for images, visuals
// and drawing contexts that do not reach a window system.
inline FX::FXApp* headlessApp() {
  static FX::FXApp* app = new FX::FXApp("ThemeTest", FX::FXString::null);
  return app;
}

#endif
