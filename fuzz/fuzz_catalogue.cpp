/*
 * libFuzzer entry that passes each input to fuzzCatalogue and returns its result.
 */
#include "fuzz/FuzzCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzCatalogue(data, size);
}
