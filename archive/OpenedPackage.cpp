/*
 * Holds a package file open and finds its format from the bytes in the file. The constructor reads
 * the first bytes. When those show no known format, it looks for a ZIP end record in the file's
 * tail. open() and of() each give the object a handle of its own. A move passes that handle on, so
 * only one object ever closes it. read() and size() each work on a duplicate of the handle.
 */
#include "archive/OpenedPackage.h"

#include "support/Platform.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace FX;

OpenedPackage::OpenedPackage() : handle(noFileHandle()), kind(ArchiveKind::Unknown) {}

OpenedPackage::OpenedPackage(const FXString& path, FXInputHandle opened)
    : name(path), handle(opened), kind(ArchiveKind::Unknown) {
  FXuchar start[archiveStartBytes];
  // archiveKindOfStart is given the count readAt actually returned, so a file shorter than
  // archiveStartBytes is judged on the bytes it has.
  if (isOpen()) kind = archiveKindOfStart(start, readAt(handle, 0, start, sizeof(start)));
  if (kind != ArchiveKind::Unknown || !isOpen()) return;
  // A ZIP may follow other bytes: found by its end record, as ZIP readers do.
  const FXlong total = size();
  if (total < archiveStartBytes) return;
  // Only the last archiveEndBytes are read, or the whole file when it is smaller.
  std::vector<FXuchar> tail(static_cast<size_t>(std::min<FXlong>(total, archiveEndBytes)));
  const FXival n = static_cast<FXival>(tail.size());
  // Zip is set only when the tail is read in full and holds an end record.
  if (readAt(handle, total - n, tail.data(), n) == n && zipEndIn(tail.data(), n)) kind = ArchiveKind::Zip;
}

OpenedPackage OpenedPackage::open(const FXString& path) {
  FXInputHandle opened;
  if (!openReadOnly(path, opened)) opened = noFileHandle();
  return OpenedPackage(path, opened);
}

OpenedPackage OpenedPackage::of(const FXString& path, FXInputHandle opened) {
  FXInputHandle own;
  // The caller keeps opened. An invalid handle or a failed duplicate gives a package that is not
  // open.
  if (opened == noFileHandle() || !duplicateHandle(opened, own)) own = noFileHandle();
  return OpenedPackage(path, own);
}

OpenedPackage::OpenedPackage(OpenedPackage&& other) noexcept
    : name(other.name), handle(other.handle), kind(other.kind) {
  // The moved-from object no longer closes the handle, so it is closed once.
  other.handle = noFileHandle();
  other.kind = ArchiveKind::Unknown;
}

OpenedPackage& OpenedPackage::operator=(OpenedPackage&& other) noexcept {
  if (this != &other) {
    // The handle held until now is closed before other's is taken.
    closeHandle(handle);
    name = other.name;
    handle = other.handle;
    kind = other.kind;
    other.handle = noFileHandle();
    other.kind = ArchiveKind::Unknown;
  }
  return *this;
}

OpenedPackage::~OpenedPackage() {
  closeHandle(handle);
}

bool OpenedPackage::read(FXArchiveStream& stream, FXuval size) const {
  FXInputHandle copy;
  // The stream gets its own duplicate, so its reading position moves no other reader's.
  return isOpen() && duplicateHandle(handle, copy) && stream.openHandle(copy, size);
}

FXlong OpenedPackage::size() const {
  FXInputHandle copy;
  if (!isOpen() || !duplicateHandle(handle, copy)) return -1;
  FXFile file(copy, FXIO::Reading);
  return file.size();
}
