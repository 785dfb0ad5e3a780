#include <cstdio>

#include "fuzz/FuzzXmlDoc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The parser reports failed element contents on standard output.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzXmlDoc(data, size);
}
