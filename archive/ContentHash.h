#ifndef SELVAR_CONTENTHASH_H
#define SELVAR_CONTENTHASH_H

#include <fox-1.6/fx.h>

/*
 * BLAKE2b-256 of a file's bytes, as the delta manifests name them: 64
 * lower-case hexadecimal digits. Bytes are fed in pieces, so a file is
 * hashed while it is read or written. The hashing is libsodium's.
 */
class ContentHash {
private:
  alignas(64) unsigned char state[384];  // libsodium's BLAKE2b state
public:
  /// Digits of a hash
  static const FX::FXint textLength = 64;

  /// Hash of nothing yet
  ContentHash();

  /// Feed n more bytes
  void add(const void* data, FX::FXival n);

  /// The hash of everything fed, as text; the state is spent afterwards
  FX::FXString text();

  /// Hash of n bytes in memory, as text
  static FX::FXString of(const void* data, FX::FXival n);

  /// True for 64 lower-case hexadecimal digits
  static bool isHashText(const FX::FXString& text);
};

#endif
