#include <fox-1.6/fx.h>

#include "Installer.h"

using namespace FX;

int main(int argc, char* argv[]) {
  FXApp app("Install", FXString::null);
  app.init(argc, argv);
  Installer* installer = new Installer(&app);
  app.create();
  installer->show(PLACEMENT_SCREEN);
  return app.run();
}
