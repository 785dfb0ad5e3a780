#include "archive/DeltaStaging.h"

#include <utility>

using namespace FX;

DeltaStaging::DeltaStaging(OpenedPackage opened) : delta(std::move(opened)), applier(delta) {}

DeltaStaging::~DeltaStaging() {}

std::unique_ptr<InstallStaging> DeltaStaging::open(const FXString& path) {
  return std::unique_ptr<InstallStaging>(new DeltaStaging(OpenedPackage::open(path)));
}

FXInstallTransaction::Status DeltaStaging::outcome(FXDeltaApply::Result result,
                                                   FXInstallTransaction::Faults& faults) const {
  faults.delta = result;
  switch (result) {
    case FXDeltaApply::Applied:
      return FXInstallTransaction::Installed;
    case FXDeltaApply::Stopped:
      return FXInstallTransaction::NotExtracted;
    case FXDeltaApply::DiskFull:
      return FXInstallTransaction::NoSpaceLeft;
    default:
      return FXInstallTransaction::NotApplied;
  }
}

FXInstallTransaction::Status DeltaStaging::read(const FXString& folder, const std::atomic<bool>& stop, Size& size,
                                                FXInstallTransaction::Faults& faults) {
  applier.setStop(&stop);
  FXDeltaApply::Result result = applier.open();
  if (result == FXDeltaApply::Applied) result = applier.check(folder);
  if (result != FXDeltaApply::Applied) return outcome(result, faults);
  size.space = blockSize * applier.getManifest().folders.size();
  for (const FXDeltaManifest::File& file : applier.getManifest().files) {
    if (file.source == FXDeltaManifest::Same) continue;
    size.space += blocksFor(file.size);
    ++size.files;
  }
  size.bytes = applier.builtBytes();
  return FXInstallTransaction::Installed;
}

FXInstallTransaction::Status DeltaStaging::write(const FXString& folder, const FXString& staging,
                                                 const std::function<void(FXlong)>& written,
                                                 const std::atomic<bool>& stop, FXInstallTransaction::Faults& faults) {
  applier.setStop(&stop);
  return outcome(applier.build(folder, staging, written), faults);
}
