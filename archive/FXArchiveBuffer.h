#ifndef SELVAR_FXARCHIVEBUFFER_H
#define SELVAR_FXARCHIVEBUFFER_H

#include <fox-1.6/fx.h>

/*
 * Growable byte array carrying an archive entry's bytes between an archive
 * and its user. The bytes come from the standard allocator and belong to
 * the buffer; an append that finds too little spare room reallocates with
 * room for one more growth step.
 */
class FXArchiveBuffer {
private:
  FX::FXuchar* data;    // Bytes, owned; null when empty
  FX::FXint    no;      // Length in bytes
  FX::FXint    grow;    // Growth step of appends
  FX::FXint    spare;   // Allocated bytes beyond the length
private:
  FXArchiveBuffer(const FXArchiveBuffer&) = delete;
  FXArchiveBuffer& operator=(const FXArchiveBuffer&) = delete;
public:
  /// Empty buffer
  FXArchiveBuffer();

  /// The bytes, or null when empty
  const FX::FXuchar* bytes() const { return data; }

  /// Writable access to the bytes
  FX::FXuchar* bytes() { return data; }

  /// Length in bytes
  FX::FXint length() const { return no; }

  /// Release the bytes; the length becomes 0
  void release();

  /// Take ownership of a block from fxmalloc holding n bytes (with room for size bytes in all)
  void adopt(FX::FXuchar* block, FX::FXint n, FX::FXint size);

  /// Append n bytes; false when memory runs out or the length would overflow
  bool append(const void* src, FX::FXint n);

  /// Release the bytes
  ~FXArchiveBuffer();
};

#endif
