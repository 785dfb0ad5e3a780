#ifndef SELVAR_DELTASTAGING_H
#define SELVAR_DELTASTAGING_H

#include "archive/DeltaApply.h"
#include "archive/InstallStaging.h"
#include "archive/OpenedPackage.h"

#include <memory>
/*
 * Stages only the files a delta package changes or adds, built from the
 * installed ones (DeltaApply), every installed file it relies on checked
 * before anything is written. A delta that does not fit the installation
 * is NotApplied, its reason in the faults, and the caller may turn to the
 * full package; a disk that fills up is no misfit: it would refuse the
 * package as well.
 */
class DeltaStaging : public InstallStaging {
private:
  OpenedPackage delta;   // The delta package
  DeltaApply applier;  // Reads delta
private:
  DeltaStaging(const DeltaStaging&) = delete;
  DeltaStaging& operator=(const DeltaStaging&) = delete;
  InstallTransaction::Status outcome(DeltaApply::Result result, InstallTransaction::Faults& faults) const;
public:
  /// Staging of the opened delta package
  explicit DeltaStaging(OpenedPackage opened);

  /// Staging of the delta package file at path
  static std::unique_ptr<InstallStaging> open(const FX::FXString& path);

  /// Read the delta and check the installed files it relies on
  virtual InstallTransaction::Status read(const FX::FXString& folder, const std::atomic<bool>& stop, Size& size,
                                            InstallTransaction::Faults& faults) override;

  /// Build the changed and added files into staging
  virtual InstallTransaction::Status write(const FX::FXString& folder, const FX::FXString& staging,
                                             const std::function<void(FX::FXlong)>& written,
                                             const std::atomic<bool>& stop,
                                             InstallTransaction::Faults& faults) override;

  /// Release the delta
  virtual ~DeltaStaging();
};

#endif
