#ifndef SELVAR_PLATFORM_H
#define SELVAR_PLATFORM_H

#include <fox-1.6/fx.h>

/*
 * The few places where the installer depends on the operating system.
 * One source file per platform implements them (platform_posix.cpp on
 * Linux); the build compiles exactly one of them.
 */

/// Where a fresh installation goes, ending in "/"
FX::FXString defaultInstallFolder();

/// Outcome of writing a desktop shortcut
enum class ShortcutStatus {
  Written,   ///< Shortcut file (and any companion launcher) written
  NotBuilt,  ///< The link could not be put together from its parts
  NotSaved   ///< The link could not be written to the desktop
};

/// Write the shell link linkFile pointing at target, with a description and
/// an icon file and index; the platform may write a native launcher beside it
ShortcutStatus writeShortcut(const FX::FXString& linkFile, const FX::FXString& target,
                             const FX::FXString& description, const FX::FXString& iconFile,
                             FX::FXint iconIndex);

/// Wait for a thread started with FXThread::start() to end and release it,
/// even when it has already returned; false for a null or unknown thread
bool joinThread(FX::FXThreadID thread);

/// Delete one file; folders are left alone; false when nothing was deleted
bool deleteOneFile(const FX::FXString& path);

#endif
