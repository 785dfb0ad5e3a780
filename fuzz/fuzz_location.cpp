/*
 * libFuzzer entry that passes each input to fuzzLocation and returns its result.
 */
#include "fuzz/FuzzLocation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzLocation(data, size);
}
