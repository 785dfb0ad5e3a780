#ifndef SELVAR_ARCHIVEKIND_H
#define SELVAR_ARCHIVEKIND_H

#include "archive/FXArchive.h"

#include <memory>

/*
 * Which archive format a file holds. A file that is there is known by its
 * first bytes, as archive libraries know theirs; a file yet to be made or
 * fetched by its name: ZIP when the name's last three characters spell
 * "zip", the system's own format otherwise. Callers differ only in how the
 * suffix's case is taken; each names its rule.
 */

/// How the case of the "zip" suffix is matched
enum class ZipSuffix {
  LowerCase,         ///< Only "zip": a package named "….ZIP" is taken as the own format
  LowerOrUpperCase   ///< "zip" or "ZIP", not mixed case
};

/// Formats an archive file can hold
enum class ArchiveKind {
  Custom,  ///< The system's own format
  Zip,     ///< ZIP
  Unknown  ///< Neither (first bytes only)
};

/// Bytes archiveKindOfStart reads
constexpr FX::FXint archiveStartBytes = 4;

/// Bytes at most that zipEndIn needs from a file's end: the ZIP end record
/// and the longest comment it may carry
constexpr FX::FXint archiveEndBytes = 22 + 0xFFFF;

/// Format that a file's first n bytes show: the system's magic number, or
/// a ZIP local header or end of central directory (an archive without entries)
ArchiveKind archiveKindOfStart(const FX::FXuchar* bytes, FX::FXival n);

/// True when the last n bytes of a file (tail) end with a ZIP's end record,
/// its comment reaching the file's end: a ZIP after other bytes, such as a
/// self-extracting program, is still a ZIP
bool zipEndIn(const FX::FXuchar* tail, FX::FXival n);

/// Format that the file name path means under the suffix rule
ArchiveKind archiveKindOf(const FX::FXString& path, ZipSuffix rule);

/// New, unopened archive object of the format that the file name path means
std::unique_ptr<FXArchive> newArchiveFor(const FX::FXString& path, ZipSuffix rule);

/// New, unopened archive object of the format kind; null for Unknown
std::unique_ptr<FXArchive> newArchiveOf(ArchiveKind kind);

#endif
