#ifndef SELVAR_TRANSFERFILE_H
#define SELVAR_TRANSFERFILE_H

#include <fox-1.6/fx.h>

/*
 * One file of an FTP transfer, whole: the folder it lies in on the server,
 * the folder it goes to (or comes from) on this machine, and its name, the
 * same on both sides. The folders are put in shape once, when the value is
 * made: a local folder ends with "/", a remote one starts and ends with "/";
 * an empty folder stays empty (the login folder, or the current one).
 *
 * A download may be bounded (limitedTo): it fails once the server announces
 * or sends more bytes than allowed, and a bounded file, being small, must
 * come within smallFileLimitMs (net/TimeLimits.h) in all, however steadily
 * it trickles.
 */
class TransferFile {
public:
  FX::FXString remoteFolder;  ///< Empty, or starting and ending with "/"
  FX::FXString localFolder;   ///< Empty, or ending with "/"
  FX::FXString name;          ///< File name on both sides
  FX::FXlong   maxBytes = -1; ///< Most bytes a download may bring; -1 for no bound
public:
  /// No file
  TransferFile() {}

  /// The file name in the two folders, put in shape
  TransferFile(const FX::FXString& remoteFolder, const FX::FXString& localFolder, const FX::FXString& name);

  /// Path on the server
  FX::FXString remotePath() const { return remoteFolder + name; }

  /// Path on this machine
  FX::FXString localPath() const { return localFolder + name; }

  /// The file beside this one, in the same folders, named after it with the suffix
  TransferFile withSuffix(const FX::FXString& suffix) const;

  /// This file, its download bounded to bytes
  TransferFile limitedTo(FX::FXlong bytes) const;
};

#endif
