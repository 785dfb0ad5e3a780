#ifndef SELVAR_FUZZ_FUZZCUSTOM_H
#define SELVAR_FUZZ_FUZZCUSTOM_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/FXArchiveCustom.h"
#include "fuzz/FuzzArchive.h"

// Arbitrary bytes as an archive of the system's own format: list, read and
// extract every entry into a folder below work. Shared by the libFuzzer
// target and the replay test.
inline int fuzzCustom(const uint8_t* data, size_t size, const std::string& work) {
  // Entries are stored whole: the stored size is the size read.
  return fuzzarchive::run<FXArchiveCustom>(nullptr, data, size, work);
}

#endif
