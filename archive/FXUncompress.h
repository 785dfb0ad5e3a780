#ifndef SELVAR_FXUNCOMPRESS_H
#define SELVAR_FXUNCOMPRESS_H

#include "archive/FXInstallTransaction.h"
#include "support/Platform.h"
#include "thread/SyncGuiThread.h"

/*
 * One-shot extraction thread: unpacks a package into a folder on a worker
 * thread, started by the constructor, all or nothing (FXInstallTransaction).
 * A package whose name ends in "zip" is read as ZIP, any other as the
 * custom format. The owner polls running() and the progress, then reads
 * the error text: empty after success, "FXUncompress : format incorrect"
 * when the package could not be read, "FXUncompress : échec d'extraction"
 * when writing the files failed, a text on the disk space when the disk is
 * too small, "FXUncompress : nom d'entrée refusé" and the cap when an
 * entry's name is too long or too deep; after any failure the folder holds what it held before.
 */
class FXUncompress : public SyncGuiThread {
private:
  FXInstallTransaction transaction;  // The work, with its progress counters
  FX::FXString    errorText;          // Last failure's text, empty on success
  FXInstallTransaction::Status status;  // Outcome of the run, once the thread has ended
  mutable FX::FXMutex errorMutex;     // Keeps the text whole between worker and owner
protected:
  /// Unpack the package; 0 after success, 1 after a failure
  virtual FX::FXint run();
public:
  /// Copy the paths and start the thread at once; the run leaves the
  /// marker file named marker when given (FXInstallTransaction::setMarker),
  /// reads the package through opened when given (setPackageHandle),
  /// records version when given (setVersion) and stages from the delta
  /// package at delta, open on deltaOpened, when given (setDelta)
  FXUncompress(const FX::FXString& package, const FX::FXString& destination,
               const FX::FXString& marker = FX::FXString::null, FX::FXInputHandle opened = noFileHandle(),
               const FX::FXString& version = FX::FXString::null, const FX::FXString& delta = FX::FXString::null,
               FX::FXInputHandle deltaOpened = noFileHandle());

  /// Text of the failure, empty while running and after success
  FX::FXString getError() const;

  /// Outcome of the run; read it once running() is false
  FXInstallTransaction::Status getStatus() const;

  /// Why the delta did not fit, once getStatus() is NotApplied
  FXDeltaApply::Result getDeltaResult() const;

  /// Progress so far, in the units of getTotal()
  FX::FXlong getDone() const { return transaction.getDone(); }

  /// Progress at the end; 0 until the package is read
  FX::FXlong getTotal() const { return transaction.getTotal(); }

  /// The user's text for a run's outcome: empty for success
  static FX::FXString errorFor(FXInstallTransaction::Status status, const FXInstallTransaction& transaction);

  /// Give up the extraction soon, wait for the thread to end, then destroy
  virtual ~FXUncompress();
};

#endif
