#ifndef SELVAR_INSTALLSTAGING_H
#define SELVAR_INSTALLSTAGING_H

#include "archive/InstallTransaction.h"

#include <atomic>
#include <functional>

/*
 * What an installation run writes into its staging folder, read, checked
 * and measured before anything is written: the files of a package
 * (PackageStaging), or those a delta builds from the installed ones
 * (DeltaStaging). In between, InstallTransaction checks the disk space
 * and makes its work folder; after, it moves what was staged into place
 * the same way for both. Either gives up soon once the run is to stop,
 * and tells a disk that filled up while it wrote (NoSpaceLeft) from any
 * other write failure.
 */
class InstallStaging {
public:
  /// What the staged files take
  struct Size {
    FX::FXulong space;  ///< Disk space, in whole blocks
    FX::FXlong bytes;   ///< Bytes written
    FX::FXint files;    ///< Files written
  };

  /// Disk space is handed out in blocks: a file of 1 byte takes 4 KiB on the usual file systems
  static const FX::FXulong blockSize = 4096;

  /// Disk space a file of bytes takes
  static FX::FXulong blocksFor(FX::FXlong bytes);

  /// Read and check what is to be staged over the installation folder
  /// (ending in "/"), and measure it: Installed when it can be written;
  /// faults tells why not. Gives up (NotExtracted) soon after stop turns true
  virtual InstallTransaction::Status read(const FX::FXString& folder, const std::atomic<bool>& stop, Size& size,
                                            InstallTransaction::Faults& faults) = 0;

  /// Write it into staging (ending in "/"); written hears the bytes of each
  /// file written. Installed when all is staged; NotExtracted soon after
  /// stop turns true; NoSpaceLeft when the disk filled up
  virtual InstallTransaction::Status write(const FX::FXString& folder, const FX::FXString& staging,
                                             const std::function<void(FX::FXlong)>& written,
                                             const std::atomic<bool>& stop, InstallTransaction::Faults& faults) = 0;

  /// Release what was read
  virtual ~InstallStaging();
};

#endif
