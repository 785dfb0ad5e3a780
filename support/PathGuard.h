#ifndef SELVAR_PATHGUARD_H
#define SELVAR_PATHGUARD_H

#include <fox-1.6/fx.h>

/*
 * The check every path read back from the disk passes before the installer
 * acts on it: a relative path that stays inside its folder, and that
 * reaches its file without going through a link.
 */
class PathGuard {
public:
  /// True for a "/"-separated path below a folder: not empty, no leading
  /// "/", no drive letter, no "\\", no NUL byte, no empty, "." or ".." component
  static bool plainRelative(const FX::FXString& path);

  /// True when no component of relative (a plainRelative path) below folder
  /// (ending in "/") is a link, a reparse point or anything but a folder,
  /// the last component excepted, which may also be a file or missing
  static bool noLinkBelow(const FX::FXString& folder, const FX::FXString& relative);
};

#endif
