#ifndef SELVAR_PACKAGESIGNATURE_H
#define SELVAR_PACKAGESIGNATURE_H

#include <fox-1.6/fx.h>

/*
 * Detached Ed25519 signature of a package, in minisign's formats, so that a
 * vendor signs with the minisign tool.
 *
 * The public key is the base64 line of a minisign.pub: "Ed", an 8-byte key
 * id and the 32-byte key. The signature file (.minisig) has four lines:
 *
 *   untrusted comment: <free text>
 *   base64 of "Ed" or "ED", the 8-byte key id and the 64-byte signature
 *   trusted comment: <text>
 *   base64 of the 64-byte global signature over signature + trusted comment
 *
 * "Ed" (legacy) signs the file itself; "ED" signs the file's BLAKE2b-512
 * hash, which is computed while reading, so large files need no memory.
 * The trusted comment is checked as well: an altered one refuses the file.
 * What it says (TrustedComment) is for the caller to compare with what it
 * asked for: a verified signature only says the vendor signed these bytes.
 * The cryptography is libsodium's. Failures are results, the reason goes to
 * the diagnostic log.
 */
class PackageSignature {
public:
  /// Suffix of a signature's file, beside the file it signs
  static constexpr const char* suffix = ".minisig";

  /// Outcome of a check
  enum Status {
    Verified,            ///< Signature and trusted comment are the key's
    KeyInvalid,          ///< The public key is not a minisign Ed25519 key
    SignatureMissing,    ///< The signature file cannot be read
    SignatureMalformed,  ///< The signature file is not in minisign's format
    KeyMismatch,         ///< Signed with another key (its key id differs)
    PackageUnreadable,   ///< The signed file cannot be read
    SignatureBad,        ///< The signature does not match the file
    CommentBad           ///< The trusted comment was altered
  };

  /// Largest signature file read: minisign's comments stay far below
  static constexpr FX::FXival maxSignatureSize = 16384;

  /// Largest file checked against a legacy signature, which needs it whole in memory
  static constexpr FX::FXlong maxLegacySize = FX::FXlong(1) << 30;

  /// No key and no signature yet
  PackageSignature();

  /// Read the public key, the base64 line of a minisign.pub (spaces around it are ignored)
  bool setKey(const FX::FXString& line);

  /// Read a signature file's text; false when it is not in minisign's format
  bool parse(const FX::FXuchar* data, FX::FXival size);

  /// Check the parsed signature with the key over bytes in memory
  Status verifyData(const FX::FXuchar* data, FX::FXival size) const;

  /// Check the parsed signature with the key over a file
  Status verifyFile(const FX::FXString& path) const;

  /// Check the parsed signature with the key over an open file, from its
  /// position to its end; path only names it in the log
  Status verifyOpen(FX::FXIO& file, const FX::FXString& path) const;

  /// Everything at once: key text, signed file and its signature file
  static Status verify(const FX::FXString& key, const FX::FXString& path, const FX::FXString& signaturePath);

  /// The same over the open package, read from its position to its end;
  /// name only names it in the log. When verified, trusted (if given) gets
  /// the trusted comment the signature vouches for
  static Status verify(const FX::FXString& key, FX::FXIO& package, const FX::FXString& name,
                       const FX::FXString& signaturePath, FX::FXString* trusted = nullptr);

  /// The same over the file open on handle, read from its start through a
  /// handle of its own (the caller keeps handle); name only names it in the log
  static Status verifyHandle(const FX::FXString& key, FX::FXInputHandle handle, const FX::FXString& name,
                             const FX::FXString& signaturePath, FX::FXString* trusted = nullptr);

  /// True once setKey has succeeded
  bool hasKey() const { return keyRead; }

  /// True for the pre-hashed ("ED") kind of the parsed signature
  bool prehashed() const { return hashed; }

  /// Trusted comment of the parsed signature, as signed
  const FX::FXString& trustedComment() const { return comment; }

  /// Key id of the key, as minisign prints it (upper-case hex, no leading zeros)
  FX::FXString keyId() const;

  /// Key id the signature names, in the same spelling
  FX::FXString signatureKeyId() const;

private:
  Status readSignature(const FX::FXString& key, const FX::FXString& signaturePath);
  Status check(const FX::FXuchar* message, FX::FXival size) const;
  Status checkKeys() const;

  static constexpr int idSize = 8;

  FX::FXuchar publicId[idSize];   // key id of the public key
  FX::FXuchar publicKey[32];      // Ed25519 public key
  FX::FXuchar signedId[idSize];   // key id named by the signature
  FX::FXuchar signature[64];      // signature over the file or its hash
  FX::FXuchar globalSig[64];      // signature over signature + trusted comment
  FX::FXString comment;           // trusted comment, without its prefix
  bool hashed;                    // "ED": the signed message is the BLAKE2b-512 hash
  bool keyRead;                   // setKey succeeded
  bool signatureRead;             // parse succeeded
};

#endif
