#ifndef SELVAR_INSTALLJOURNAL_H
#define SELVAR_INSTALLJOURNAL_H

#include <fox-1.6/fx.h>

#include <vector>

#include "support/OwnNames.h"

class HeldFolder;

/*
 * What an installation folder records while InstallTransaction replaces
 * its files, so that a run killed half-way can be finished or undone by the
 * next one.
 *
 * The journal file (OwnNames::journal) in the state folder names the
 * phase under way. Each phase is appended as a line and flushed to the disk
 * before the work it announces begins; the last complete line counts, so a
 * line cut short by a crash leaves the phase before it.
 *
 * The work folder (OwnNames::work) lies in the state folder, inside the
 * installation folder: on its file system, so that files move in and out by renaming, and out of
 * reach of whoever may write beside the installation. "staging/" receives
 * the extracted package, "backup/" the files it replaces (named by their
 * move's index), and "moves" lists the moves in the order they are made.
 *
 * An installer before the state folder kept both at the folder's top
 * (Layout::Legacy): what it left half-way is read, finished or undone the
 * same way, the moves being relative to the installation folder alike.
 *
 * Nothing found there is trusted unless it is what this class makes: real
 * folders and regular files, never links, pipes or reparse points, made by
 * this user and writable by no one else (checkWork); each file is opened
 * without following a link and checked once open.
 */
class InstallJournal {
public:
  /// Phase of a transaction, as the journal file names it
  enum Phase {
    None,         ///< No journal file: no transaction under way
    Staging,      ///< Extracting into the staging folder; the installation is untouched
    Moving,       ///< Moving the staged files into place
    RollingBack,  ///< Putting the replaced files back
    Undone,       ///< Rolled back; removing the work folder
    Committed     ///< Every file in place; removing the work folder
  };

  /// What one move does to the installation folder
  enum Kind {
    NewFolder = 'D',  ///< Creates a folder that was not there
    NewFile = 'N',    ///< Adds a file that was not there
    Replacing = 'R',  ///< Replaces a file, which goes to the backup folder first
    Marker = 'M'      ///< Adds the empty marker file of the run, last; otherwise as NewFile
  };

  /// One move: its kind and its path below the installation folder
  struct Move {
    Kind         kind;  ///< What the move does
    FX::FXString path;  ///< "/"-separated, without a leading "/"
  };

  /// Where the journal and the work folder lie
  enum class Layout {
    State,  ///< In the state folder
    Legacy  ///< At the folder's top, as installers before the state folder kept them
  };

private:
  FX::FXString folder;   // Installation folder, ending in "/"
  FX::FXString state;    // State folder, ending in "/"; empty in the legacy layout
  FX::FXString work;     // Work folder, ending in "/"
  FX::FXString journal;  // Journal file
public:
  /// Journal of the installation folder (with or without its trailing "/")
  explicit InstallJournal(const FX::FXString& folder, Layout layout = Layout::State);

  /// True when the journal file or the work folder is there
  bool found() const;

  /// Hold the work folder below the held installation folder, through the
  /// state folder, each level a real folder of this user's alone; false otherwise
  bool openWork(const HeldFolder& installation, HeldFolder& held) const;

  /// Installation folder, ending in "/"
  const FX::FXString& installFolder() const { return folder; }

  /// Work folder inside the installation, ending in "/"
  const FX::FXString& workFolder() const { return work; }

  /// Folder the package is extracted into, ending in "/"
  FX::FXString stagingFolder() const { return work + "staging/"; }

  /// Where the file replaced by the move at index waits
  FX::FXString backupOf(FX::FXint index) const;

  /// Path of the journal file
  const FX::FXString& journalFile() const { return journal; }

  /**
  * Phase the journal file names: None without a file, Staging for a file
  * without a complete phase line; false when the file is there but cannot
  * be read or is not a regular file of this user's alone, when nothing may
  * be touched.
  */
  bool readPhase(Phase& phase) const;

  /// Append the phase and flush it to the disk; false when it could not be written
  bool setPhase(Phase phase);

  /// Delete the journal file; true when none is left
  bool removeJournal();

  /// Create the empty work folder with its staging and backup folders,
  /// owner-only, and the state folder when missing
  bool createWork();

  /// Outcome of makeState
  enum StateFolder {
    StateReady,     ///< The state folder is there, a real folder of this user's alone
    StateSetAside,  ///< Another user may write it: it was set aside (removeTree), nothing is there now
    StateFailed     ///< It could not be made, or what was in its place could not go
  };

  /**
  * Make the state folder of the installation folder when missing. Anything
  * else in its place goes first, as removeTree takes it: a link or a file
  * is deleted, never followed; a folder someone else may write is set aside
  * (its name in aside) and not replaced.
  */
  static StateFolder makeState(const FX::FXString& folder, FX::FXString* aside = nullptr);

  /// True when the work folder, its staging and backup folders and its list
  /// of moves are missing or are what createWork and writeMoves make
  bool checkWork() const;

  /// Delete the work folder and everything in it; true when none is left
  bool removeWork();

  /// Delete the state folder when nothing is left in it, so that a run
  /// that records nothing leaves what a plain extraction would
  void removeStateIfEmpty() const;

  /// Write the list of moves and flush it to the disk
  bool writeMoves(const std::vector<Move>& moves) const;

  /// Read the list of moves back; false when it is missing, incomplete, or
  /// names a path that is not a plain relative path (PathGuard)
  bool readMoves(std::vector<Move>& moves) const;

  /// Names in folder, hidden ones included, "." and ".." left out, in the order the system lists them
  static std::vector<FX::FXString> entriesOf(const FX::FXString& folder);

  /// Outcome of removeTree
  enum Removal {
    Removed,   ///< Nothing is left at the path
    SetAside,  ///< The folder may be written by someone else: unwalked, it was renamed beside itself
    Left       ///< Something could not be deleted or set aside
  };

  /**
  * Delete the entry at path and, for a folder, everything below it: every
  * level is opened, listed and deleted relative to held folders, never
  * through a link, so a folder swapped for a link on the way leads nowhere
  * else. A folder that someone else than this user may write is not walked:
  * it goes, whole, to a free name OwnNames::asidePrefix + number beside it (given in
  * aside) and the log says so.
  */
  static Removal removeTree(const FX::FXString& path, FX::FXString* aside = nullptr);

  /// removeTree for path (one of OwnNames' paths in the state folder) of
  /// the installation folder, the state folder held and never followed if
  /// a link; Left when the state folder is not a real folder of this user's alone
  static Removal removeInState(const FX::FXString& installFolder, const FX::FXchar* path,
                               FX::FXString* aside = nullptr);

  /// Have removeTree call hook with each folder's path once it has emptied
  /// it (tests race the walk there); nullptr for none
  static void setEmptiedHook(void (*hook)(const FX::FXString& folder));
};

#endif
