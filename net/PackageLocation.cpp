#include "net/PackageLocation.h"

using namespace FX;

namespace {

const FXint maxPort = 65535;

// A port written as 1 to 5 decimal digits with a value from 1 to 65535; -1 otherwise.
FXint portNumber(const FXString& text) {
  if (text.empty() || text.length() > 5) return -1;
  FXint value = 0;
  for (FXint i = 0; i < text.length(); ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value >= 1 && value <= maxPort ? value : -1;
}

}  // namespace

PackageLocation PackageLocation::parse(const FXString& answer) {
  FXString text = answer;
  // The server ends its line with a line feed (maybe CR LF).
  while (!text.empty() && (text[text.length() - 1] == '\n' || text[text.length() - 1] == '\r')) {
    text.trunc(text.length() - 1);
  }
  PackageLocation location;
  const FXint first = text.find('/');
  const FXint last = text.rfind('/');
  FXString server;
  if (first < 0) {
    location.file = text;
    server = text;
  } else {
    location.file = text.mid(last + 1, text.length() - last - 1);
    server = text.left(first);
  }
  const FXint colon = server.find(':');
  if (colon < 0) {
    location.host = server;
  } else {
    location.host = server.left(colon);
    location.port = portNumber(server.mid(colon + 1, server.length() - colon - 1));
  }
  return location;
}

FXString PackageLocation::server() const {
  return port > 0 ? host + ":" + FXStringVal(port) : host;
}

// "\\" separates folders on Windows, and a control character has no place in a file name.
bool PackageLocation::fileUsable() const {
  if (file.empty() || file == "." || file == "..") return false;
  for (FXint i = 0; i < file.length(); ++i) {
    const FXuchar c = static_cast<FXuchar>(file[i]);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool PackageLocation::serverUsable() const {
  return !host.empty() && port >= 0;
}
