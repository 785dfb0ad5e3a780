#include "net/PackageFetch.h"

#include "support/Log.h"
#include "support/Platform.h"

using namespace FX;

PackageFetch::PackageFetch(const TransferFile& remote, const FXString& keptPath, const FXString& vendorKey,
                           FXFTP2::Resume mode)
    : file(remote), kept(keptPath), key(vendorKey), resume(mode), handle(noFileHandle()),
      failure(FXFTP2::NoFailure), signature(PackageSignature::Verified), resumed(false) {}

PackageFetch::~PackageFetch() {
  closeHandle(handle);
}

FXInputHandle PackageFetch::takeHandle() {
  const FXInputHandle taken = handle;
  handle = noFileHandle();
  return taken;
}

PackageFetch::Status PackageFetch::run(FXFTP2& ftp, const Wait& wait) {
  closeHandle(handle);
  handle = noFileHandle();
  failure = FXFTP2::NoFailure;
  signature = PackageSignature::Verified;
  comment.clear();
  ftp.download(file, resume);
  if (!wait(ftp, FileTransfer)) return Stopped;
  resumed = ftp.wasResumed();
  if (!ftp.getSuccess()) {
    failure = ftp.getFailure();
    return failure == FXFTP2::Stopped ? Stopped : Failed;
  }
  const Status placed = keep();
  if (placed != Fetched || key.empty()) return placed;
  return check(ftp, wait);
}

// Under the caller's name, open: from now on the bytes cannot change under it.
PackageFetch::Status PackageFetch::keep() {
  if (file.localPath() != kept) {
    // What a killed run left under that name goes first: Windows renames onto nothing.
    deleteOneFile(kept);
    if (!FXFile::rename(file.localPath(), kept)) {
      logMessage("Impossible de renommer '" + file.localPath() + "' en '" + kept + "'");
      failure = FXFTP2::LocalFile;
      return Failed;
    }
  }
  if (!openReadOnly(kept, handle)) {
    logMessage("Impossible d'ouvrir '" + kept + "'");
    failure = FXFTP2::LocalFile;
    return Failed;
  }
  return Fetched;
}

// The signature lies beside the file on the server. What a failed transfer
// left of it is no signature at all: the check then finds none.
PackageFetch::Status PackageFetch::check(FXFTP2& ftp, const Wait& wait) {
  // No larger than the check reads, and within the small files' time limit.
  const TransferFile beside =
      file.withSuffix(PackageSignature::suffix).limitedTo(PackageSignature::maxSignatureSize);
  deleteOneFile(beside.localPath());
  ftp.download(beside);
  const bool going = wait(ftp, SignatureTransfer);
  const FXFTP2::Failure transfer = ftp.getSuccess() ? FXFTP2::NoFailure : ftp.getFailure();
  if (transfer != FXFTP2::NoFailure) deleteOneFile(beside.localPath());
  if (!going || transfer == FXFTP2::Stopped || !wait(ftp, SignatureCheck)) {
    deleteOneFile(beside.localPath());
    return Stopped;
  }
  // A full disk is no missing signature: it would refuse every package.
  if (transfer == FXFTP2::LocalFile) {
    failure = transfer;
    return Failed;
  }
  signature = PackageSignature::verifyHandle(key, handle, kept, beside.localPath(), &comment);
  deleteOneFile(beside.localPath());
  if (signature == PackageSignature::Verified) return Fetched;
  closeHandle(handle);
  handle = noFileHandle();
  deleteOneFile(kept);
  return Refused;
}
