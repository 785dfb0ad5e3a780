#ifndef SELVAR_FXARCHIVEITEM_H
#define SELVAR_FXARCHIVEITEM_H

#include "archive/FXArchiveBuffer.h"
#include "archive/FXDirItem2.h"

#include <functional>
#include <vector>

/*
 * Archive entry: where its bytes lie in the archive stream, and the moves
 * of those bytes between the archive and a memory buffer (read, write) or
 * an open file (extract, writeFrom). Each format derives its own item.
 * The plain item moves nothing: read and write return false.
 */
class FXArchiveItem : public FXDirItem2 {
protected:
  FX::FXlong   position;  // Offset of the entry's first data byte in the stream
  FX::FXStream* stream;   // Archive's stream; not owned
protected:
  /// Load n bytes from the stream, straight from the file when the stream allows it
  void loadBlock(FX::FXuchar* data, FX::FXlong n);
public:
  /// Reads up to n bytes at an offset of the archive file: the count read, -1 on an error
  using ReadAt = std::function<FX::FXival(FX::FXlong offset, FX::FXuchar* data, FX::FXival n)>;

  /// Item bound to a stream, mode 448 (owner read, write and execute)
  FXArchiveItem(FX::FXStream* stream, const FX::FXString& name);

  /// Offset of the entry's data in the stream
  FX::FXlong getPosition() const { return position; }

  /// Set the offset of the entry's data
  void setPosition(FX::FXlong pos) { position = pos; }

  /// Stream the entry belongs to
  FX::FXStream* getStream() const { return stream; }

  /// Bytes the entry takes once extracted; the plain item stores its data as is
  virtual FX::FXlong unpackedSize() const { return size; }

  /// Path from the archive root; a directory's path ends in "/"
  FX::FXString path() const;

  /// Fill the buffer with the entry's bytes; flag bit 0 appends a zero byte
  virtual bool read(FXArchiveBuffer& buffer, FX::FXuint flags);

  /// Append the entry with the buffer's bytes to the stream
  virtual bool write(FXArchiveBuffer& buffer);

  /**
  * Write the entry's bytes into an open file through the caller's work
  * area, which is reused from entry to entry. The plain version goes
  * through read(); the formats stream the bytes in pieces.
  */
  virtual bool extract(FX::FXFile& file, FX::FXuchar* work, FX::FXint worksize);

  /**
  * Append the entry with the next size bytes of an open file. The plain
  * version reads the file whole and goes through write(); the formats
  * stream it in pieces through the work area.
  */
  virtual bool writeFrom(FX::FXFile& file, FX::FXlong size, FX::FXuchar* work, FX::FXint worksize);

  /// Threads writeFrom() may use for one large entry; the plain item uses none
  virtual void setPackThreads(FX::FXint) {}

  /// True when extractAt() can unpack the entry; the plain item cannot
  virtual bool readsAt() const { return false; }

  /**
  * As extract(), reading the archive through readAt instead of the stream,
  * so that threads may unpack different entries at once. The plain version
  * returns false.
  */
  virtual bool extractAt(FX::FXFile& file, const ReadAt& readAt, FX::FXuchar* work, FX::FXint worksize);

  /// True when packInto() can pack the entry apart from the stream; the plain item cannot
  virtual bool packsApart() const { return false; }

  /**
  * Pack the next size bytes of an open file into memory, touching neither
  * the stream nor the tree, so that threads may pack different entries at
  * once; writePacked() then appends them. The plain version returns false.
  */
  virtual bool packInto(FX::FXFile& file, FX::FXlong size, std::vector<FX::FXuchar>& packed, FX::FXuchar* work,
                        FX::FXint worksize);

  /// Append the entry with what packInto() made, the same bytes writeFrom() writes; the plain version returns false
  virtual bool writePacked(const std::vector<FX::FXuchar>& packed);
};

#endif
