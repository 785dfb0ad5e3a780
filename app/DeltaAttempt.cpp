/*
 * Carries one delta attempt through a run. plan() works out from the installation's recorded
 * version whether a delta is wanted and what it is called on the server. fetch() downloads it
 * through PackageFetch, keeps it open and checks its trusted comment and manifest against what was
 * asked. staging() then hands that open file to a DeltaStaging. refuse() and fallBack() close and
 * delete the delta and set givenUp, so wanted() and ready() stay false for the rest of the run.
 */
#include "app/DeltaAttempt.h"

#include "archive/DeltaStaging.h"
#include "archive/InstallTransaction.h"
#include "net/FXFTP2.h"
#include "net/TransferFile.h"
#include "support/Log.h"
#include "support/PackageSignature.h"
#include "support/Platform.h"
#include "support/TrustedComment.h"

using namespace FX;

DeltaAttempt::DeltaAttempt() : handle(noFileHandle()), givenUp(false) {}

DeltaAttempt::~DeltaAttempt() {
  closeHandle(handle);
}

void DeltaAttempt::release() {
  closeHandle(handle);
  handle = noFileHandle();
}

void DeltaAttempt::plan(const FXString& installation, const FXString& productName, FXint version,
                        const FXString& package, const FXString& downloadFolder) {
  // The earlier handle is closed first, and remote is cleared so that wanted() stays false on the
  // early return below.
  release();
  givenUp = false;
  remote.clear();
  folder = downloadFolder;
  product = productName;
  toVersion = FXStringVal(version);
  // Only a version recorded by the installer itself, which a file name may hold.
  fromVersion = InstallTransaction::installedVersion(installation);
  // Example: package "selvar.zip", installed "41", asked 42 gives "selvar.zip.from-41.delta"; no
  // recorded version, or "42" again, leaves remote empty.
  if (fromVersion.empty() || fromVersion == toVersion) return;
  remote = package + ".from-" + fromVersion + ".delta";
}

// What the signature vouches for against what was asked: empty when they agree.
FXString DeltaAttempt::bindingRefusal(const FXString& comment) const {
  TrustedComment says;
  FXString reason;
  // A comment the parser rejects is refused with the parser's own reason.
  if (!says.parse(comment, reason)) return reason;
  if (!says.isDelta() || says.product != product || says.file != remote || says.from != fromVersion ||
      says.version != toVersion) {
    return "its trusted comment is '" + comment + "'";
  }
  return FXString();
}

// The manifest's names against what was asked: empty when they agree.
FXString DeltaAttempt::namesRefusal(bool keySet) const {
  const OpenedPackage opened = OpenedPackage::of(path(), handle);
  DeltaApply reader(opened);
  if (reader.open() != DeltaApply::Applied) return FXString();  // applying it reports it as malformed
  const DeltaManifest& manifest = reader.getManifest();
  // Without the key an unnamed manifest passes; with the key it is refused.
  if (!manifest.named()) return keySet ? "its manifest names no product and versions" : FXString();
  if (manifest.product != product || manifest.fromVersion != fromVersion || manifest.toVersion != toVersion) {
    return "its manifest is for " + manifest.product + " " + manifest.fromVersion + " to " + manifest.toVersion;
  }
  return FXString();
}

bool DeltaAttempt::accept(const FXString& delta) const {
  logMessage("DeltaAttempt : '" + remote + "' downloaded (" + FXStringVal(FXStat::size(delta)) + " bytes), to be applied");
  return true;
}

bool DeltaAttempt::ready() const {
  return !givenUp && handle != noFileHandle();
}

std::unique_ptr<InstallStaging> DeltaAttempt::staging() const {
  if (!ready()) return nullptr;
  return std::unique_ptr<InstallStaging>(new DeltaStaging(OpenedPackage::of(path(), handle)));
}

bool DeltaAttempt::refuse(const FXString& reason, const FXString& detail, StepWatcher& watcher) {
  logMessage("DeltaAttempt : '" + remote + "' given up for the full package (" + reason + ": " + detail + ")");
  // Closed before deleting, since Windows deletes no open file.
  release();
  const TransferFile delta("", folder, remote);
  // Three files go: the kept copy, the download under the server's name and its signature.
  deleteOneFile(path());
  deleteOneFile(delta.localPath());
  deleteOneFile(delta.withSuffix(PackageSignature::suffix).localPath());
  givenUp = true;
  watcher.fellBack(reason);
  // Always false.
  return false;
}

FXString DeltaAttempt::reasonKey(DeltaApply::Result result) {
  switch (result) {
    case DeltaApply::Applied: return "applied";
    case DeltaApply::Malformed: return "malformed";
    case DeltaApply::BaseDiffers: return "base-differs";
    case DeltaApply::PatchFailed: return "patch-failed";
    case DeltaApply::ResultDiffers: return "result-differs";
    case DeltaApply::DiskFull: return "disk-full";
    case DeltaApply::NotWritten: return "not-written";
    case DeltaApply::Stopped: return "stopped";
  }
  // Reached only for a value outside the listed results.
  return "failed";
}

void DeltaAttempt::fallBack(DeltaApply::Result result, StepWatcher& watcher) {
  refuse(reasonKey(result), DeltaApply::reasonText(result), watcher);
}

FXFTP2::Failure DeltaAttempt::fetch(FXFTP2& ftp, const FXString& key, StepWatcher& watcher,
                                   const PackageFetch::Wait& wait) {
  // Nothing to fetch: NoFailure, and ready() stays false, so the caller goes on to the full
  // package.
  if (!wanted()) return FXFTP2::NoFailure;
  PackageFetch fetching(TransferFile("", folder, remote), path(), key);
  switch (fetching.run(ftp, wait)) {
    case PackageFetch::Stopped:
      return FXFTP2::Stopped;
    case PackageFetch::Failed:
      // Only a delta missing on the server falls back; any other transfer failure gives up the
      // delta and returns its kind to end the run.
      if (fetching.getFailure() == FXFTP2::Missing) {
        refuse("no-delta", "not on the server", watcher);
        return FXFTP2::NoFailure;
      }
      logMessage("DeltaAttempt : '" + remote + "' not downloaded, the full package would meet the same: the run ends");
      release();
      givenUp = true;
      return fetching.getFailure();
    case PackageFetch::Refused:
      refuse("signature", "its signature is refused", watcher);
      return FXFTP2::NoFailure;
    case PackageFetch::Fetched:
      break;
  }
  // Taken before the checks, so namesRefusal reads the same open file and refuse() can close it.
  handle = fetching.takeHandle();
  // A validly signed delta of other versions, served under this name, is still not this one.
  if (!key.empty()) {
    const FXString binding = bindingRefusal(fetching.getComment());
    if (!binding.empty()) {
      refuse("signature", binding, watcher);
      return FXFTP2::NoFailure;
    }
  }
  // The manifest is checked with or without the key; the flag only decides whether a manifest
  // naming nothing is refused.
  const FXString names = namesRefusal(!key.empty());
  if (!names.empty()) {
    refuse("names", names, watcher);
    return FXFTP2::NoFailure;
  }
  // Its result is always true and is not used.
  accept(path());
  return FXFTP2::NoFailure;
}
