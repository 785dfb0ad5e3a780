#ifndef SELVAR_FUZZ_FUZZTHEMETABLE_H
#define SELVAR_FUZZ_FUZZTHEMETABLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "fuzz/FuzzFinding.h"
#include "fuzz/FuzzThemeApp.h"
#include "lib/libguitheme/engine/ThemeImageInfo.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"
#include "lib/libguitheme/table/themetable.h"

// Arbitrary bytes as the JPEG file of a table's picture cell, made into a
// thumbnail the way the table does on first drawing. The bytes sit in a
// block of exactly their size, so that the sanitizers see any read beyond
// them. Pictures above a million pixels are left out to keep each run
// short. Shared by the libFuzzer target and the replay test.
inline FuzzFinding checkThemeTablePicture(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return nullptr;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  std::memcpy(bytes.get(), data, size);
  FX::FXMemoryStream probe;
  probe.open(FX::FXStreamLoad, size, bytes.get());
  FX::ThemeImageInfo info;
  const bool known = info.readJPG(probe);
  probe.close();
  if (known && static_cast<FX::FXlong>(info.width) * info.height > 1000000) return nullptr;

  const FX::FXint side = 18;  // the fit of a default table row
  std::unique_ptr<FX::ThemeImageJPG> thumbnail(
      ThemeTable::makeThumbnail(fuzzThemeApp(), bytes.get(), static_cast<FX::FXlong>(size), side));
  if (!thumbnail) return nullptr;
  if (!known) return "a file the header check refuses made a thumbnail";
  if (!thumbnail->getData()) return "a thumbnail without pixels";
  const FX::FXint w = thumbnail->getWidth(), h = thumbnail->getHeight();
  if (w < 1 || h < 1 || w > side || h > side) return "a thumbnail outside its square";
  if (w != side && h != side) return "a thumbnail that does not fill its square on one side";
  return nullptr;
}

#endif
