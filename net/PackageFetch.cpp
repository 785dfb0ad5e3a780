#include "net/PackageFetch.h"

#include "support/Log.h"
#include "support/Platform.h"

using namespace FX;

PackageFetch::PackageFetch(const TransferFile& remote, const FXString& keptPath, const FXString& vendorKey,
                           FXFTP2::Resume mode)
    : file(remote), kept(keptPath), key(vendorKey), resume(mode), handle(noFileHandle()),
      failure(FXFTP2::FAIL_NONE), signature(PackageSignature::Verified), resumed(false) {}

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
  failure = FXFTP2::FAIL_NONE;
  signature = PackageSignature::Verified;
  comment.clear();
  ftp.download(file, resume);
  if (!wait(ftp, PHASE_FILE)) return STOPPED;
  resumed = ftp.wasResumed();
  if (!ftp.getSuccess()) {
    failure = ftp.getFailure();
    return failure == FXFTP2::FAIL_STOPPED ? STOPPED : FAILED;
  }
  const Status placed = keep();
  if (placed != FETCHED || key.empty()) return placed;
  return check(ftp, wait);
}

// Under the caller's name, open: from now on the bytes cannot change under it.
PackageFetch::Status PackageFetch::keep() {
  if (file.localPath() != kept) {
    // What a killed run left under that name goes first: Windows renames onto nothing.
    deleteOneFile(kept);
    if (!FXFile::rename(file.localPath(), kept)) {
      logMessage("Impossible de renommer '" + file.localPath() + "' en '" + kept + "'");
      failure = FXFTP2::FAIL_LOCAL;
      return FAILED;
    }
  }
  if (!openReadOnly(kept, handle)) {
    logMessage("Impossible d'ouvrir '" + kept + "'");
    failure = FXFTP2::FAIL_LOCAL;
    return FAILED;
  }
  return FETCHED;
}

// The signature lies beside the file on the server. What a failed transfer
// left of it is no signature at all: the check then finds none.
PackageFetch::Status PackageFetch::check(FXFTP2& ftp, const Wait& wait) {
  // No larger than the check reads, and within the small files' time limit.
  const TransferFile beside =
      file.withSuffix(PackageSignature::suffix).limitedTo(PackageSignature::maxSignatureSize);
  deleteOneFile(beside.localPath());
  ftp.download(beside);
  const bool going = wait(ftp, PHASE_SIGNATURE);
  const FXFTP2::Failure transfer = ftp.getSuccess() ? FXFTP2::FAIL_NONE : ftp.getFailure();
  if (transfer != FXFTP2::FAIL_NONE) deleteOneFile(beside.localPath());
  if (!going || transfer == FXFTP2::FAIL_STOPPED || !wait(ftp, PHASE_CHECK)) {
    deleteOneFile(beside.localPath());
    return STOPPED;
  }
  // A full disk is no missing signature: it would refuse every package.
  if (transfer == FXFTP2::FAIL_LOCAL) {
    failure = transfer;
    return FAILED;
  }
  signature = PackageSignature::verifyHandle(key, handle, kept, beside.localPath(), &comment);
  deleteOneFile(beside.localPath());
  if (signature == PackageSignature::Verified) return FETCHED;
  closeHandle(handle);
  handle = noFileHandle();
  deleteOneFile(kept);
  return REFUSED;
}
