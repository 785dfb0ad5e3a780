/*
 * Splits a server's answer into a host, an optional port and a file name, and decides whether that
 * location can be used. A port that is not a decimal number from 1 to 65535 of at most five digits
 * is stored as -1, which serverUsable rejects. accountAllowed lets the FTP account go to a host
 * only in three cases: the update server is authenticated, the host is the update server's, or the
 * host and port match an entry of the ftpHosts setting.
 */
#include "net/PackageLocation.h"

#include "net/UpdateServer.h"
#include "support/Settings.h"

using namespace FX;

namespace {

const FXint maxPort = 65535;
const FXint ftpPort = 21;

// A port written as 1 to 5 decimal digits with a value from 1 to 65535; -1 otherwise.
FXint portNumber(const FXString& text) {
  // The five-digit cap keeps the value within range of an int before the range check; "00021"
  // still gives 21.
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
    // Middle folders are dropped: "srv:2121/a/pkg.zip" gives file "pkg.zip" and server "srv:2121".
    location.file = text.mid(last + 1, text.length() - last - 1);
    server = text.left(first);
  }
  const FXint colon = server.find(':');
  if (colon < 0) {
    location.host = server;
  } else {
    location.host = server.left(colon);
    // An empty port, as in "srv:", gives -1.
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

bool PackageLocation::accountAllowed() const {
  if (updateServerAuthenticated()) return true;
  if (!host.empty() && comparecase(host, updateServerHost()) == 0) return true;
  FXString list = Settings::ftpHosts();
  list.substitute(',', ' ');
  list.substitute(';', ' ');
  list.simplify();
  if (list.empty()) return false;
  // Entries may be separated by commas, semicolons or blanks.
  for (FXint i = 0; i < list.contains(' ') + 1; ++i) {
    const PackageLocation entry = parse(list.section(' ', i));
    if (entry.port < 0) continue;
    // An entry without a colon matches any port. Otherwise a port of 0 counts as 21 on both sides,
    // so "srv:21" matches a location with port 0.
    const bool anyPort = entry.port == 0 && list.section(' ', i).find(':') < 0;
    const bool portMatches = anyPort || (entry.port > 0 ? entry.port : ftpPort) == (port > 0 ? port : ftpPort);
    if (comparecase(entry.host, host) == 0 && portMatches) return true;
  }
  return false;
}
