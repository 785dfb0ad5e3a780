#include <fox-1.6/fx.h>

#include <cstdio>

#include "Installer.h"
#include "UnattendedOptions.h"
#include "UnattendedRun.h"
#include "support/Log.h"
#include "support/Settings.h"

using namespace FX;

int main(int argc, char* argv[]) {
  // A run without window never meets the toolkit's application, which
  // would want a display: it must work over ssh and from scheduled tasks.
  const UnattendedOptions options(argc, argv);
  if (options.wanted()) return UnattendedRun(stdout, stderr).run(options, argv);
  FXApp app("Install", FXString::null);
  app.init(argc, argv);
  // Off unless the settings name a file: diagnostics on demand in the field.
  setLogPath(Settings::logPath());
  Installer* installer = new Installer(&app);
  app.create();
  installer->show(PLACEMENT_SCREEN);
  return app.run();
}
