#ifndef SELVAR_PACKAGEFETCH_H
#define SELVAR_PACKAGEFETCH_H

#include <fox-1.6/fx.h>

#include <functional>

#include "net/FXFTP2.h"
#include "net/TransferFile.h"
#include "support/PackageSignature.h"

/*
 * One file the installer applies, fetched and checked the one way: a
 * package or a delta alike. The file is downloaded under the server's name
 * into its local folder, then kept under a name of the caller's choosing
 * (what a killed run left there goes first: Windows renames onto nothing),
 * opened read-only, and, when the vendor's key is set, checked against its
 * signature, fetched beside it (TransferFile::withSuffix, bounded) and
 * deleted once read. The check reads the open file: the bytes checked are
 * the bytes the caller applies.
 *
 * Every transfer goes through the caller's wait, which polls the client,
 * lets its front end breathe and tells of a stop. A failed transfer keeps
 * the client's failure kind; a file that cannot be kept or opened is a
 * local write failure. A refused file is closed and deleted.
 */
class PackageFetch {
public:
  /// What the wait is called for
  enum Phase {
    FileTransfer,       ///< The file's own transfer: worth a progress bar
    SignatureTransfer,  ///< The signature's transfer
    SignatureCheck      ///< No transfer: the signature is about to be checked
  };

  /// How a fetch ended
  enum Status {
    Fetched,  ///< The file is kept, open, and its signature (when asked) holds
    Failed,   ///< A transfer failed, or the file could not be kept: getFailure() says why
    Stopped,  ///< The wait told of a stop
    Refused   ///< Its signature was refused (getSignature()); the file is deleted
  };

  /// Waits for the transfer of the phase the client was given, if any; false when the run was stopped
  using Wait = std::function<bool(FXFTP2& ftp, Phase phase)>;
private:
  TransferFile file;                   // The file under the server's name
  FX::FXString kept;                   // Where it is kept
  FX::FXString key;                    // Vendor's key; empty for no signature
  FXFTP2::Resume resume;               // Whether the download may take up kept bytes
  FX::FXInputHandle handle;            // The kept file, open once fetched
  FXFTP2::Failure failure;             // Why a fetch failed
  PackageSignature::Status signature;  // The check's result; Verified without key
  FX::FXString comment;                // The signature's trusted comment
  bool resumed;                        // The download joined bytes of more than one try or run
private:
  PackageFetch(const PackageFetch&) = delete;
  PackageFetch& operator=(const PackageFetch&) = delete;
  Status keep();
  Status check(FXFTP2& ftp, const Wait& wait);
public:
  /// The file to fetch (its remote name, in the local folder) and where to keep it; key may be empty
  PackageFetch(const TransferFile& file, const FX::FXString& keptPath, const FX::FXString& key,
               FXFTP2::Resume mode = FXFTP2::ResumeAllowed);

  /// Download, keep, open and check the file through the logged-in client
  Status run(FXFTP2& ftp, const Wait& wait);

  /// The open file, handed over to the caller (who closes it); the fetch keeps no handle after
  FX::FXInputHandle takeHandle();

  /// Where the file is kept
  const FX::FXString& path() const { return kept; }

  /// Why the last run failed; FXFTP2::NoFailure when it did not
  FXFTP2::Failure getFailure() const { return failure; }

  /// The signature check's result (Verified when no key was given)
  PackageSignature::Status getSignature() const { return signature; }

  /// Trusted comment of a verified signature
  const FX::FXString& getComment() const { return comment; }

  /// True when the download joined bytes of more than one try or run
  bool wasResumed() const { return resumed; }

  /// Close the file if it was not handed over
  ~PackageFetch();
};

#endif
