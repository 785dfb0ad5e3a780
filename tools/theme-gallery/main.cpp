// The widget gallery: theme-gallery [--page NAME] [--screenshot FILE] [--list]
// Loads the theme beside the program (the sample theme the build draws)
// and shows the themed widgets, one page at a time; --page chooses the
// page shown first, --list prints the pages' names, and with --screenshot
// it saves a PNG of the window once painted and exits.

#include <cstdio>
#include <cstring>

#include "GalleryPage.h"
#include "GalleryWindow.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/Theming.h"
#include "support/Paths.h"

int main(int argc, char** argv) {
  FX::FXString screenshot;
  int page = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) {
      page = galleryPageIndex(argv[++i]);
      if (page < 0) {
        std::fprintf(stderr, "theme-gallery: no page named %s (see --list)\n", argv[i]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--list") == 0) {
      for (int p = 0; p < galleryPageCount; ++p) std::printf("%s\n", galleryPages[p].name);
      return 0;
    }
  }
  FX::FXApp app("ThemeGallery", FX::FXString::null);
  app.init(argc, argv);
  initPaths(app.getArgv());
  // The scheme first: its gradient table is read by the widgets that paint
  // gradients; the theme's own colours then take precedence.
  applyScheme("Standard", &app);
  Theming theme;
  theme.setColors(&app);
  if (!theme.loadWidgets(&app, programFolder) || !theme.loadIcons(&app, programFolder)) {
    std::fprintf(stderr, "theme-gallery: no theme in %s/theme\n", programFolder.text());
    releaseSchemeGradients();
    return 1;
  }
  currentTheme = &theme;
  new GalleryWindow(&app, &theme, page, screenshot);
  app.create();
  const int status = app.run();
  currentTheme = nullptr;
  releaseSchemeGradients();
  return status;
}
