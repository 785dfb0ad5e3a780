/*
 * Checks the relative paths the installer reads back. plainRelative looks only at the text, while
 * noLinkBelow looks at the disk, testing each prefix with entryKind, which does not follow links.
 */
#include "support/PathGuard.h"

#include <cstring>

#include "support/Platform.h"

using namespace FX;

bool PathGuard::plainRelative(const FXString& path) {
  const FXint n = path.length();
  // A NUL byte would cut the path short where the system reads it.
  if (n == 0 || static_cast<FXint>(std::strlen(path.text())) != n) return false;
  if (path.find('\\') >= 0 || path[0] == '/') return false;
  if (n >= 2 && path[1] == ':' && Ascii::isLetter(path[0])) return false;
  FXint start = 0;
  // Checks each "/"-separated component in turn: "a/b" checks "a" then "b". A trailing "/" leaves
  // an empty last component and is refused.
  while (start <= n) {
    FXint end = path.find('/', start);
    if (end < 0) end = n;
    const FXint length = end - start;
    if (length == 0) return false;
    if (path[start] == '.' && (length == 1 || (length == 2 && path[start + 1] == '.'))) return false;
    start = end + 1;
  }
  return true;
}

bool PathGuard::noLinkBelow(const FXString& folder, const FXString& relative) {
  FXint start = 0;
  for (;;) {
    const FXint slash = relative.find('/', start);
    const bool last = slash < 0;
    const EntryKind kind = entryKind(folder + (last ? relative : relative.left(slash)));
    if (last) return kind != EntryKind::Other;
    // A missing folder has nothing below it that could be a link.
    if (kind == EntryKind::Missing) return true;
    if (kind != EntryKind::Folder) return false;
    start = slash + 1;
  }
}
