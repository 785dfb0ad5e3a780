#ifndef SELVAR_TESTS_PIXELPROBE_H
#define SELVAR_TESTS_PIXELPROBE_H

#include <fox-1.6/fx.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Pixels read back from the X server: a drawable copied into a client-side
// image. Colours come back opaque (the 24-bit screen keeps no alpha).
class PixelProbe {
public:
  PixelProbe(FX::FXApp* app, FX::FXint w, FX::FXint h)
      : image(std::make_unique<FX::FXImage>(app, nullptr, FX::IMAGE_OWNED | FX::IMAGE_KEEP, w, h)) {}

  // An off-screen image of one colour, to draw into and read back.
  void fill(FX::FXColor color) {
    for (FX::FXint j = 0; j < image->getHeight(); ++j) {
      for (FX::FXint i = 0; i < image->getWidth(); ++i) image->setPixel(i, j, color);
    }
    if (image->id()) {
      image->render();
    } else {
      image->create();
    }
  }

  FX::FXImage* target() { return image.get(); }

  // Copy what a window (or any drawable) shows at its origin.
  void grab(FX::FXDrawable* source, FX::FXint sx = 0, FX::FXint sy = 0) {
    if (!image->id()) image->create();
    {
      FX::FXDCWindow dc(image.get());
      dc.drawArea(source, sx, sy, image->getWidth(), image->getHeight(), 0, 0);
    }
    image->restore();
  }

  // Read what was drawn into the image itself.
  void read() { image->restore(); }

  FX::FXColor at(FX::FXint x, FX::FXint y) const { return image->getPixel(x, y) | FXRGBA(0, 0, 0, 255); }

private:
  std::unique_ptr<FX::FXImage> image;
};

// A colour as "#rrggbb" for failure messages.
inline std::string hexColor(FX::FXColor c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", FXREDVAL(c), FXGREENVAL(c), FXBLUEVAL(c));
  return text;
}

#endif
