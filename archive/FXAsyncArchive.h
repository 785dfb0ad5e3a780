#ifndef SELVAR_FXASYNCARCHIVE_H
#define SELVAR_FXASYNCARCHIVE_H

#include "archive/FXArchiveStream.h"
#include "thread/SyncGuiThread2.h"

class FXArchive;

/*
 * Archive extraction and creation on a long-lived worker thread. extract()
 * and create() look blocking to the caller, but while the worker runs the
 * caller keeps the designated window responsive (SyncGuiThread2). One
 * request at a time; an archive path ending in "zip" or "ZIP" is ZIP, any
 * other the custom format. The archive object of the last request is kept,
 * with its entry tree, until the next request or the destruction.
 */
class FXAsyncArchive : public SyncGuiThread2 {
private:
  FXArchive*       archive;      // Archive of the last request; owned
  FX::FXString     archivePath;  // Archive file of the current request
  FX::FXString     folder;       // Folder to extract into or to archive
  FX::FXString     pattern;      // File-name pattern of a creation
  FX::FXint        operation;    // 0 idle, 2 extract, 3 create
  bool             result;       // Outcome of the last request
  FXArchiveStream   stream;       // Stream of the current request; outlives the kept archive
private:
  bool perform(FX::FXint op);
protected:
  /// Serve requests until stopped
  virtual FX::FXint run();
public:
  /// Operation codes
  enum { Idle = 0, Extract = 2, Create = 3 };

  /// Build the worker and start its thread
  explicit FXAsyncArchive(FX::FXWindow** windowReference);

  /// Unpack the archive into the folder; true on success
  bool extract(const FX::FXString& archivePath, const FX::FXString& folder);

  /// Write a new archive with the folder's contents matching pattern; true on success
  bool create(const FX::FXString& archivePath, const FX::FXString& folder, const FX::FXString& pattern);

  /// Archive of the last request, or null
  FXArchive* lastArchive() const { return archive; }

  /// Stop the worker, wait for it, delete the archive
  virtual ~FXAsyncArchive();
};

#endif
