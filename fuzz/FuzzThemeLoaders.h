#ifndef SELVAR_FUZZ_FUZZTHEMELOADERS_H
#define SELVAR_FUZZ_FUZZTHEMELOADERS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "archive/FXArchiveBuffer.h"
#include "fuzz/FuzzFinding.h"
#include "fuzz/FuzzThemeApp.h"
#include "lib/libguitheme/engine/ThemeImageInfo.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"
#include "lib/libguitheme/engine/ThemeImagePNG.h"

// Whether a load's outcome agrees with what the file's header declared: a
// failed load leaves the image as constructed (1 x 1, no pixels), a
// successful one gives pixels of the declared size.
inline FuzzFinding checkLoad(const FX::ThemeImage& image, bool loaded, bool known, const FX::ThemeImageInfo& info) {
  if (!loaded) return image.getWidth() != 1 || image.getData() ? "a failed load changed the image" : nullptr;
  if (!known) return "a file the header check refuses was loaded";
  if (!image.getData()) return "a load gave no pixels";
  if (image.getWidth() != info.width || image.getHeight() != info.height) return "a load gave another size than declared";
  return nullptr;
}

// Arbitrary bytes as a PNG or JPEG file of a theme archive, loaded the way
// the theme loader does, then written and read back. Pictures above a
// million pixels are left out to keep each run short (the loader's own
// limit is tested apart). Shared by the libFuzzer targets and the replay test.
template <class Image>
FuzzFinding checkThemeLoader(const uint8_t* data, size_t size, bool png) {
  if (size > 64 * 1024) return nullptr;
  FXArchiveBuffer buffer;
  if (!buffer.append(data, static_cast<FX::FXint>(size))) return nullptr;
  FX::FXMemoryStream probe;
  probe.open(FX::FXStreamLoad, size, const_cast<FX::FXuchar*>(data));
  FX::ThemeImageInfo info;
  const bool known = png ? info.readPNG(probe) : info.readJPG(probe);
  probe.close();
  if (known && static_cast<FX::FXlong>(info.width) * info.height > 1000000) return nullptr;

  Image image(fuzzThemeApp(), nullptr, FX::IMAGE_KEEP);
  const bool loaded = image.loadFromBuffer(buffer);
  if (FuzzFinding finding = checkLoad(image, loaded, known, info)) return finding;
  if (!loaded) return nullptr;
  FX::FXMemoryStream out;
  out.open(FX::FXStreamSave, nullptr);
  if (!image.savePixels(out)) return "a loaded picture cannot be written";
  FX::FXuchar* bytes = nullptr;
  FX::FXuval length = 0;
  out.takeBuffer(bytes, length);
  out.close();
  FXArchiveBuffer again;
  again.adopt(bytes, static_cast<FX::FXint>(length), static_cast<FX::FXint>(length));
  Image copy(fuzzThemeApp());
  if (!copy.loadFromBuffer(again)) return "a written picture cannot be read back";
  if (copy.getWidth() != image.getWidth() || copy.getHeight() != image.getHeight()) {
    return "a picture read back has another size";
  }
  return nullptr;
}

inline FuzzFinding checkThemePNG(const uint8_t* data, size_t size) {
  return checkThemeLoader<FX::ThemeImagePNG>(data, size, true);
}

inline FuzzFinding checkThemeJPG(const uint8_t* data, size_t size) {
  return checkThemeLoader<FX::ThemeImageJPG>(data, size, false);
}

#endif
