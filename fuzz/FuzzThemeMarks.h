#ifndef SELVAR_FUZZ_FUZZTHEMEMARKS_H
#define SELVAR_FUZZ_FUZZTHEMEMARKS_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzFinding.h"
#include "fuzz/FuzzThemeApp.h"
#include "lib/libguitheme/engine/ThemeImage.h"

// Arbitrary bytes as a theme picture's file name: the first four bytes give
// the picture's size and a size to stretch it to, the rest is the name.
// Whatever the marks, every operation that reads them must stay inside the
// pixel buffers (the sanitizers watch), and a stretch must keep the last
// mark on the size. Shared by the libFuzzer target and the replay test.
inline FuzzFinding checkThemeMarks(const uint8_t* data, size_t size) {
  if (size < 4 || size > 4096) return nullptr;
  const FX::FXint w = 1 + data[0] % 64, h = 1 + data[1] % 64;
  const FX::FXint tw = data[2], th = data[3];
  FX::ThemeImage image(fuzzThemeApp(), nullptr, FX::IMAGE_OWNED, w, h);
  for (FX::FXint k = 0; k < w * h; ++k) image.getData()[k] = static_cast<FX::FXColor>(k * 2654435761u);
  image.decode(FX::FXString(reinterpret_cast<const char*>(data + 4), static_cast<FX::FXint>(size - 4)));

  auto closed = [&image] {
    return image.getHMarks().back() == image.getWidth() && image.getVMarks().back() == image.getHeight();
  };
  image.stretch(tw, th);
  if (!closed()) return "the marks no longer close on the size after a stretch";
  image.stretch(w, h);
  if (!closed()) return "the marks no longer close on the size after stretching back";
  image.stretch(tw + w, th / 2 + h);
  if (!closed()) return "the marks no longer close on the size after a second stretch";
  // Marks scaled with the pixels, then marks that no longer fit the size.
  image.scale(tw / 3 + 1, th / 3 + 1);
  image.stretch(tw, th);
  image.crop(0, 0, image.getWidth() / 2 + 1, image.getHeight() + 1);
  image.stretch(tw + 1, th + 1);
  image.rotate(90);
  image.stretch(tw, th);
  image.xshear(data[2] - 128, 0);
  image.stretch(tw, th);
  return nullptr;
}

#endif
