#ifndef SELVAR_FUZZ_FUZZTHEMEAPP_H
#define SELVAR_FUZZ_FUZZTHEMEAPP_H

#include <fox-1.6/fx.h>

// Theme images need a toolkit application but no window system: the one
// of the process, or one that is never opened.
inline FX::FXApp* fuzzThemeApp() {
  if (FX::FXApp* app = FX::FXApp::instance()) return app;
  static FX::FXApp* app = new FX::FXApp("ThemeFuzz", FX::FXString::null);
  return app;
}

#endif
