#ifndef SELVAR_FXARCHIVESTREAM_H
#define SELVAR_FXARCHIVESTREAM_H

#include <fox-1.6/fx.h>

/*
 * File stream for archives being read: the same as the toolkit's file
 * stream, plus readBlock(), which hands large runs of entry data to the
 * caller straight from the file instead of byte by byte through the
 * stream's buffer. Archive items use it when their stream is one.
 */
class FXArchiveStream : public FX::FXFileStream {
public:
  /// Closed stream
  FXArchiveStream();

  /// Load from the start of the file open on handle, which the stream then
  /// owns and closes; false when the stream cannot start
  bool openHandle(FX::FXInputHandle handle, FX::FXuval size);

  /**
  * Read n bytes at the current position into data, first from the buffer,
  * then from the file; returns the number read. A short read sets the
  * end-of-stream status, as load() would.
  */
  FX::FXival readBlock(FX::FXuchar* data, FX::FXival n);

  /**
  * Read up to n bytes at offset of the file, past the stream's buffer and
  * without moving its position: several threads may call it at once. The
  * count read, or -1 on an error.
  */
  FX::FXival readAt(FX::FXlong offset, FX::FXuchar* data, FX::FXival n) const;
};

#endif
