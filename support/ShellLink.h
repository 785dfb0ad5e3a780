#ifndef SELVAR_SHELLLINK_H
#define SELVAR_SHELLLINK_H

#include <fox-1.6/fx.h>

#include <vector>

/*
 * The Shell Link binary file format (MS-SHLLINK) of a desktop shortcut: a
 * link to a local file or folder with a description and an icon, as
 * Windows' shell writes it. Building the bytes reads nothing and writes
 * nothing: what the link records about its target is handed in, and the
 * platform layer writes the result.
 *
 * Paths are UTF-8 and stored as UTF-16; the ANSI copy of the target path
 * that older readers use keeps Latin-1 characters and shows any other as
 * "?".
 */

/// What a link records about its target as it was when the link was made
struct ShellLinkTarget {
  bool exists = false;       ///< The target exists; when false the fields below are not used
  bool folder = false;       ///< The target is a folder
  FX::FXulong created = 0;   ///< Creation time, as a Windows FILETIME (see fileTimeFromUnix)
  FX::FXulong accessed = 0;  ///< Last access time, FILETIME
  FX::FXulong written = 0;   ///< Last write time, FILETIME
  FX::FXulong size = 0;      ///< Size in bytes; the link keeps the low 32 bits
};

/// A time in seconds and nanoseconds since 1970 as a Windows FILETIME
/// (100-nanosecond steps since 1601); 0 for times before 1601
FX::FXulong fileTimeFromUnix(FX::FXlong seconds, FX::FXlong nanoseconds);

/// UTF-8 text to UTF-16 code units in out; false on a malformed sequence
bool utf8ToUtf16(const FX::FXString& text, std::vector<FX::FXushort>& out);

/// The whole link file in bytes, pointing at target with the description
/// and the icon file and index; false, with bytes untouched, when the target
/// is empty or a text is not UTF-8 or too long for the format
bool buildShellLink(std::vector<FX::FXuchar>& bytes, const FX::FXString& target,
                    const FX::FXString& description, const FX::FXString& iconFile, FX::FXint iconIndex,
                    const ShellLinkTarget& state);

#endif
