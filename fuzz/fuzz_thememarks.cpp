/*
 * libFuzzer entry: checkThemeMarks judges each input, and fuzzVerdict turns that finding into the
 * return value.
 */
#include "fuzz/FuzzThemeMarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzVerdict(checkThemeMarks(data, size));
}
