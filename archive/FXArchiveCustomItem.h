#ifndef SELVAR_FXARCHIVECUSTOMITEM_H
#define SELVAR_FXARCHIVECUSTOMITEM_H

#include "archive/FXArchiveItem.h"

/*
 * Entry of the system's own archive format: a record (tag, mode, sizes,
 * path) followed by the entry's bytes, uncompressed. The size field holds
 * the data size and the position the offset of the first data byte.
 * An entry whose path exceeds 65535 bytes or whose data reaches 2 GiB
 * cannot be represented and is refused by write.
 */
class FXArchiveCustomItem : public FXArchiveItem {
public:
  /// Item bound to the archive's stream
  FXArchiveCustomItem(FX::FXStream* stream, const FX::FXString& name);

  /// Load the entry's bytes; flag bit 0 appends a zero byte
  virtual bool read(FXArchiveBuffer& buffer, FX::FXuint flags);

  /// Append a record with the buffer's bytes to the stream
  virtual bool write(FXArchiveBuffer& buffer);

  /// Copy the entry's bytes into an open file in pieces
  virtual bool extract(FX::FXFile& file, FX::FXuchar* work, FX::FXint worksize);

  /// Append a record with the next size bytes of an open file, copied in pieces
  virtual bool writeFrom(FX::FXFile& file, FX::FXlong size, FX::FXuchar* work, FX::FXint worksize);

private:
  bool writeHeader(FX::FXuint length);
  bool streamFailed(const FX::FXString& context);
};

#endif
