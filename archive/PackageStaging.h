#ifndef SELVAR_PACKAGESTAGING_H
#define SELVAR_PACKAGESTAGING_H

#include "archive/InstallStaging.h"
#include "archive/OpenedPackage.h"

#include <memory>

/*
 * Stages every file of a package, read as the format its first bytes show
 * (OpenedPackage): its entries are checked by that format as toDir does,
 * and a file of no known format is refused as BadFormat.
 */
class PackageStaging : public InstallStaging {
private:
  OpenedPackage package;              // The package
  FXArchiveStream stream;             // Stream on it, once read
  std::unique_ptr<FXArchive> archive; // Its entries, once read
private:
  PackageStaging(const PackageStaging&) = delete;
  PackageStaging& operator=(const PackageStaging&) = delete;
public:
  /// Staging of the opened package
  explicit PackageStaging(OpenedPackage opened);

  /// Staging of the package file at path
  static std::unique_ptr<InstallStaging> open(const FX::FXString& path);

  /// Read the package's entries; BadFormat or NameRefused when they cannot be
  virtual InstallTransaction::Status read(const FX::FXString& folder, const std::atomic<bool>& stop, Size& size,
                                            InstallTransaction::Faults& faults) override;

  /// Extract every entry into staging
  virtual InstallTransaction::Status write(const FX::FXString& folder, const FX::FXString& staging,
                                             const std::function<void(FX::FXlong)>& written,
                                             const std::atomic<bool>& stop,
                                             InstallTransaction::Faults& faults) override;

  /// Release the package
  virtual ~PackageStaging();
};

#endif
