#ifndef SELVAR_INSTALLTRANSACTION_H
#define SELVAR_INSTALLTRANSACTION_H

#include "archive/DeltaApply.h"
#include "archive/FXArchive.h"
#include "archive/InstallJournal.h"
#include "support/OwnNames.h"

#include <atomic>
#include <memory>

class InstallStaging;

/*
 * Unpacks a package into an installation folder all or nothing.
 *
 * The package is first extracted whole into the staging folder inside the
 * installation (InstallJournal), every entry checked by its format as
 * toDir does, the format told by the file's first bytes (PackageStaging). Only then are the files moved into place, one rename each;
 * a file being replaced is renamed into the backup folder first and the new
 * one takes its permissions. When a move fails, the moves made so far are
 * undone from the backup. In the end the work folder and the journal are
 * removed, so a successful run leaves exactly what a plain extraction would.
 *
 * A marker file (setMarker) is part of what the run commits: when the
 * installation has none, an empty one is staged and moved in last, so the
 * folder holds the new version with its marker or neither.
 *
 * The journal lets recover() finish the job after the process was killed:
 * before the last move it undoes everything, after it it only tidies up.
 * run() recovers a folder left that way before it starts, as left by this
 * installer or by one before the state folder (OwnNames). Recovery acts
 * only on what the installer itself wrote: a journal, work folder or move
 * list that is anything else, or a move whose path leaves the folder or
 * goes through a link, makes it touch nothing at all (Refused).
 *
 * No path of the installation is followed through a link: a package that
 * would put files into a linked folder, or that holds one of the
 * installer's own names (OwnNames::isOwnName), is refused. The
 * moves, their rollback and the recovery's rename and delete relative to
 * held folders (HeldFolder), each level opened once and never through a
 * link: a folder swapped for a link once the moves have begun is not
 * followed, and the run undoes its moves and ends Diverted.
 *
 * Given a delta package (DeltaStaging), the run stages from it instead
 * of from a package: only the changed and added files, built from the
 * installed ones, all checked before anything moves (DeltaApply). A
 * delta that does not fit ends the run with NotApplied before anything
 * is touched, and the caller turns to the full package. A disk too small
 * for what is to be staged (DiskFull), or filled up while it was written
 * (NoSpaceLeft), ends either run alike: the full package would not fit
 * either.
 *
 * The installed version (setVersion) goes into the state folder's record
 * (OwnNames::version) with the other moves, so the folder never records a
 * version it does not hold; once it is there, an older installer's record
 * at the top is removed.
 *
 * Progress counts the unpacked bytes of the extraction and a fixed share
 * for each file moved (about what a move and its clean-up take next to
 * writing bytes), so done reaches total when the last file is in place.
 * getDone() and getTotal() may be read from another thread while run() works.
 */
class InstallTransaction {
public:
  /// Outcome of run()
  enum Status {
    Installed,      ///< Every file is in place
    BadFormat,      ///< The package could not be read; nothing was changed
    DiskFull,       ///< Not enough free space for the package; nothing was changed
    NotExtracted,   ///< An entry could not be written to the staging folder; nothing was changed
    RolledBack,     ///< A move failed; the installation is as it was
    NotRolledBack,  ///< A move failed and the installation could not be put back; the journal stays
    NotRecovered,   ///< An earlier interrupted run could not be undone; nothing was started
    NotTrusted,     ///< The work left by an earlier run is not the installer's; nothing was touched
    NotApplied,     ///< The delta does not fit the installation (getDeltaResult); nothing was changed
    NameTaken,      ///< A folder holds the name of the version record; nothing was changed
    Diverted,       ///< A folder of the installation stopped being a real one while the files moved in
                    ///< (swapped for a link, say); the moves were undone, nothing beyond it was touched
    NameRefused,    ///< An entry's name passes the caps of FXArchive (getNameFault); nothing was changed
    NoSpaceLeft     ///< The disk filled up while the files were staged; nothing was changed
  };

  /// Why what was to be staged could not be
  struct Faults {
    FXArchive::NameFault name;  ///< Cap an entry's name passed (NameRefused)
    DeltaApply::Result delta; ///< Why the delta did not fit (NotApplied)
  };

  /// Outcome of recover()
  enum Recovery {
    NothingFound,  ///< No interrupted run
    Undone,        ///< An interrupted run was undone: the installation is as it was before it
    Finished,      ///< An interrupted run had put every file in place; its leftovers are gone
    Failed,        ///< An interrupted run could not be undone; the journal stays for another try
    Refused        ///< What was found is not what the installer writes: nothing was touched
  };

  /// Points of run() where reached() is called
  enum Step {
    EntryWritten,  ///< A file was extracted into the staging folder (index: files so far)
    Staged,        ///< The whole package is in the staging folder, the moves are listed
    MovedAside,    ///< The file of move index went to the backup folder
    MovedIn,       ///< Move index is done
    Restored,      ///< Move index was undone
    Committed      ///< Every move is done and the journal says so
  };

  /// Share of the progress one move counts for, in bytes
  static constexpr FX::FXlong moveWeight = 16384;
private:
  class Held;                      // The folders the moves go between, held open
private:
  InstallJournal journal;        // Journal and work folder of the installation
  std::unique_ptr<InstallStaging> staging;  // What the run stages
  FX::FXString marker;             // Marker file the run leaves, empty for none
  FX::FXString version;            // Version the run records, empty for none
  Faults faults;                   // Why staging failed
  std::atomic<FX::FXlong> done;    // Progress so far
  std::atomic<FX::FXlong> total;   // Progress at the end; 0 until the package is read
  std::atomic<bool> stopAsked;     // The extraction into the staging folder is to give up
  FX::FXulong needed;              // Disk space the package takes, once read
  FX::FXulong available;           // Free disk space found, once checked
  bool diverted;                   // A folder on a move's way was no real folder any more
private:
  InstallTransaction(const InstallTransaction&) = delete;
  InstallTransaction& operator=(const InstallTransaction&) = delete;
  Status extract(FX::FXint& files);
  Status notStaged(const FX::FXString& what);
  bool stageVersion(std::vector<InstallJournal::Move>& moves);
  bool listMoves(std::vector<InstallJournal::Move>& moves);
  bool listFolder(const FX::FXString& relative, std::vector<InstallJournal::Move>& moves);
  bool makeMoves(const std::vector<InstallJournal::Move>& moves, Held& held);
  bool stageMarker(std::vector<InstallJournal::Move>& moves);
  Status discard(Status status);
  static bool trustedMoves(const InstallJournal& journal, const std::vector<InstallJournal::Move>& moves);
  static bool rollback(const std::vector<InstallJournal::Move>& moves, Held& held, InstallTransaction* observer);
  static Recovery recover(InstallJournal& journal, InstallTransaction* observer, FX::FXString* placed);
  static Recovery recoverFolder(const FX::FXString& folder, InstallTransaction* observer, FX::FXString* placed);
protected:
  /// Called on the thread running run() at each step; the default does nothing
  virtual void reached(Step step, FX::FXint index);
public:
  /// Transaction unpacking the package file at package into the installation folder (with or without its trailing "/")
  InstallTransaction(const FX::FXString& package, const FX::FXString& folder);

  /// Transaction moving what staging stages into the installation folder
  InstallTransaction(std::unique_ptr<InstallStaging> staging, const FX::FXString& folder);

  /// Have run() leave the empty marker file name (rw-rw-rw-) at the top of
  /// the folder when none is there, as part of its commit
  void setMarker(const FX::FXString& name) { marker = name; }

  /// Have run() record version (OwnNames::version) as part of its commit
  void setVersion(const FX::FXString& v) { version = v; }

  /// Why the delta did not fit, after run() returned NotApplied
  DeltaApply::Result getDeltaResult() const { return faults.delta; }

  /// Which cap an entry's name passed, after run() returned NameRefused
  FXArchive::NameFault getNameFault() const { return faults.name; }

  /// Name of the file recording the installed version
  static constexpr const FX::FXchar* versionFile = OwnNames::version;

  /// True for a version text the folder may record and a file name may hold
  static bool plainVersion(const FX::FXString& text);

  /// Version the installation folder records; empty when it records none
  /// (an installation made before the record existed) or an unusable one
  static FX::FXString installedVersion(const FX::FXString& folder);

  /// Unpack the package into the installation folder, all or nothing
  Status run();

  /// Have run(), from any thread, give up its staging soon, a package's
  /// extraction or a delta's check and build (NotExtracted, nothing
  /// changed); once the files are being moved in, it goes on to the end
  void stop() { stopAsked = true; }

  /// Finish or undo a run of the installation folder that was interrupted;
  /// when it is Finished, placed (if given) gets the marker the run put in
  /// place, empty for none
  static Recovery recover(const FX::FXString& folder, FX::FXString* placed = nullptr);

  /// Progress so far
  FX::FXlong getDone() const { return done.load(); }

  /// Progress at the end; 0 until the package is read
  FX::FXlong getTotal() const { return total.load(); }

  /// Disk space the package needs, in bytes (after run() has read it)
  FX::FXulong getNeeded() const { return needed; }

  /// Free disk space found, in bytes (after run() has checked it)
  FX::FXulong getAvailable() const { return available; }

  /// Installation folder, ending in "/"
  const FX::FXString& getFolder() const { return journal.installFolder(); }

  /// Nothing to release: a finished run leaves no work behind
  virtual ~InstallTransaction();
};

#endif
