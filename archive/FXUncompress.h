#ifndef SELVAR_FXUNCOMPRESS_H
#define SELVAR_FXUNCOMPRESS_H

#include "thread/SyncGuiThread.h"

/*
 * One-shot extraction thread: unpacks a package into a folder on a worker
 * thread, started by the constructor. A package whose name ends in "zip"
 * is read as ZIP, any other as the custom format. The owner polls
 * running() and then reads the error text: empty after success,
 * "FXUncompress : format incorrect" when the package could not be read,
 * "FXUncompress : échec d'extraction" when writing the files failed.
 */
class FXUncompress : public SyncGuiThread {
private:
  FX::FXString    package;      // Archive file to unpack
  FX::FXString    destination;  // Folder to unpack into (must exist)
  FX::FXString    errorText;    // Last failure's text, empty on success
  mutable FX::FXMutex errorMutex;  // Keeps the text whole between worker and owner
protected:
  /// Unpack the package; 0 after success, 1 after a failure
  virtual FX::FXint run();
public:
  /// Copy the paths and start the thread at once
  FXUncompress(const FX::FXString& package, const FX::FXString& destination);

  /// Text of the failure, empty while running and after success
  FX::FXString getError() const;

  /// Wait for the thread to end, then destroy
  virtual ~FXUncompress();
};

#endif
