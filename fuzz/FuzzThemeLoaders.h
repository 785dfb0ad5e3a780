#ifndef SELVAR_FUZZ_FUZZTHEMELOADERS_H
#define SELVAR_FUZZ_FUZZTHEMELOADERS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "archive/FXArchiveBuffer.h"
#include "fuzz/FuzzThemeApp.h"
#include "lib/libguitheme/ThemeImageInfo.h"
#include "lib/libguitheme/ThemeImageJPG.h"
#include "lib/libguitheme/ThemeImagePNG.h"

// Arbitrary bytes as a PNG or JPEG file of a theme archive, loaded the way
// the theme loader does, then written and read back. Pictures above a
// million pixels are left out to keep each run short (the loader's own
// limit is tested apart). Shared by the libFuzzer targets and the replay test.
template <class Image>
int fuzzThemeLoader(const uint8_t* data, size_t size, bool png) {
  if (size > 64 * 1024) return 0;
  FXArchiveBuffer buffer;
  if (!buffer.append(data, static_cast<FX::FXint>(size))) return 0;
  FX::FXMemoryStream probe;
  probe.open(FX::FXStreamLoad, size, const_cast<FX::FXuchar*>(data));
  FX::ThemeImageInfo info;
  const bool known = png ? info.readPNG(probe) : info.readJPG(probe);
  probe.close();
  if (known && static_cast<FX::FXlong>(info.width) * info.height > 1000000) return 0;

  Image image(fuzzThemeApp(), nullptr, FX::IMAGE_KEEP);
  if (!image.loadFromBuffer(buffer)) {
    if (image.getWidth() != 1 || image.getData()) abort();  // a failed load changes nothing
    return 0;
  }
  if (!known || image.getWidth() != info.width || image.getHeight() != info.height) abort();
  FX::FXMemoryStream out;
  out.open(FX::FXStreamSave, nullptr);
  if (!image.savePixels(out)) abort();
  FX::FXuchar* bytes = nullptr;
  FX::FXuval length = 0;
  out.takeBuffer(bytes, length);
  out.close();
  FXArchiveBuffer again;
  again.adopt(bytes, static_cast<FX::FXint>(length), static_cast<FX::FXint>(length));
  Image copy(fuzzThemeApp());
  if (!copy.loadFromBuffer(again) || copy.getWidth() != image.getWidth() || copy.getHeight() != image.getHeight()) {
    abort();
  }
  return 0;
}

inline int fuzzThemePNG(const uint8_t* data, size_t size) {
  return fuzzThemeLoader<FX::ThemeImagePNG>(data, size, true);
}

inline int fuzzThemeJPG(const uint8_t* data, size_t size) {
  return fuzzThemeLoader<FX::ThemeImageJPG>(data, size, false);
}

#endif
