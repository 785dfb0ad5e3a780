/*
 * libFuzzer target handing each input to fuzzDelta, with fuzzarchive::runFolder as its work
 * folder.
 */
#include "fuzz/FuzzArchive.h"
#include "fuzz/FuzzDelta.h"

// runFolder is called once before any input; its value is discarded here.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzarchive::runFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzDelta(data, size, fuzzarchive::runFolder());
}
