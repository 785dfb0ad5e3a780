#ifndef SELVAR_FUZZ_FUZZSIGNATURE_H
#define SELVAR_FUZZ_FUZZSIGNATURE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "support/PackageSignature.h"

// The message the seeds were signed over (minisign -S, pre-hashed and -l).
inline const char* fuzzSignedMessage() {
  return "Selvar";
}

// Input: a public key line, "\n", then a signature file. Both are parsed
// and, when both are read, the signature is checked over the seeds' message
// and over the input itself. Shared by the libFuzzer target and the replay
// test of normal builds.
inline int fuzzSignature(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(PackageSignature::maxSignatureSize) + 256) return 0;
  const uint8_t* newline = static_cast<const uint8_t*>(memchr(data, '\n', size));
  size_t keyLength = newline ? static_cast<size_t>(newline - data) : size;
  size_t rest = newline ? size - keyLength - 1 : 0;

  PackageSignature verifier;
  bool keyRead = verifier.setKey(FX::FXString(reinterpret_cast<const FX::FXchar*>(data), static_cast<FX::FXint>(keyLength)));
  if (keyRead && (verifier.keyId().length() < 1 || verifier.keyId().length() > 16)) abort();
  bool signatureRead = verifier.parse(newline ? newline + 1 : nullptr, static_cast<FX::FXival>(rest));
  if (signatureRead) {
    const FX::FXString& comment = verifier.trustedComment();
    // A comment is one line: no line break survives the parse.
    if (comment.find('\n') >= 0 || (comment.length() > 0 && comment[comment.length() - 1] == '\r')) abort();
  }
  const char* message = fuzzSignedMessage();
  PackageSignature::Status status =
      verifier.verifyData(reinterpret_cast<const FX::FXuchar*>(message), static_cast<FX::FXival>(strlen(message)));
  if (!keyRead && status != PackageSignature::KeyInvalid) abort();
  if (keyRead && !signatureRead && status != PackageSignature::SignatureMalformed) abort();
  if (status == PackageSignature::Verified && verifier.keyId() != verifier.signatureKeyId()) abort();
  verifier.verifyData(data, static_cast<FX::FXival>(size));
  return 0;
}

#endif
