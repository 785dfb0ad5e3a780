#ifndef SELVAR_DELTASTAGING_H
#define SELVAR_DELTASTAGING_H

#include "archive/FXDeltaApply.h"
#include "archive/InstallStaging.h"
#include "archive/OpenedPackage.h"

#include <memory>
/*
 * Stages only the files a delta package changes or adds, built from the
 * installed ones (FXDeltaApply), every installed file it relies on checked
 * before anything is written. A delta that does not fit the installation
 * is NotApplied, its reason in the faults, and the caller may turn to the
 * full package; a disk that fills up is no misfit: it would refuse the
 * package as well.
 */
class DeltaStaging : public InstallStaging {
private:
  OpenedPackage delta;   // The delta package
  FXDeltaApply applier;  // Reads delta
private:
  DeltaStaging(const DeltaStaging&) = delete;
  DeltaStaging& operator=(const DeltaStaging&) = delete;
  FXInstallTransaction::Status outcome(FXDeltaApply::Result result, FXInstallTransaction::Faults& faults) const;
public:
  /// Staging of the opened delta package
  explicit DeltaStaging(OpenedPackage opened);

  /// Staging of the delta package file at path
  static std::unique_ptr<InstallStaging> open(const FX::FXString& path);

  /// Read the delta and check the installed files it relies on
  virtual FXInstallTransaction::Status read(const FX::FXString& folder, const std::atomic<bool>& stop, Size& size,
                                            FXInstallTransaction::Faults& faults) override;

  /// Build the changed and added files into staging
  virtual FXInstallTransaction::Status write(const FX::FXString& folder, const FX::FXString& staging,
                                             const std::function<void(FX::FXlong)>& written,
                                             const std::atomic<bool>& stop,
                                             FXInstallTransaction::Faults& faults) override;

  /// Release the delta
  virtual ~DeltaStaging();
};

#endif
