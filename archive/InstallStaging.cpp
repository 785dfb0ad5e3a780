/*
 * Rounds a file's size up to whole disk blocks for staging space checks.
 */
#include "archive/InstallStaging.h"

using namespace FX;

FXulong InstallStaging::blocksFor(FXlong bytes) {
  const FXulong n = bytes > 0 ? static_cast<FXulong>(bytes) : 0;
  // Rounds up: 1 byte gives 4096, 4097 give 8192; zero or negative gives 0.
  return (n + blockSize - 1) / blockSize * blockSize;
}

InstallStaging::~InstallStaging() {}
