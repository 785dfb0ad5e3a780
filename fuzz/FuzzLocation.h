#ifndef SELVAR_FUZZ_FUZZLOCATION_H
#define SELVAR_FUZZ_FUZZLOCATION_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/PackageLocation.h"

// Read arbitrary bytes as the update server's package-location answer and
// check what the installer relies on: the file name never leads out of the
// installation folder once judged usable, and a usable location written
// back as "server/file" reads the same. Shared by the libFuzzer target and
// the replay test.
inline int fuzzLocation(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  // The answer reaches the parser as a C string: it ends at the first zero.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();
  PackageLocation location = PackageLocation::parse(FX::FXString(text.c_str()));
  if (location.port < -1 || location.port > 65535) abort();
  if (location.host.find(':') >= 0 || location.host.find('/') >= 0) abort();
  if (location.fileUsable()) {
    const FX::FXString& file = location.file;
    if (file.empty() || file == "." || file == "..") abort();
    if (file.find('/') >= 0 || file.find('\\') >= 0 || file.find('\n') >= 0 || file.find('\r') >= 0) abort();
  }
  if (location.fileUsable() && location.serverUsable()) {
    PackageLocation again = PackageLocation::parse(location.server() + "/" + location.file);
    if (again.host != location.host || again.port != location.port || again.file != location.file) abort();
  }
  return 0;
}

#endif
