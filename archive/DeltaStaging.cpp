/*
 * Adapts a DeltaApply over an opened delta package to the staging steps. read opens the delta,
 * checks the installed folder and sizes the staging; write builds into staging. Both hand the stop
 * flag to the applier first and turn its result into a status through outcome, which also records
 * it in the faults.
 */
#include "archive/DeltaStaging.h"

#include <utility>

using namespace FX;

// applier is built from delta, so delta must stay declared before applier to be initialized first.
DeltaStaging::DeltaStaging(OpenedPackage opened) : delta(std::move(opened)), applier(delta) {}

DeltaStaging::~DeltaStaging() {}

std::unique_ptr<InstallStaging> DeltaStaging::open(const FXString& path) {
  return std::unique_ptr<InstallStaging>(new DeltaStaging(OpenedPackage::open(path)));
}

InstallTransaction::Status DeltaStaging::outcome(DeltaApply::Result result,
                                                   InstallTransaction::Faults& faults) const {
  // Every result is recorded, Applied included; any result other than the three named below
  // becomes NotApplied.
  faults.delta = result;
  switch (result) {
    case DeltaApply::Applied:
      return InstallTransaction::Installed;
    case DeltaApply::Stopped:
      return InstallTransaction::NotExtracted;
    case DeltaApply::DiskFull:
      return InstallTransaction::NoSpaceLeft;
    default:
      return InstallTransaction::NotApplied;
  }
}

InstallTransaction::Status DeltaStaging::read(const FXString& folder, const std::atomic<bool>& stop, Size& size,
                                                InstallTransaction::Faults& faults) {
  applier.setStop(&stop);
  DeltaApply::Result result = applier.open();
  // The installed folder is checked only once the delta has opened.
  if (result == DeltaApply::Applied) result = applier.check(folder);
  if (result != DeltaApply::Applied) return outcome(result, faults);
  // One block per manifest folder, plus the blocks of each file not carried over Same: two folders
  // and one changed 5000-byte file give 2 * blockSize + blocksFor(5000) and files 1.
  size.space = blockSize * applier.getManifest().folders.size();
  for (const DeltaManifest::File& file : applier.getManifest().files) {
    if (file.source == DeltaManifest::Same) continue;
    size.space += blocksFor(file.size);
    ++size.files;
  }
  size.bytes = applier.builtBytes();
  return InstallTransaction::Installed;
}

InstallTransaction::Status DeltaStaging::write(const FXString& folder, const FXString& staging,
                                                 const std::function<void(FXlong)>& written,
                                                 const std::atomic<bool>& stop, InstallTransaction::Faults& faults) {
  applier.setStop(&stop);
  return outcome(applier.build(folder, staging, written), faults);
}
