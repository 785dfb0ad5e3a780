// The widget gallery: theme-gallery [--screenshot FILE]
// Loads the theme beside the program (the sample theme the build draws)
// and shows every themed widget; with --screenshot it saves a PNG of the
// window once painted and exits.

#include <cstdio>
#include <cstring>

#include "GalleryWindow.h"
#include "lib/libguitheme/Theming.h"
#include "support/Paths.h"

int main(int argc, char** argv) {
  FX::FXString screenshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) screenshot = argv[++i];
  }
  FX::FXApp app("ThemeGallery", FX::FXString::null);
  app.init(argc, argv);
  initPaths(app.getArgv());
  Theming theme;
  theme.setColors(&app);
  if (!theme.loadWidgets(&app) || !theme.loadIcons(&app)) {
    std::fprintf(stderr, "theme-gallery: no theme in %s/theme\n", programFolder.text());
    return 1;
  }
  currentTheme = &theme;
  new GalleryWindow(&app, &theme, screenshot);
  app.create();
  const int status = app.run();
  currentTheme = nullptr;
  return status;
}
