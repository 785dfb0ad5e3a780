#ifndef SELVAR_FXUNCOMPRESS_H
#define SELVAR_FXUNCOMPRESS_H

#include "archive/InstallStaging.h"
#include "archive/InstallTransaction.h"
#include "support/Platform.h"
#include "thread/SyncGuiThread.h"

/*
 * One-shot extraction thread: unpacks a package into a folder on a worker
 * thread, started by the constructor, all or nothing (InstallTransaction).
 * A package is read as ZIP or as the custom format by its first bytes. The
 * owner polls running() and the progress, then reads the error text: empty
 * after success, "FXUncompress : format incorrect" when the package could
 * not be read, "FXUncompress : échec d'extraction" when writing the files
 * failed, a text on the disk space when the disk is too small or filled up,
 * "FXUncompress : nom d'entrée refusé" and the cap when an entry's name is
 * too long or too deep; after any failure the folder holds what it held
 * before.
 */
class FXUncompress : public SyncGuiThread {
private:
  InstallTransaction transaction;  // The work, with its progress counters
  FX::FXString    errorText;          // Last failure's text, empty on success
  InstallTransaction::Status status;  // Outcome of the run, once the thread has ended
  mutable FX::FXMutex errorMutex;     // Keeps the text whole between worker and owner
protected:
  /// Unpack the package; 0 after success, 1 after a failure
  virtual FX::FXint run();
public:
  /// What a run leaves beside the files, as part of its commit
  struct Records {
    FX::FXString marker;   ///< Marker file to leave (InstallTransaction::setMarker), empty for none
    FX::FXString version;  ///< Version to record (InstallTransaction::setVersion), empty for none
  };

  /// Unpack the package file at package into destination; the thread starts at once
  FXUncompress(const FX::FXString& package, const FX::FXString& destination);

  /// Move what staging stages (a package or a delta) into destination,
  /// leaving records; the thread starts at once
  FXUncompress(std::unique_ptr<InstallStaging> staging, const FX::FXString& destination, const Records& records);

  /// Text of the failure, empty while running and after success
  FX::FXString getError() const;

  /// Outcome of the run; read it once running() is false
  InstallTransaction::Status getStatus() const;

  /// Why the delta did not fit, once getStatus() is NotApplied
  DeltaApply::Result getDeltaResult() const;

  /// Progress so far, in the units of getTotal()
  FX::FXlong getDone() const { return transaction.getDone(); }

  /// Progress at the end; 0 until the package is read
  FX::FXlong getTotal() const { return transaction.getTotal(); }

  /// The user's text for a run's outcome: empty for success
  static FX::FXString errorFor(InstallTransaction::Status status, const InstallTransaction& transaction);

  /// Give up the extraction soon, wait for the thread to end, then destroy
  virtual ~FXUncompress();
};

#endif
