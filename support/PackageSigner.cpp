/*
 * Reads a minisign secret key file and writes pre-hashed minisign signatures with it. decodeKey
 * reads at most maxKeyFile bytes, decodes the base64 second line and checks its tags. loadKey then
 * undoes the scrypt XOR when the key is encrypted, and checks the BLAKE2b checksum and the key's
 * public half; only then does it keep the id and secret key and set loaded. sign refuses to run
 * until loadKey has succeeded, then hashes the file in chunks and signs both the hash and the
 * trusted comment.
 */
#include "support/PackageSigner.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "support/Log.h"

using namespace FX;

namespace {

// "Ed" + kdf + "B2" + salt + opslimit + memlimit + id + secret key + checksum.
const size_t saltSize = 32;
// Key id, 64-byte secret key and 32-byte checksum: the 104 bytes scrypt's output covers. keySize
// is thus 2+2+2+32+8+8+104 = 158 decoded bytes.
const size_t sealedSize = 8 + 64 + 32;
const size_t keySize = 2 + 2 + 2 + saltSize + 8 + 8 + sealedSize;
const FXival maxKeyFile = 4096;
// sign hashes the file in chunks of this size, so a file of any size needs only this buffer.
const FXival readChunk = 65536;

// The last byte is the most significant: bytes 01 02 00 00 00 00 00 00 give 0x0201 = 513.
FXulong littleEndian(const FXuchar* bytes) {
  FXulong value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The key file's text, at most maxKeyFile bytes.
bool readSmall(const FXString& path, std::vector<FXchar>& text) {
  FXFile file;
  if (!file.open(path, FXIO::Reading)) return false;
  // One byte more than allowed, so a file that fills the buffer is known to be too long without
  // reading the rest.
  text.assign(maxKeyFile + 1, 0);
  FXival size = 0;
  for (;;) {
    const FXival got = file.readBlock(text.data() + size, static_cast<FXival>(text.size()) - size);
    if (got < 0) return false;
    // Stops at end of file or when the buffer is full; a full buffer holds maxKeyFile + 1 bytes
    // and is refused below.
    if (got == 0 || (size += got) == static_cast<FXival>(text.size())) break;
  }
  if (size > maxKeyFile) return false;
  text.resize(static_cast<size_t>(size));
  return true;
}

// The second line of the key file, decoded: keySize bytes.
bool decodeKey(const FXString& path, std::vector<FXuchar>& raw, PackageSigner::Status& status) {
  std::vector<FXchar> text;
  if (!readSmall(path, text)) {
    status = PackageSigner::KeyUnreadable;
    return false;
  }
  // From here on every failure is a malformed key; only an unreadable file gave KeyUnreadable.
  status = PackageSigner::KeyMalformed;
  const FXchar* cursor = text.data();
  const FXchar* end = cursor + text.size();
  const FXchar* firstEnd = static_cast<const FXchar*>(memchr(cursor, '\n', text.size()));
  // The first line must end in a newline and start with minisign's untrusted comment prefix; its
  // text is ignored.
  if (!firstEnd || strncmp(cursor, "untrusted comment: ", 19) != 0) return false;
  const FXchar* line = firstEnd + 1;
  const FXchar* lineEnd = static_cast<const FXchar*>(memchr(line, '\n', static_cast<size_t>(end - line)));
  if (!lineEnd) lineEnd = end;
  while (lineEnd > line && lineEnd[-1] == '\r') --lineEnd;
  raw.assign(keySize, 0);
  size_t written = 0;
  const char* stop = nullptr;
  // Decoding must yield exactly keySize bytes and consume the whole line: stopping short of
  // lineEnd means a stray character, and fewer bytes mean a truncated key.
  if (sodium_base642bin(raw.data(), raw.size(), line, static_cast<size_t>(lineEnd - line), nullptr, &written, &stop,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      written != keySize || stop != lineEnd) {
    return false;
  }
  // Tags: "Ed" at 0, "B2" at 4, and at 2 either two NULs (no password) or "Sc" (scrypt).
  return raw[0] == 'E' && raw[1] == 'd' && raw[4] == 'B' && raw[5] == '2' &&
         ((raw[2] == 0 && raw[3] == 0) || (raw[2] == 'S' && raw[3] == 'c'));
}

}  // namespace

PackageSigner::PackageSigner() : id(), secret(), loaded(false) {}

PackageSigner::~PackageSigner() {
  sodium_memzero(secret, sizeof(secret));
}

bool PackageSigner::encrypted(const FXString& keyFile) {
  std::vector<FXuchar> raw;
  Status status;
  // Only a readable, well-formed key with the "Sc" derivation counts as encrypted; any failure
  // answers false.
  const bool read = sodium_init() >= 0 && decodeKey(keyFile, raw, status) && raw[2] == 'S';
  sodium_memzero(raw.data(), raw.size());
  return read;
}

PackageSigner::Status PackageSigner::loadKey(const FXString& keyFile, const FXString& password) {
  // Cleared first, so a failed load leaves no usable key, even one loaded before.
  loaded = false;
  if (sodium_init() < 0) return KeyMalformed;
  std::vector<FXuchar> raw;
  Status status = KeyMalformed;
  if (!decodeKey(keyFile, raw, status)) {
    logMessage("PackageSigner::loadKey : '" + keyFile + "' is not a minisign secret key\n");
    return status;
  }
  // The id, secret key and checksum start at 6 + 32 + 16 = 54, after the tags, the salt and both
  // scrypt limits.
  FXuchar* sealed = raw.data() + 6 + saltSize + 16;
  if (raw[2] == 'S') {
    if (password.empty()) return PasswordNeeded;
    const FXulong ops = littleEndian(raw.data() + 6 + saltSize);
    const FXulong memory = littleEndian(raw.data() + 6 + saltSize + 8);
    // The limits come from the file, so they are bounded before scrypt runs: memory above
    // maxMemory or an opslimit above 2^32 is refused.
    if (memory > maxMemory || ops > (FXulong(1) << 32)) {
      logMessage("PackageSigner::loadKey : the key asks for too much scrypt work\n");
      sodium_memzero(raw.data(), raw.size());
      return KeyMalformed;
    }
#ifdef SODIUM_LIBRARY_MINIMAL
    sodium_memzero(raw.data(), raw.size());
    return NoScrypt;
#else
    FXuchar stream[sealedSize];
    if (crypto_pwhash_scryptsalsa208sha256(stream, sizeof(stream), password.text(),
                                           static_cast<unsigned long long>(password.length()), raw.data() + 6,
                                           ops, static_cast<size_t>(memory)) != 0) {
      logMessage("PackageSigner::loadKey : scrypt failed (out of memory?)\n");
      sodium_memzero(raw.data(), raw.size());
      return PasswordWrong;
    }
    // scrypt over the password and the salt at byte 6 gives a 104-byte stream; XORing it in place
    // turns the sealed bytes back into id, secret key and checksum. A wrong password gives other
    // bytes, which the checksum below catches.
    for (size_t i = 0; i < sealedSize; ++i) sealed[i] ^= stream[i];
    sodium_memzero(stream, sizeof(stream));
#endif
  }
  // The checksum tells a wrong password from a right one.
  FXuchar check[32];
  // BLAKE2b-256 over the two algorithm bytes "Ed" and the 72 bytes of id and secret key, to
  // compare with the stored checksum at sealed + 72.
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, sizeof(check));
  crypto_generichash_update(&state, raw.data(), 2);
  crypto_generichash_update(&state, sealed, 8 + 64);
  crypto_generichash_final(&state, check, sizeof(check));
  // minisign leaves the checksum of a key without password zero; the key's
  // public half, derived again from its seed, still tells a damaged one.
  const FXuchar zero[sizeof(check)] = {};
  FXuchar derivedPublic[32], derivedSecret[64];
  // libsodium's 64-byte secret key is the 32-byte seed followed by the public key, so the public
  // key derived from the seed must equal that second half.
  crypto_sign_seed_keypair(derivedPublic, derivedSecret, sealed + 8);
  sodium_memzero(derivedSecret, sizeof(derivedSecret));
  // A zero checksum is accepted only for a key without password, and every key must also pass the
  // public half check.
  const bool matches = (sodium_memcmp(check, sealed + 8 + 64, sizeof(check)) == 0 ||
                        (raw[2] == 0 && sodium_memcmp(zero, sealed + 8 + 64, sizeof(zero)) == 0)) &&
                       sodium_memcmp(derivedPublic, sealed + 8 + 32, sizeof(derivedPublic)) == 0;
  if (matches) {
    memcpy(id, sealed, sizeof(id));
    memcpy(secret, sealed + 8, sizeof(secret));
    loaded = true;
  }
  sodium_memzero(raw.data(), raw.size());
  if (!matches) {
    logMessage("PackageSigner::loadKey : the key's checksum does not match (wrong password?)\n");
    return PasswordWrong;
  }
  return Done;
}

PackageSigner::Status PackageSigner::sign(const FXString& path, const FXString& comment,
                                          const FXString& signatureFile) const {
  if (!loaded) return KeyMalformed;
  // The comment is written on one line of the signature file; a line break would split that line.
  if (comment.find('\n') >= 0 || comment.find('\r') >= 0) return CommentInvalid;
  FXFile file;
  if (!file.open(path, FXIO::Reading)) return FileUnreadable;
  crypto_generichash_state state;
  // BLAKE2b-512 of the whole file: the "ED" kind signs this 64-byte hash, not the file.
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<FXuchar> chunk(readChunk);
  for (;;) {
    const FXival got = file.readBlock(chunk.data(), readChunk);
    // A read error partway through refuses to sign rather than sign the hash of part of the file.
    if (got < 0) return FileUnreadable;
    if (got == 0) break;
    crypto_generichash_update(&state, chunk.data(), static_cast<unsigned long long>(got));
  }
  FXuchar hash[crypto_generichash_BYTES_MAX];
  crypto_generichash_final(&state, hash, sizeof(hash));
  // "ED", key id, signature of the hash; then the global signature over signature + comment.
  FXuchar line[2 + 8 + 64] = {'E', 'D'};
  memcpy(line + 2, id, sizeof(id));
  crypto_sign_detached(line + 10, nullptr, hash, sizeof(hash), secret);
  // The global signature covers the 64 signature bytes followed by the comment's bytes, without
  // its prefix or line end.
  std::vector<FXuchar> signedComment(line + 10, line + 10 + 64);
  signedComment.insert(signedComment.end(), comment.text(), comment.text() + comment.length());
  FXuchar global[64];
  crypto_sign_detached(global, nullptr, signedComment.data(), signedComment.size(), secret);
  // sodium_base64_ENCODED_LEN counts the terminating NUL, so these buffers hold the NUL-ended
  // strings given to FXString.
  char encoded[sodium_base64_ENCODED_LEN(sizeof(line), sodium_base64_VARIANT_ORIGINAL)];
  char encodedGlobal[sodium_base64_ENCODED_LEN(sizeof(global), sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(encoded, sizeof(encoded), line, sizeof(line), sodium_base64_VARIANT_ORIGINAL);
  sodium_bin2base64(encodedGlobal, sizeof(encodedGlobal), global, sizeof(global), sodium_base64_VARIANT_ORIGINAL);
  const FXString text = "untrusted comment: signature from selvar-archive secret key\n" + FXString(encoded) +
                        "\ntrusted comment: " + comment + "\n" + FXString(encodedGlobal) + "\n";
  FXFile out;
  // Truncate replaces any earlier signature file; a short write or a failed close gives
  // NotWritten.
  if (!out.open(signatureFile, FXIO::Writing | FXIO::Create | FXIO::Truncate) ||
      out.writeBlock(text.text(), text.length()) != text.length() || !out.close()) {
    return NotWritten;
  }
  return Done;
}
