/*
 * Wraps libsodium's BLAKE2b in the object's own bytes. The constructor starts a 32-byte digest,
 * add feeds it, and text finalises it into 64 hex digits, so each object yields one hash.
 */
#include "archive/ContentHash.h"

#include <sodium.h>

using namespace FX;

namespace {

const size_t hashBytes = 32;

crypto_generichash_state* stateOf(unsigned char* bytes) {
  return reinterpret_cast<crypto_generichash_state*>(bytes);
}

}  // namespace

ContentHash::ContentHash() {
  // The build fails if libsodium's state outgrows the object's buffer.
  static_assert(sizeof(crypto_generichash_state) <= sizeof(state), "room for libsodium's state");
  // Picks the fastest implementation once; harmless when called again.
  if (sodium_init() < 0) return;
  crypto_generichash_init(stateOf(state), nullptr, 0, hashBytes);
}

void ContentHash::add(const void* data, FXival n) {
  if (n > 0) crypto_generichash_update(stateOf(state), static_cast<const unsigned char*>(data), static_cast<size_t>(n));
}

FXString ContentHash::text() {
  unsigned char hash[hashBytes];
  crypto_generichash_final(stateOf(state), hash, hashBytes);
  // Two digits per byte plus the terminating null make 65 characters.
  char hex[2 * hashBytes + 1];
  sodium_bin2hex(hex, sizeof(hex), hash, hashBytes);
  return FXString(hex);
}

FXString ContentHash::of(const void* data, FXival n) {
  ContentHash hash;
  hash.add(data, n);
  return hash.text();
}

bool ContentHash::isHashText(const FXString& text) {
  if (text.length() != textLength) return false;
  for (FXint i = 0; i < text.length(); ++i) {
    const FXchar c = text[i];
    // Upper-case digits are refused, matching the lower case that text() produces.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
