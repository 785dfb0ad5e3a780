/*
 * Loads and saves PNG theme images. loadPixels first checks the chunks with ThemeImageInfo, which
 * refuses cut-short or oversized files and leaves the stream where it started, and only then lets
 * the toolkit decode.
 */
#include "lib/libguitheme/engine/ThemeImagePNG.h"

#include <fox-1.6/FXPNGImage.h>

#include "lib/libguitheme/engine/ThemeImageInfo.h"
#include "lib/libguitheme/engine/ThemeImageStream.h"

namespace FX {

FXIMPLEMENT(ThemeImagePNG, ThemeImage, nullptr, 0)

ThemeImagePNG::ThemeImagePNG(FXApp* a, const void* pix, FXuint opts, FXint w, FXint h)
    : ThemeImage(a, nullptr, opts, w, h) {
  if (pix) ThemeImageStream::loadUnbounded(*this, pix);
}

bool ThemeImagePNG::savePixels(FXStream& store) const {
  return fxsavePNG(store, data, width, height);
}

bool ThemeImagePNG::loadPixels(FXStream& store) {
  ThemeImageInfo info;
  if (!info.readPNG(store)) return false;
  FXColor* pixels = nullptr;
  FXint w = 0, h = 0;
  if (!fxloadPNG(store, pixels, w, h)) {
    // The toolkit's reader leaves what it had allocated when the data fails.
    FXFREE(&pixels);
    return false;
  }
  // Reached only after both checks pass, so a refused or broken file leaves the old pixels in
  // place.
  setData(pixels, IMAGE_OWNED, w, h);
  return true;
}

bool ThemeImagePNG::loadFromBuffer(const FXArchiveBuffer& buffer) {
  return ThemeImageStream::loadBuffer(*this, buffer);
}

ThemeImagePNG::~ThemeImagePNG() {}

}  // namespace FX
