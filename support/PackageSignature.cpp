/*
 * Checks a package against a detached Ed25519 signature with libsodium. setKey decodes the base64
 * public key into a key id and key; parse, fed by readSignature, takes the four-line signature
 * file apart into the signed key id, the signature, the comment of its third line and a global
 * signature. Every verify path first runs checkKeys, which needs both read and the two ids equal.
 * Then check verifies the signature over the package, or over its BLAKE2b-512 hash for the 'D'
 * form, and the global signature over signature and comment together. The static verify functions
 * run that whole sequence on a fresh object.
 */
#include "support/PackageSignature.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "support/Log.h"
#include "support/Platform.h"

using namespace FX;

namespace {

const char untrustedPrefix[] = "untrusted comment: ";
const char trustedPrefix[] = "trusted comment: ";
const FXival readChunk = 65536;
// Stands for the data of an empty message: libsodium wants a real pointer.
const FXuchar noBytes[1] = {0};

// sodium_init is cheap once done and safe to call from any thread.
bool sodiumReady() {
  if (sodium_init() >= 0) return true;
  logMessage("PackageSignature::verify : libsodium cannot start\n");
  return false;
}

// Strict base64 of exactly size bytes, nothing around it.
bool decodeExactly(const FXchar* text, FXival length, FXuchar* out, size_t size) {
  // Succeeds only when decoding uses the whole text and yields exactly size bytes: with no
  // characters ignored, spaces or trailing text stop end short of text + length, and a shorter
  // encoding leaves written below size.
  size_t written = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out, size, text, static_cast<size_t>(length), nullptr, &written, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  return written == size && end == text + length;
}

// One line of a text, without its line break and any "\r" before it (a file
// saved on Windows); the cursor moves past the line break.
struct Line {
  const FXchar* text;
  FXival length;
};

// Example "ab\r\ncd": the first call gives "ab" and moves past the "\n", the second gives "cd"
// running to end, and the third returns false. Text ending in "\n" yields no empty last line.
bool nextLine(const FXchar*& cursor, const FXchar* end, Line& line) {
  if (cursor >= end) return false;
  const FXchar* stop = static_cast<const FXchar*>(memchr(cursor, '\n', static_cast<size_t>(end - cursor)));
  const FXchar* after = stop ? stop + 1 : end;
  if (!stop) stop = end;
  while (stop > cursor && stop[-1] == '\r') --stop;
  line.text = cursor;
  line.length = stop - cursor;
  cursor = after;
  return true;
}

bool startsWith(const Line& line, const char* prefix, size_t prefixLength) {
  return static_cast<size_t>(line.length) >= prefixLength && memcmp(line.text, prefix, prefixLength) == 0;
}

// minisign prints a key id as the little-endian 64-bit number it stores,
// in hexadecimal without leading zeros.
FXString idText(const FXuchar* id, int size) {
  // Bytes go from the last to the first, and zero nibbles are skipped until the first non-zero
  // one; the low nibble of byte 0 is always written, so at least one digit comes out. Example:
  // bytes 0x34, 0x12 and zeros after give "1234".
  static const char digits[] = "0123456789ABCDEF";
  FXString text;
  for (int i = size - 1; i >= 0; --i) {
    if (!text.empty() || id[i] >> 4) text.append(digits[id[i] >> 4]);
    if (!text.empty() || id[i] & 15 || i == 0) text.append(digits[id[i] & 15]);
  }
  return text;
}

// Hands a file to take(bytes, count) chunk by chunk; false when the file
// cannot be read or take refuses a chunk.
template <typename Take>
bool readChunks(FXIO& file, const FXString& path, Take take) {
  std::vector<FXuchar> chunk(readChunk);
  for (;;) {
    // One buffer serves every chunk. A negative count is a read error, logged here; zero is the
    // end of the file; a refusal by take ends the read with no further message here.
    FXival got = file.readBlock(chunk.data(), readChunk);
    if (got < 0) {
      logMessage("PackageSignature::verify : read error in '" + path + "'\n");
      return false;
    }
    if (got == 0) return true;
    if (!take(chunk.data(), got)) return false;
  }
}

// A legacy signature covers the file itself, which has to be read whole;
// the size cap bounds the memory this takes.
bool readWhole(FXIO& file, const FXString& path, std::vector<FXuchar>& bytes) {
  auto tooLarge = [&]() {
    logMessage("PackageSignature::verify : '" + path + "' is too large for a legacy signature\n");
    return false;
  };
  bytes.clear();
  // The size read first spares reading a file that is too large; the count
  // while reading holds even when the file grows meanwhile.
  const FXlong size = file.size() - file.position();
  // The size left from the current position is checked before reading, and the running total is
  // checked per chunk, which also stops a file that grows while it is read; exactly maxLegacySize
  // bytes pass.
  if (size > PackageSignature::maxLegacySize) return tooLarge();
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  return readChunks(file, path, [&](const FXuchar* data, FXival count) {
    if (static_cast<FXlong>(bytes.size()) + count > PackageSignature::maxLegacySize) return tooLarge();
    bytes.insert(bytes.end(), data, data + count);
    return true;
  });
}

// BLAKE2b-512 of a file, read in chunks.
bool hashFile(FXIO& file, const FXString& path, FXuchar* hash) {
  crypto_generichash_state state;
  // Unkeyed hash with the 64-byte maximum output, the same one verifyData computes for a buffer.
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  if (!readChunks(file, path, [&](const FXuchar* data, FXival count) {
        crypto_generichash_update(&state, data, static_cast<unsigned long long>(count));
        return true;
      })) {
    return false;
  }
  crypto_generichash_final(&state, hash, crypto_generichash_BYTES_MAX);
  return true;
}

}  // namespace

// Both flags start false, so every verify path reports KeyInvalid or SignatureMalformed until
// setKey and parse succeed.
PackageSignature::PackageSignature()
    : publicId(), publicKey(), signedId(), signature(), globalSig(), hashed(false), keyRead(false),
      signatureRead(false) {}

bool PackageSignature::setKey(const FXString& line) {
  // Cleared first, so a failed call leaves no earlier key in use.
  keyRead = false;
  FXString text(line);
  text.trim();
  // Decoded layout: two algorithm bytes, which must be 'E' and 'd', then idSize bytes of key id,
  // then the key; the line is trimmed of surrounding whitespace first.
  FXuchar raw[2 + idSize + sizeof(publicKey)];
  if (!decodeExactly(text.text(), text.length(), raw, sizeof(raw)) || raw[0] != 'E' || raw[1] != 'd') {
    logMessage("PackageSignature::setKey : not a minisign Ed25519 public key\n");
    return false;
  }
  memcpy(publicId, raw + 2, idSize);
  memcpy(publicKey, raw + 2 + idSize, sizeof(publicKey));
  keyRead = true;
  return true;
}

bool PackageSignature::parse(const FXuchar* data, FXival size) {
  // Cleared first, like keyRead in setKey; the stored fields change only once every check below
  // has passed.
  signatureRead = false;
  if (!data || size <= 0) {
    logMessage("PackageSignature::parse : empty signature file\n");
    return false;
  }
  if (size > maxSignatureSize) {
    logMessage("PackageSignature::parse : signature file too large\n");
    return false;
  }
  // A text file: C-string comments in minisign, so no NUL anywhere.
  if (memchr(data, 0, static_cast<size_t>(size))) {
    logMessage("PackageSignature::parse : NUL byte in signature file\n");
    return false;
  }
  const FXchar* cursor = reinterpret_cast<const FXchar*>(data);
  const FXchar* end = cursor + size;
  Line untrusted, sigLine, trusted, globalLine;
  // A file with fewer than four lines, counting a last line without a line end, is cut short.
  if (!nextLine(cursor, end, untrusted) || !nextLine(cursor, end, sigLine) || !nextLine(cursor, end, trusted) ||
      !nextLine(cursor, end, globalLine)) {
    logMessage("PackageSignature::parse : signature file cut short\n");
    return false;
  }
  if (!startsWith(untrusted, untrustedPrefix, sizeof(untrustedPrefix) - 1)) {
    logMessage("PackageSignature::parse : no untrusted comment line\n");
    return false;
  }
  FXuchar raw[2 + idSize + sizeof(signature)];
  if (!decodeExactly(sigLine.text, sigLine.length, raw, sizeof(raw))) {
    logMessage("PackageSignature::parse : bad signature line\n");
    return false;
  }
  // 'd' signs the package bytes themselves and 'D' their BLAKE2b-512 hash; hashed records which
  // once all checks pass.
  if (raw[0] != 'E' || (raw[1] != 'd' && raw[1] != 'D')) {
    logMessage("PackageSignature::parse : unknown signature algorithm\n");
    return false;
  }
  if (!startsWith(trusted, trustedPrefix, sizeof(trustedPrefix) - 1)) {
    logMessage("PackageSignature::parse : no trusted comment line\n");
    return false;
  }
  FXuchar global[sizeof(globalSig)];
  if (!decodeExactly(globalLine.text, globalLine.length, global, sizeof(global))) {
    logMessage("PackageSignature::parse : bad global signature line\n");
    return false;
  }
  // Only line breaks may follow the global signature, so trailing blank lines pass and any other
  // byte fails.
  for (; cursor < end; ++cursor) {
    if (*cursor != '\n' && *cursor != '\r') {
      logMessage("PackageSignature::parse : data after the global signature\n");
      return false;
    }
  }
  hashed = raw[1] == 'D';
  memcpy(signedId, raw + 2, idSize);
  memcpy(signature, raw + 2 + idSize, sizeof(signature));
  memcpy(globalSig, global, sizeof(globalSig));
  FXival prefix = sizeof(trustedPrefix) - 1;
  // The comment keeps everything after the prefix; nextLine has already dropped the line end and
  // any "\r" before it.
  comment.assign(trusted.text + prefix, static_cast<FXint>(trusted.length - prefix));
  signatureRead = true;
  return true;
}

PackageSignature::Status PackageSignature::checkKeys() const {
  if (!keyRead) {
    logMessage("PackageSignature::verify : no public key\n");
    return KeyInvalid;
  }
  if (!signatureRead) {
    logMessage("PackageSignature::verify : no signature\n");
    return SignatureMalformed;
  }
  // Ids are compared before any cryptography, and a mismatch names both in idText form.
  if (memcmp(publicId, signedId, idSize) != 0) {
    logMessage("PackageSignature::verify : signed with key " + signatureKeyId() + ", expected key " + keyId() +
               "\n");
    return KeyMismatch;
  }
  return Verified;
}

PackageSignature::Status PackageSignature::check(const FXuchar* message, FXival size) const {
  if (crypto_sign_verify_detached(signature, message, static_cast<unsigned long long>(size), publicKey) != 0) {
    logMessage("PackageSignature::verify : signature does not match\n");
    return SignatureBad;
  }
  std::vector<FXuchar> signedComment(signature, signature + sizeof(signature));
  signedComment.insert(signedComment.end(), comment.text(), comment.text() + comment.length());
  // The global signature covers the signature bytes followed by the comment, so an altered comment
  // fails here even when the package check passed.
  if (crypto_sign_verify_detached(globalSig, signedComment.data(), signedComment.size(), publicKey) != 0) {
    logMessage("PackageSignature::verify : trusted comment does not match\n");
    return CommentBad;
  }
  return Verified;
}

PackageSignature::Status PackageSignature::verifyData(const FXuchar* data, FXival size) const {
  Status status = checkKeys();
  if (status != Verified) return status;
  if (!sodiumReady()) return SignatureBad;
  // Null data or a negative size count as an empty message; noBytes gives libsodium a real
  // pointer.
  if (!data || size < 0) {
    data = noBytes;
    size = 0;
  }
  if (!hashed) return check(data, size);
  FXuchar hash[crypto_generichash_BYTES_MAX];
  crypto_generichash(hash, sizeof(hash), data, static_cast<unsigned long long>(size), nullptr, 0);
  return check(hash, sizeof(hash));
}

PackageSignature::Status PackageSignature::verifyFile(const FXString& path) const {
  const Status keys = checkKeys();
  if (keys != Verified) return keys;
  FXFile file;
  if (!file.open(path, FXIO::Reading)) {
    logMessage("PackageSignature::verify : can't open '" + path + "'\n");
    return PackageUnreadable;
  }
  return verifyOpen(file, path);
}

PackageSignature::Status PackageSignature::verifyOpen(FXIO& file, const FXString& path) const {
  Status status = checkKeys();
  if (status != Verified) return status;
  if (!sodiumReady()) return SignatureBad;
  // The hashed form streams the file with no size limit, while the other needs it whole in memory,
  // under maxLegacySize; both read from the file's current position.
  if (hashed) {
    FXuchar hash[crypto_generichash_BYTES_MAX];
    if (!hashFile(file, path, hash)) return PackageUnreadable;
    return check(hash, sizeof(hash));
  }
  std::vector<FXuchar> bytes;
  if (!readWhole(file, path, bytes)) return PackageUnreadable;
  return check(bytes.empty() ? noBytes : bytes.data(), static_cast<FXival>(bytes.size()));
}

PackageSignature::Status PackageSignature::verify(const FXString& key, const FXString& path,
                                                  const FXString& signaturePath) {
  PackageSignature verifier;
  const Status status = verifier.readSignature(key, signaturePath);
  return status == Verified ? verifier.verifyFile(path) : status;
}

PackageSignature::Status PackageSignature::verify(const FXString& key, FXIO& package, const FXString& name,
                                                  const FXString& signaturePath, FXString* trusted) {
  PackageSignature verifier;
  Status status = verifier.readSignature(key, signaturePath);
  if (status == Verified) status = verifier.verifyOpen(package, name);
  // trusted is written only on success.
  if (status == Verified && trusted) *trusted = verifier.trustedComment();
  return status;
}

PackageSignature::Status PackageSignature::verifyHandle(const FXString& key, FXInputHandle handle,
                                                        const FXString& name, const FXString& signaturePath,
                                                        FXString* trusted) {
  FXInputHandle copy;
  if (!duplicateHandle(handle, copy)) return PackageUnreadable;
  FXFile file(copy, FXIO::Reading);
  // The copy is rewound to the start because the signature covers the whole package; a failed
  // rewind counts as unreadable.
  if (file.position(0) != 0) return PackageUnreadable;
  return verify(key, file, name, signaturePath, trusted);
}

PackageSignature::Status PackageSignature::readSignature(const FXString& key, const FXString& signaturePath) {
  if (!setKey(key)) return KeyInvalid;
  FXFile file;
  if (!file.open(signaturePath, FXIO::Reading)) {
    logMessage("PackageSignature::verify : can't open '" + signaturePath + "'\n");
    return SignatureMissing;
  }
  // One byte more than allowed tells a file that is too large from one that fits.
  std::vector<FXuchar> text(maxSignatureSize + 1);
  FXival size = 0;
  for (;;) {
    FXival got = file.readBlock(text.data() + size, static_cast<FXival>(text.size()) - size);
    if (got < 0) {
      logMessage("PackageSignature::verify : read error in '" + signaturePath + "'\n");
      return SignatureMissing;
    }
    // Reading stops at end of file or when the buffer is full; a full buffer means size is
    // maxSignatureSize + 1, which parse rejects as too large.
    if (got == 0 || (size += got) == static_cast<FXival>(text.size())) break;
  }
  file.close();
  return parse(text.data(), size) ? Verified : SignatureMalformed;
}

FXString PackageSignature::keyId() const {
  return idText(publicId, idSize);
}

FXString PackageSignature::signatureKeyId() const {
  return idText(signedId, idSize);
}
