#ifndef SELVAR_FXDIRITEM2_H
#define SELVAR_FXDIRITEM2_H

#include "archive/FXTreeItem2.h"

/*
 * Tree item for a folder listing: the entry's own name (one path
 * component), its size inside the archive and its mode bits in the
 * toolkit's encoding (0x400 directory, 0x800 regular file, low nine bits
 * permissions).
 */
class FXDirItem2 : public FXTreeItem2 {
  FXDECLARE(FXDirItem2)
protected:
  FX::FXString name;    // Entry's own name, without "/"
  FX::FXlong   size;    // Bytes the entry's data occupies inside the archive
  FX::FXuint   mode;    // Mode bits
public:
  /// Unnamed item
  FXDirItem2();

  /// Item with the given name
  explicit FXDirItem2(const FX::FXString& name);

  /// Entry's name
  const FX::FXString& getName() const { return name; }

  /// Change the entry's name
  virtual void setName(const FX::FXString& name);

  /// Size inside the archive
  FX::FXlong getSize() const { return size; }

  /// Set the size inside the archive
  void setSize(FX::FXlong s) { size = s; }

  /// Mode bits
  FX::FXuint getMode() const { return mode; }

  /// Set the mode bits
  void setMode(FX::FXuint m) { mode = m; }

  /// True for a directory (mode bit 0x400)
  bool isDirectory() const { return (mode & FX::FXIO::Directory) != 0; }

  /// True for a regular file (mode bit 0x800)
  bool isFile() const { return (mode & FX::FXIO::File) != 0; }

  /// First item named name in depth-first order below this one; the first child for an empty name
  FXDirItem2* findByName(const FX::FXString& name) const;

  /// First following sibling named name; the next sibling for an empty name
  FXDirItem2* findSibling(const FX::FXString& name) const;
};

#endif
