#ifndef SELVAR_DELTAAPPLY_H
#define SELVAR_DELTAAPPLY_H

#include "archive/DeltaManifest.h"
#include "archive/FXArchive.h"
#include "archive/FXArchiveStream.h"
#include "archive/OpenedPackage.h"

#include <atomic>
#include <functional>
#include <memory>

/*
 * Builds, from a delta package (DeltaMaker) and the installation it was
 * made for, the files that differ from what a full update would leave, in
 * a staging folder; the installation itself is only read.
 *
 * open() reads the container and its manifest, refusing anything unsafe
 * or incomplete; check() compares every installed file the delta relies on
 * with the hash the manifest gives: the unchanged files (which a full
 * update would rewrite) with the new version's hash and size, the patched
 * ones with their base's hash. Only then does build() write: the folders,
 * then each patched or whole file, the patch decoded against the installed
 * file and never past the size the manifest gives, each result checked
 * against its hash and size. Installed files are read without following a
 * link. Every failure is a result naming its reason; a write the full disk
 * refused is DiskFull, with the system's words in the log.
 */
class DeltaApply {
public:
  /// Outcome of each step
  enum Result {
    Applied,        ///< The step is done
    Malformed,      ///< The delta cannot be read, is cut short or names something unsafe
    BaseDiffers,    ///< An installed file is not the one the delta was made against
    PatchFailed,    ///< A patch does not apply to its installed file
    ResultDiffers,  ///< A built file has another hash than the manifest's
    DiskFull,       ///< Not enough free space for the built files
    NotWritten,     ///< A built file could not be written
    Stopped         ///< The check or the build gave up when asked to (setStop)
  };
private:
  const OpenedPackage& delta;            // Delta package file; the caller's
  const std::atomic<bool>* stop;         // Turns true when check and build must give up; may be null
  FXArchiveStream stream;                // Stream on the delta
  std::unique_ptr<FXArchive> container;  // The delta's ZIP archive
  std::vector<FXArchiveItem*> data;      // Data entry k at index k
  DeltaManifest manifest;              // What the delta holds
private:
  DeltaApply(const DeltaApply&) = delete;
  DeltaApply& operator=(const DeltaApply&) = delete;
  Result fail(Result result, const FX::FXString& what);
  Result writeFailed(const SystemError& error, const FX::FXString& what);
  Result buildFile(const DeltaManifest::File& file, const FX::FXString& folder, const FX::FXString& staging);
public:
  /// Applier of the delta package open as delta, which the caller keeps while the applier lives
  explicit DeltaApply(const OpenedPackage& delta);

  /// Have check and build give up (Stopped) soon after *flag turns true, on
  /// any thread: no file is started after it, and one being written ends at
  /// its next piece. Null, the default, never stops
  void setStop(const std::atomic<bool>* flag) { stop = flag; }

  /// Read the container and the manifest
  Result open();

  /// Compare the installed files of folder (ending in "/") the delta relies on with the manifest
  Result check(const FX::FXString& folder);

  /// Write the folders and the changed and added files into staging (ending
  /// in "/"), patching against folder's files; written gets each file's size
  Result build(const FX::FXString& folder, const FX::FXString& staging,
               const std::function<void(FX::FXlong)>& written);

  /// The manifest read by open()
  const DeltaManifest& getManifest() const { return manifest; }

  /// Bytes build() writes
  FX::FXlong builtBytes() const;

  /// Short English text of a result, for the log
  static const FX::FXchar* reasonText(Result result);

  /// True when the ZIP archive open on handle (read from its start through
  /// a handle of its own) is a delta package: its "manifest" entry starts
  /// as a delta manifest does. A package is never one, so that a delta
  /// served in a package's place is not unpacked as one
  static bool isDelta(FX::FXInputHandle handle);

  /// Release the delta
  ~DeltaApply();
};

#endif
