#include "archive/ArchiveKind.h"

#include "archive/FXArchiveCustom.h"
#include "archive/FXArchiveZip.h"

using namespace FX;

ArchiveKind archiveKindOf(const FXString& path, ZipSuffix rule) {
  FXString tail = path.right(3);
  bool zip = tail == "zip" || (rule == ZipSuffix::LowerOrUpperCase && tail == "ZIP");
  return zip ? ArchiveKind::Zip : ArchiveKind::Custom;
}

std::unique_ptr<FXArchive> newArchiveFor(const FXString& path, ZipSuffix rule) {
  if (archiveKindOf(path, rule) == ArchiveKind::Zip) return std::unique_ptr<FXArchive>(new FXArchiveZip);
  return std::unique_ptr<FXArchive>(new FXArchiveCustom);
}
