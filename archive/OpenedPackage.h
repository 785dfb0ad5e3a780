#ifndef SELVAR_OPENEDPACKAGE_H
#define SELVAR_OPENEDPACKAGE_H

#include "archive/ArchiveKind.h"
#include "archive/FXArchiveStream.h"
#include "support/Platform.h"

/*
 * A package file open for reading, with the name it was opened by and the
 * format its first bytes show (archiveKindOfStart), never its name's. Made
 * once the file has passed its checks, it is what the installation reads:
 * the bytes unpacked are the bytes checked, whatever the name designates
 * meanwhile. It holds a handle of its own, closed with it; every reader
 * gets another, so that none moves the others' position.
 */
class OpenedPackage {
private:
  FX::FXString name;         // Path the file was opened by
  FX::FXInputHandle handle;  // The file, or noFileHandle()
  ArchiveKind kind;          // Format its first bytes show
private:
  OpenedPackage(const OpenedPackage&) = delete;
  OpenedPackage& operator=(const OpenedPackage&) = delete;
  OpenedPackage(const FX::FXString& path, FX::FXInputHandle opened);
public:
  /// No package
  OpenedPackage();

  /// The regular file at path, opened never through a link; not open when it cannot be
  static OpenedPackage open(const FX::FXString& path);

  /// The file open on opened (named path), through a handle of its own; the caller keeps opened
  static OpenedPackage of(const FX::FXString& path, FX::FXInputHandle opened);

  /// Take other's file; other holds none afterwards
  OpenedPackage(OpenedPackage&& other) noexcept;
  OpenedPackage& operator=(OpenedPackage&& other) noexcept;

  /// True when a file is open
  bool isOpen() const { return handle != noFileHandle(); }

  /// Path the file was opened by
  const FX::FXString& getName() const { return name; }

  /// Format of the file; Unknown when it is not open
  ArchiveKind getKind() const { return kind; }

  /// Start stream loading from the file's start, on a handle of its own, with a buffer of size bytes
  bool read(FXArchiveStream& stream, FX::FXuval size) const;

  /// Size of the file in bytes; -1 when it is not open
  FX::FXlong size() const;

  /// Close the file
  ~OpenedPackage();
};

#endif
