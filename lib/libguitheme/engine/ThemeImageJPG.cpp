/*
 * Loads and saves JPEG theme images. loadPixels runs ThemeImageInfo's header check, which refuses
 * cut-short or oversized files and leaves the stream where it started. Only then does it let the
 * toolkit decode, and it swaps the new pixels in only on success.
 */
#include "lib/libguitheme/engine/ThemeImageJPG.h"

#include <fox-1.6/FXJPGImage.h>

#include "lib/libguitheme/engine/ThemeImageInfo.h"
#include "lib/libguitheme/engine/ThemeImageStream.h"

namespace FX {

FXIMPLEMENT(ThemeImageJPG, ThemeImage, nullptr, 0)

ThemeImageJPG::ThemeImageJPG(FXApp* a, const void* pix, FXuint opts, FXint w, FXint h, FXint q)
    : ThemeImage(a, nullptr, opts, w, h), quality(q) {
  if (pix) ThemeImageStream::loadUnbounded(*this, pix);
}

bool ThemeImageJPG::savePixels(FXStream& store) const {
  return fxsaveJPG(store, data, width, height, quality);
}

bool ThemeImageJPG::loadPixels(FXStream& store) {
  ThemeImageInfo info;
  if (!info.readJPG(store)) return false;
  FXColor* pixels = nullptr;
  FXint w = 0, h = 0;
  FXint q = quality;
  if (!fxloadJPG(store, pixels, w, h, q)) {
    // The toolkit's reader leaves what it had allocated when the data fails.
    FXFREE(&pixels);
    return false;
  }
  setData(pixels, IMAGE_OWNED, w, h);
  // A table that yields no quality keeps the one set before, 75 by default, for the next
  // savePixels.
  if (info.quality > 0) quality = info.quality;
  return true;
}

bool ThemeImageJPG::loadFromBuffer(const FXArchiveBuffer& buffer) {
  return ThemeImageStream::loadBuffer(*this, buffer);
}

ThemeImageJPG::~ThemeImageJPG() {}

}  // namespace FX
