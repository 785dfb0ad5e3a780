/*
 * Chooses an archive format from a file name or from the file's bytes, and makes the matching
 * archive object; newArchiveFor chains the name test into newArchiveOf.
 */
#include "archive/ArchiveKind.h"

#include "archive/FXArchiveCustom.h"
#include "archive/FXArchiveZip.h"
#include "archive/ZipFormat.h"

using namespace FX;

ArchiveKind archiveKindOf(const FXString& path, ZipSuffix rule) {
  FXString tail = path.right(3);
  // Mixed case such as "Zip" never counts, and under LowerCase "ZIP" is taken as Custom.
  bool zip = tail == "zip" || (rule == ZipSuffix::LowerOrUpperCase && tail == "ZIP");
  return zip ? ArchiveKind::Zip : ArchiveKind::Custom;
}

ArchiveKind archiveKindOfStart(const FXuchar* bytes, FXival n) {
  if (n < archiveStartBytes) return ArchiveKind::Unknown;
  // Both formats store their numbers little-endian.
  const FXuint first = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<FXuint>(bytes[3]) << 24;
  if (first == FXArchiveCustom::magic) return ArchiveKind::Custom;
  if (first == zipformat::localSignature || first == zipformat::endSignature) return ArchiveKind::Zip;
  return ArchiveKind::Unknown;
}

bool zipEndIn(const FXuchar* tail, FXival n) {
  // The scan runs backward from the last place a record fits and accepts a record only if it and
  // its comment end exactly at n. For example, a record at 70 with an 8-byte comment gives 70+22+8
  // = 100 for n 100.
  for (FXival at = n - zipformat::endRecordSize; at >= 0; --at) {
    const FXuchar* p = tail + at;
    const FXuint signature = p[0] | p[1] << 8 | p[2] << 16 | static_cast<FXuint>(p[3]) << 24;
    const FXival comment = p[20] | p[21] << 8;
    if (signature == zipformat::endSignature && at + zipformat::endRecordSize + comment == n) return true;
  }
  return false;
}

std::unique_ptr<FXArchive> newArchiveOf(ArchiveKind kind) {
  switch (kind) {
    case ArchiveKind::Zip:
      return std::unique_ptr<FXArchive>(new FXArchiveZip);
    case ArchiveKind::Custom:
      return std::unique_ptr<FXArchive>(new FXArchiveCustom);
    case ArchiveKind::Unknown:
      break;
  }
  // Unknown gives null, so callers of newArchiveOf must test the result; newArchiveFor never gets
  // Unknown from archiveKindOf.
  return nullptr;
}

std::unique_ptr<FXArchive> newArchiveFor(const FXString& path, ZipSuffix rule) {
  return newArchiveOf(archiveKindOf(path, rule));
}
