#ifndef SELVAR_PACKAGESIGNER_H
#define SELVAR_PACKAGESIGNER_H

#include <fox-1.6/fx.h>

/*
 * The vendor's side of PackageSignature: signs a file with a secret key in
 * minisign's format, so that keys made by "minisign -G" serve both tools.
 *
 * The secret key file has two lines: an untrusted comment and the base64
 * of "Ed", the key derivation ("Sc" for scrypt, two NULs for a key without
 * password), "B2", a 32-byte salt, the scrypt limits (8 bytes each, little
 * endian), then the 8-byte key id, the 64-byte Ed25519 secret key and a
 * 32-byte BLAKE2b checksum; with "Sc", these 104 bytes are XORed with
 * scrypt's output for the password. The signature written is the
 * pre-hashed kind ("ED"), with the trusted comment given. The password is
 * never logged. A minimal libsodium (the Windows build's) has no scrypt:
 * there, only keys without password are read.
 */
class PackageSigner {
public:
  /// Outcome of loading a key or signing
  enum Status {
    Done,             ///< The step succeeded
    KeyUnreadable,    ///< The secret key file cannot be read
    KeyMalformed,     ///< The file is not a minisign Ed25519 secret key
    PasswordNeeded,   ///< The key is encrypted and no password was given
    PasswordWrong,    ///< The password does not open the key (or the key is damaged)
    NoScrypt,         ///< The key is encrypted and this build's libsodium (minimal) has no scrypt
    FileUnreadable,   ///< The file to sign cannot be read
    CommentInvalid,   ///< The trusted comment holds a line break
    NotWritten        ///< The signature file cannot be written
  };

  /// Largest scrypt memory a key may ask for
  static constexpr FX::FXulong maxMemory = FX::FXulong(2) << 30;

  /// No key yet
  PackageSigner();

  /// Forget the secret key
  ~PackageSigner();

  /// True when the key file's key needs a password
  static bool encrypted(const FX::FXString& keyFile);

  /// Read the secret key file, opening it with password when it is encrypted
  Status loadKey(const FX::FXString& keyFile, const FX::FXString& password);

  /// Sign file into signatureFile with the trusted comment
  Status sign(const FX::FXString& file, const FX::FXString& trustedComment, const FX::FXString& signatureFile) const;

private:
  PackageSigner(const PackageSigner&) = delete;
  PackageSigner& operator=(const PackageSigner&) = delete;

  FX::FXuchar id[8];          // key id
  FX::FXuchar secret[64];     // Ed25519 secret key
  bool loaded;                // loadKey succeeded
};

#endif
