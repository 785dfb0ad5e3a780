#include "app/DeltaAttempt.h"

#include "archive/FXInstallTransaction.h"
#include "net/FXFTP2.h"
#include "net/TransferFile.h"
#include "support/Log.h"
#include "support/PackageSignature.h"
#include "support/Platform.h"

using namespace FX;

DeltaAttempt::DeltaAttempt() : handle(noFileHandle()), givenUp(false) {}

DeltaAttempt::~DeltaAttempt() {
  closeHandle(handle);
}

void DeltaAttempt::release() {
  closeHandle(handle);
  handle = noFileHandle();
}

void DeltaAttempt::plan(const FXString& installation, FXint version, const FXString& package,
                        const FXString& downloadFolder) {
  release();
  givenUp = false;
  remote.clear();
  folder = downloadFolder;
  // Only a version recorded by the installer itself, which a file name may hold.
  const FXString from = FXInstallTransaction::installedVersion(installation);
  if (from.empty() || from == FXStringVal(version)) return;
  remote = package + ".from-" + from + ".delta";
}

bool DeltaAttempt::accept(const FXString& delta) const {
  logMessage("DeltaAttempt : '" + remote + "' downloaded (" + FXStringVal(FXStat::size(delta)) + " bytes), to be applied");
  return true;
}

bool DeltaAttempt::ready() const {
  return !givenUp && handle != noFileHandle();
}

bool DeltaAttempt::refuse(const FXString& reason, const FXString& detail, StepWatcher& watcher) {
  logMessage("DeltaAttempt : '" + remote + "' given up for the full package (" + reason + ": " + detail + ")");
  release();
  const TransferFile delta("", folder, remote);
  deleteOneFile(path());
  deleteOneFile(delta.localPath());
  deleteOneFile(delta.withSuffix(PackageSignature::suffix).localPath());
  givenUp = true;
  watcher.fellBack(reason);
  return false;
}

FXString DeltaAttempt::reasonKey(FXDeltaApply::Result result) {
  switch (result) {
    case FXDeltaApply::Applied: return "applied";
    case FXDeltaApply::Malformed: return "malformed";
    case FXDeltaApply::BaseDiffers: return "base-differs";
    case FXDeltaApply::PatchFailed: return "patch-failed";
    case FXDeltaApply::ResultDiffers: return "result-differs";
    case FXDeltaApply::DiskFull: return "disk-full";
    case FXDeltaApply::NotWritten: return "not-written";
  }
  return "failed";
}

void DeltaAttempt::fallBack(FXDeltaApply::Result result, StepWatcher& watcher) {
  refuse(reasonKey(result), FXDeltaApply::reasonText(result), watcher);
}

bool DeltaAttempt::fetch(FXFTP2& ftp, const FXString& key, StepWatcher& watcher, const Wait& wait) {
  if (!wanted()) return false;
  const TransferFile delta("", folder, remote);
  if (!ftp.sizeWait("", remote)) return refuse("no-delta", "not on the server", watcher);
  if (!ftp.download(delta) || !wait(ftp)) return refuse("download", "the transfer failed", watcher);
  if (watcher.stopped()) return false;
  // What a killed run may have left under the flow's name goes first: Windows renames onto nothing.
  deleteOneFile(path());
  if (!FXFile::rename(delta.localPath(), path()) || !openReadOnly(path(), handle)) {
    return refuse("download", "can't open the downloaded delta", watcher);
  }
  if (key.empty()) return accept(path());
  const TransferFile signature =
      delta.withSuffix(PackageSignature::suffix).limitedTo(PackageSignature::maxSignatureSize);
  deleteOneFile(signature.localPath());
  if (!ftp.download(signature) || !wait(ftp)) deleteOneFile(signature.localPath());
  // Through the open delta: the bytes checked are the bytes applied.
  const PackageSignature::Status status =
      PackageSignature::verifyHandle(key, handle, path(), signature.localPath());
  deleteOneFile(signature.localPath());
  if (status != PackageSignature::Verified) return refuse("signature", "its signature is refused", watcher);
  return accept(path());
}
