#ifndef SELVAR_TESTS_THEMEIMAGETESTKIT_H
#define SELVAR_TESTS_THEMEIMAGETESTKIT_H

#include <fox-1.6/fx.h>

#include <memory>
#include <vector>

#include "lib/libguitheme/engine/ThemeImage.h"

// A picture whose every pixel tells where it came from: red is the column,
// green the row, blue a mix of both, alpha opaque (up to 256 x 256).
inline FX::FXColor sourcePixel(FX::FXint i, FX::FXint j) {
  return FXRGBA(i, j, (i * 7 + j * 13) & 0xFF, 255);
}

inline std::unique_ptr<FX::ThemeImage> patternImage(FX::FXApp* app, FX::FXint w, FX::FXint h) {
  auto image = std::make_unique<FX::ThemeImage>(app, nullptr, FX::IMAGE_OWNED | FX::IMAGE_KEEP, w, h);
  for (FX::FXint j = 0; j < h; ++j) {
    for (FX::FXint i = 0; i < w; ++i) image->setPixel(i, j, sourcePixel(i, j));
  }
  return image;
}

inline std::unique_ptr<FX::ThemeImage> plainImage(FX::FXApp* app, FX::FXint w, FX::FXint h, FX::FXColor color) {
  auto image = std::make_unique<FX::ThemeImage>(app, nullptr, FX::IMAGE_OWNED | FX::IMAGE_KEEP, w, h);
  for (FX::FXint j = 0; j < h; ++j) {
    for (FX::FXint i = 0; i < w; ++i) image->setPixel(i, j, color);
  }
  return image;
}

inline std::vector<FX::FXColor> pixelsOf(const FX::ThemeImage& image) {
  const FX::FXColor* data = image.getData();
  return std::vector<FX::FXColor>(data, data + image.getWidth() * image.getHeight());
}

#endif
