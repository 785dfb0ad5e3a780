/*
 * Builds TransferFile values: the constructor shapes both folders once, and withSuffix and
 * limitedTo copy an already shaped value, changing only its name or its download bound.
 */
#include "net/TransferFile.h"

using namespace FX;

TransferFile::TransferFile(const FXString& remote, const FXString& local, const FXString& file)
    : remoteFolder(remote), localFolder(local), name(file) {
  if (!localFolder.empty() && localFolder[localFolder.length() - 1] != '/') localFolder.append('/');
  if (!remoteFolder.empty()) {
    if (remoteFolder[remoteFolder.length() - 1] != '/') remoteFolder.append('/');
    // Checked after the append, so "a" becomes "/a/" and "/" stays "/".
    if (remoteFolder[0] != '/') remoteFolder.prepend('/');
  }
}

// Already in shape: copied as they are.
TransferFile TransferFile::withSuffix(const FXString& suffix) const {
  TransferFile beside(*this);
  beside.name += suffix;
  return beside;
}

TransferFile TransferFile::limitedTo(FXlong bytes) const {
  TransferFile bounded(*this);
  bounded.maxBytes = bytes;
  return bounded;
}
