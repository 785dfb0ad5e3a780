/*
 * libFuzzer entry checking table-cell JPEG thumbnails; it carries the toolkit leak suppressions.
 */
#include "fuzz/FuzzThemeTable.h"
#include "fuzz/FuzzToolkitLeaks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzVerdict(checkThemeTablePicture(data, size));
}
