#ifndef SELVAR_TESTS_THEMEWINDOWKIT_H
#define SELVAR_TESTS_THEMEWINDOWKIT_H

#include <fox-1.6/fx.h>

#include <memory>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "lib/libguitheme/engine/ThemeImage.h"

// A picture whose every pixel tells where it lies: (x, y, 77) opaque, so a
// pixel read back from the screen names the picture pixel it came from.
inline FX::FXColor placeColor(FX::FXint x, FX::FXint y) {
  return FXRGB(x & 0xFF, y & 0xFF, 77);
}

inline std::unique_ptr<FX::ThemeImage> placePicture(FX::FXApp* app, FX::FXint w, FX::FXint h) {
  auto image = std::make_unique<FX::ThemeImage>(app, nullptr, FX::IMAGE_OWNED | FX::IMAGE_KEEP, w, h);
  for (FX::FXint y = 0; y < h; ++y) {
    for (FX::FXint x = 0; x < w; ++x) image->setPixel(x, y, placeColor(x, y));
  }
  return image;
}

// Show a window and let it paint: every pending expose is handled before
// the pixels are read.
inline void showAndPaint(FX::FXMainWindow* window) {
  FX::FXApp* app = window->getApp();
  window->create();
  window->show(FX::PLACEMENT_SCREEN);
  app->flush(TRUE);
  app->runWhileEvents();
  app->repaint();
}

// What a widget shows on the screen, read back.
inline std::unique_ptr<PixelProbe> readWidget(FX::FXWindow* widget) {
  auto probe = std::make_unique<PixelProbe>(widget->getApp(), widget->getWidth(), widget->getHeight());
  probe->grab(widget);
  return probe;
}

#endif
