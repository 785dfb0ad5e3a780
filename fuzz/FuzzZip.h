#ifndef SELVAR_FUZZ_FUZZZIP_H
#define SELVAR_FUZZ_FUZZZIP_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/FXArchiveZip.h"
#include "fuzz/FuzzArchive.h"

// Arbitrary bytes as a ZIP archive: list, read and extract every entry into
// a folder below work. Shared by the libFuzzer target and the replay test.
inline int fuzzZip(const uint8_t* data, size_t size, const std::string& work) {
  auto inflated = [](const FXArchiveItem* item) -> FX::FXulong {
    return static_cast<const FXArchiveZipItem*>(item)->getUncompressedSize();
  };
  return fuzzarchive::run<FXArchiveZip>(inflated, data, size, work);
}

#endif
