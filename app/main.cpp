#include <fox-1.6/fx.h>

#include "Installer.h"
#include "support/Log.h"
#include "support/Settings.h"

using namespace FX;

int main(int argc, char* argv[]) {
  FXApp app("Install", FXString::null);
  app.init(argc, argv);
  // Off unless the settings name a file: diagnostics on demand in the field.
  setLogPath(Settings::logPath());
  Installer* installer = new Installer(&app);
  app.create();
  installer->show(PLACEMENT_SCREEN);
  return app.run();
}
