#ifndef SELVAR_TRANSFERFILE_H
#define SELVAR_TRANSFERFILE_H

#include <fox-1.6/fx.h>

/*
 * One file of an FTP transfer, whole: the folder it lies in on the server,
 * the folder it goes to (or comes from) on this machine, and its name, the
 * same on both sides. The folders are put in shape once, when the value is
 * made: a local folder ends with "/", a remote one starts and ends with "/";
 * an empty folder stays empty (the login folder, or the current one).
 */
class TransferFile {
public:
  FX::FXString remoteFolder;  ///< Empty, or starting and ending with "/"
  FX::FXString localFolder;   ///< Empty, or ending with "/"
  FX::FXString name;          ///< File name on both sides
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
};

#endif
