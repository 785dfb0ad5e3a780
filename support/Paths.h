#ifndef SELVAR_PATHS_H
#define SELVAR_PATHS_H

#include <fox-1.6/fx.h>

#include "support/Platform.h"

/*
 * Program paths and the desktop shortcut.
 *
 * The two folders are empty at program start and set once by initPaths,
 * on the GUI thread, before any worker thread exists; afterwards they are
 * only read. Both use "/" as separator and carry no trailing "/".
 */

/// Folder of the running program; the theme archives lie below it
extern FX::FXString programFolder;

/// The user's desktop folder, where createShortcut writes
extern FX::FXString desktopFolder;

/// Set the process locale (numbers always with ".") and both folders from
/// the program's argument vector as the toolkit application holds it
void initPaths(const FX::FXchar* const* argv);

/// The installation folder spelt once for every step: blanks around it
/// dropped, "\\" as "/", ending in exactly one "/"; a blank folder stays
/// empty, so that it is refused as blank rather than taken for the root
FX::FXString installFolderPath(const FX::FXString& given);

/// Put a shortcut named linkName on the user's desktop (desktopFolder),
/// starting folder/exeName with the icon folder/selvar.ico; a failure is
/// also written to the log
ShortcutStatus createShortcut(const FX::FXString& folder, const FX::FXString& exeName,
                    const FX::FXString& linkName);

/// createShortcut with the shortcut put in the folder desktop instead
ShortcutStatus createShortcutOn(const FX::FXString& desktop, const FX::FXString& folder,
                                const FX::FXString& exeName, const FX::FXString& linkName);

/// Suspend the calling thread for ms milliseconds
void sleepMs(FX::FXuint ms);

#endif
