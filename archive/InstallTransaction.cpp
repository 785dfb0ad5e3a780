#include "archive/InstallTransaction.h"

#include "archive/InstallStaging.h"
#include "archive/PackageStaging.h"
#include "support/HeldFolder.h"
#include "support/Log.h"
#include "support/PathGuard.h"
#include "support/Platform.h"

#include <map>
#include <memory>
#include <string>

using namespace FX;

namespace {

using Move = InstallJournal::Move;

bool present(const FXString& path) {
  return entryKind(path) != EntryKind::Missing;
}

bool isRealFolder(const FXString& path) {
  return entryKind(path) == EntryKind::Folder;
}

// The folders of one tree, each opened once, level by level from its top
// and never through a link: a folder swapped for a link after it was opened
// is not followed, and one swapped before is not entered.
class HeldTree {
private:
  HeldFolder top;                             // The tree's top
  std::map<std::string, HeldFolder> folders;  // Folders below, by relative path
public:
  // Hold the folder at path, or name inside parent, as the top; false when it is no real folder
  bool open(const FXString& path) { return top.open(path); }
  bool openIn(const HeldFolder& parent, const FXString& name) { return top.openIn(parent, name); }

  // The top itself
  const HeldFolder& root() const { return top; }

  // The held folder that holds the last component of relative, whose name
  // goes into name; null when a level on the way is no real folder
  const HeldFolder* parentOf(const FXString& relative, FXString& name) {
    const FXint slash = relative.rfind('/');
    name = relative.mid(slash + 1, relative.length());
    if (slash < 0) return top.held() ? &top : nullptr;
    const std::string key(relative.text(), static_cast<size_t>(slash));
    auto found = folders.find(key);
    if (found != folders.end()) return &found->second;
    FXString own;
    const HeldFolder* above = parentOf(FXString(key.c_str()), own);
    HeldFolder folder;
    if (!above || !folder.openIn(*above, own)) return nullptr;
    return &(folders[key] = std::move(folder));
  }

  // Let go of the folder at relative, before it is deleted
  void release(const FXString& relative) { folders.erase(relative.text()); }
};

}  // namespace

// The installation, the staging folder and the backup folder, held for as
// long as the moves and their rollback last.
class InstallTransaction::Held {
public:
  HeldTree installed;  // The installation folder
  HeldTree staged;     // The staging folder
  HeldFolder backup;   // The backup folder

  // Hold them, the work folder checked once open; false when it is not the installer's own
  bool open(const InstallJournal& journal) {
    HeldFolder work;
    return installed.open(journal.installFolder()) && journal.openWork(installed.root(), work) &&
           staged.openIn(work, "staging") && heldPrivately(staged.root().get()) &&
           backup.openIn(work, "backup") && heldPrivately(backup.get());
  }
};

InstallTransaction::InstallTransaction(const FXString& package, const FXString& folder)
    : InstallTransaction(PackageStaging::open(package), folder) {}

InstallTransaction::InstallTransaction(std::unique_ptr<InstallStaging> what, const FXString& folder)
    : journal(folder),
      staging(std::move(what)),
      faults{FXArchive::NameFine, DeltaApply::Applied},
      done(0),
      total(0),
      stopAsked(false),
      needed(0),
      available(0),
      diverted(false) {}

bool InstallTransaction::plainVersion(const FXString& text) {
  if (text.empty() || text.length() > 64 || text[0] == '.') return false;
  for (FXint i = 0; i < text.length(); ++i) {
    const FXchar c = text[i];
    if (!Ascii::isAlphaNumeric(c) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

FXString InstallTransaction::installedVersion(const FXString& folder) {
  // An older installer's record counts until a run records the version anew.
  FXString path = FXArchive::folderText(folder) + versionFile;
  if (entryKind(path) == EntryKind::Missing) path = FXArchive::folderText(folder) + OwnNames::legacyVersion;
  FXInputHandle handle;
  if (entryKind(path) != EntryKind::File || !openReadOnly(path, handle)) return FXString::null;
  FXchar text[80];
  const FXival got = readAt(handle, 0, text, sizeof(text));
  closeHandle(handle);
  if (got <= 0 || got == static_cast<FXival>(sizeof(text))) return FXString::null;
  FXString version(text, static_cast<FXint>(got));
  version.trim();
  return plainVersion(version) ? version : FXString::null;
}

InstallTransaction::~InstallTransaction() {}

void InstallTransaction::reached(Step, FXint) {}

// A step of the staging failed: NoSpaceLeft when the system said the disk is full.
InstallTransaction::Status InstallTransaction::notStaged(const FXString& what) {
  const SystemError error = lastSystemError();
  logMessage("InstallTransaction::run : " + what + " (" + error.text + ")\n");
  return error.diskFull ? NoSpaceLeft : NotExtracted;
}

InstallTransaction::Status InstallTransaction::extract(FXint& files) {
  const FXString& folder = journal.installFolder();
  InstallStaging::Size size{0, 0, 0};
  Status status = staging->read(folder, stopAsked, size, faults);
  if (status != Installed) return status;
  if (stopAsked) return NotExtracted;
  needed = size.space;
  files = size.files;
  total = size.bytes + files * moveWeight;
  FXulong free = 0;
  if (freeDiskSpace(folder, free)) {
    available = free;
    if (needed > free) {
      logMessage("InstallTransaction::run : " + FXStringVal(static_cast<FXlong>(needed)) + " bytes needed, " +
                 FXStringVal(static_cast<FXlong>(free)) + " free\n");
      return DiskFull;
    }
  }
  if (!journal.setPhase(InstallJournal::Staging)) return notStaged("can't write '" + journal.journalFile() + "'");
  if (!journal.createWork()) return notStaged("can't create '" + journal.workFolder() + "'");
  FXint written = 0;
  return staging->write(folder, journal.stagingFolder(), [this, &written](FXlong bytes) {
    done += bytes;
    reached(EntryWritten, ++written);
  }, stopAsked, faults);
}

// The staged folder relative (empty or ending in "/"), depth first: a new
// folder is listed before what goes into it.
bool InstallTransaction::listFolder(const FXString& relative, std::vector<Move>& moves) {
  const FXString staged = journal.stagingFolder() + relative;
  for (const FXString& name : InstallJournal::entriesOf(staged)) {
    const FXString path = relative + name;
    const FXString target = journal.installFolder() + path;
    const EntryKind kind = entryKind(target);
    const bool there = kind != EntryKind::Missing;
    // The installer's own names are its alone, in any case as on Windows.
    if (relative.empty() && OwnNames::isOwnName(name)) {
      logMessage("InstallTransaction::run : the package holds '" + name + "', a name of the installer's own\n");
      return false;
    }
    if (isRealFolder(staged + name)) {
      // Files go into real folders only: a link is never followed.
      if (there && kind != EntryKind::Folder) {
        logMessage("InstallTransaction::run : '" + target + "' is not a folder\n");
        return false;
      }
      if (!there) moves.push_back(Move{InstallJournal::NewFolder, path});
      if (!listFolder(path + "/", moves)) return false;
    } else {
      if (kind == EntryKind::Folder) {
        logMessage("InstallTransaction::run : can't replace '" + target + "'\n");
        return false;
      }
      moves.push_back(Move{there ? InstallJournal::Replacing : InstallJournal::NewFile, path});
    }
  }
  return true;
}

bool InstallTransaction::listMoves(std::vector<Move>& moves) {
  moves.clear();
  return listFolder(FXString::null, moves);
}

bool InstallTransaction::makeMoves(const std::vector<Move>& moves, Held& held) {
  for (FXint i = 0; i < static_cast<FXint>(moves.size()); ++i) {
    const Move& move = moves[i];
    FXString name;
    FXString stagedName;
    const HeldFolder* into = held.installed.parentOf(move.path, name);
    if (!into) {
      diverted = true;
      logMessage("InstallTransaction::run : un dossier sur le chemin de '" + journal.installFolder() + move.path +
                 "' n'est plus un vrai dossier ; les fichiers déplacés sont remis en place\n");
      return false;
    }
    const HeldFolder* from = held.staged.parentOf(move.path, stagedName);
    bool ok = true;
    switch (move.kind) {
      case InstallJournal::NewFolder:
        ok = makeFolderAt(into->get(), name) || entryKindAt(into->get(), name) == EntryKind::Folder;
        break;
      case InstallJournal::Replacing: {
        // The replaced file's permissions stay, as when it was rewritten in place.
        if (from && entryKindAt(into->get(), name) == EntryKind::File) {
          copyModeAt(into->get(), name, from->get(), stagedName);
        }
        ok = renameAt(into->get(), name, held.backup.get(), FXStringVal(i));
        if (!ok) break;
        reached(MovedAside, i);
      }
        // fall through
      case InstallJournal::NewFile:
      case InstallJournal::Marker:
        ok = from && renameAt(from->get(), stagedName, into->get(), name);
        if (ok) done += moveWeight;
        break;
    }
    if (!ok) {
      logMessage("InstallTransaction::run : can't move '" + journal.installFolder() + move.path + "' into place\n");
      return false;
    }
    reached(MovedIn, i);
  }
  return true;
}

bool InstallTransaction::rollback(const std::vector<Move>& moves, Held& held, InstallTransaction* observer) {
  bool restored = true;
  for (FXint i = static_cast<FXint>(moves.size()) - 1; i >= 0; --i) {
    const Move& move = moves[i];
    FXString name;
    FXString stagedName;
    const HeldFolder* into = held.installed.parentOf(move.path, name);
    const HeldFolder* from = held.staged.parentOf(move.path, stagedName);
    bool ok = true;
    switch (move.kind) {
      case InstallJournal::NewFolder:
        // Empty once its new files are gone; anything else in it is not ours to remove.
        held.installed.release(move.path);
        if (into && entryKindAt(into->get(), name) == EntryKind::Folder) removeAt(into->get(), name);
        break;
      case InstallJournal::NewFile:
      case InstallJournal::Marker:
        // Still staged: never moved in.
        if (from && entryKindAt(from->get(), stagedName) != EntryKind::Missing) break;
        ok = into && (entryKindAt(into->get(), name) == EntryKind::Missing || removeAt(into->get(), name));
        break;
      case InstallJournal::Replacing: {
        // No backup: the old file never left, or is back already.
        const FXString backup = FXStringVal(i);
        if (entryKindAt(held.backup.get(), backup) == EntryKind::Missing) break;
        ok = into && (entryKindAt(into->get(), name) == EntryKind::Missing || removeAt(into->get(), name)) &&
             renameAt(held.backup.get(), backup, into->get(), name);
        break;
      }
    }
    if (!ok) {
      logMessage("InstallTransaction::rollback : can't put back '" + move.path + "'\n");
      restored = false;
      continue;
    }
    if (observer) observer->reached(Restored, i);
  }
  return restored;
}

// Every move of a list read back: its target, staged file and backup are
// reached without a link, and a backup is no folder.
bool InstallTransaction::trustedMoves(const InstallJournal& journal, const std::vector<Move>& moves) {
  for (FXint i = 0; i < static_cast<FXint>(moves.size()); ++i) {
    const Move& move = moves[i];
    if (!PathGuard::noLinkBelow(journal.installFolder(), move.path) ||
        !PathGuard::noLinkBelow(journal.stagingFolder(), move.path) ||
        (move.kind == InstallJournal::Replacing && entryKind(journal.backupOf(i)) == EntryKind::Folder)) {
      logMessage("InstallTransaction::recover : the move of '" + move.path + "' goes through a link\n");
      return false;
    }
  }
  return true;
}

InstallTransaction::Recovery InstallTransaction::recover(InstallJournal& journal,
                                                             InstallTransaction* observer, FXString* placed) {
  InstallJournal::Phase phase;
  // Nothing is touched before everything found has passed its checks.
  if (!journal.readPhase(phase) || !journal.checkWork()) {
    logMessage("InstallTransaction::recover : '" + journal.installFolder() + "' left as found\n");
    return Refused;
  }
  std::vector<Move> moves;
  if (phase == InstallJournal::Moving || phase == InstallJournal::RollingBack ||
      phase == InstallJournal::Committed) {
    if (!journal.readMoves(moves) || !trustedMoves(journal, moves)) {
      logMessage("InstallTransaction::recover : no trusted list of moves in '" + journal.workFolder() +
                 "'; '" + journal.installFolder() + "' left as found\n");
      return Refused;
    }
  }
  switch (phase) {
    case InstallJournal::None:
      // Leftovers of a run that had already finished its work.
      if (present(journal.workFolder()) && !journal.removeWork()) {
        logMessage("InstallTransaction::recover : can't remove '" + journal.workFolder() + "'\n");
      }
      return NothingFound;
    case InstallJournal::Moving:
    case InstallJournal::RollingBack:
    {
      journal.setPhase(InstallJournal::RollingBack);
      Held held;
      if (!held.open(journal) || !rollback(moves, held, observer) || !journal.setPhase(InstallJournal::Undone)) {
        return Failed;
      }
    }
      // fall through
    case InstallJournal::Staging:
    case InstallJournal::Undone:
    case InstallJournal::Committed:
      if (!journal.removeWork()) {
        logMessage("InstallTransaction::recover : can't remove '" + journal.workFolder() + "'\n");
      }
      if (!journal.removeJournal()) {
        logMessage("InstallTransaction::recover : can't remove '" + journal.journalFile() + "'\n");
        return Failed;
      }
      journal.removeStateIfEmpty();
      logMessage("InstallTransaction::recover : interrupted run in '" + journal.installFolder() +
                 (phase == InstallJournal::Committed ? "' finished\n" : "' undone\n"));
      if (placed && phase == InstallJournal::Committed) {
        for (const Move& move : moves) {
          if (move.kind == InstallJournal::Marker) *placed = move.path;
        }
      }
      return phase == InstallJournal::Committed ? Finished : Undone;
  }
  return Failed;
}

InstallTransaction::Recovery InstallTransaction::recover(const FXString& folder, FXString* placed) {
  if (placed) placed->clear();
  return recoverFolder(folder, nullptr, placed);
}

// What an installer before the state folder left at the top first: this
// one recovers it before it writes anything of its own, so the two are
// never there together.
InstallTransaction::Recovery InstallTransaction::recoverFolder(const FXString& folder,
                                                                   InstallTransaction* observer, FXString* placed) {
  InstallJournal left(folder, InstallJournal::Layout::Legacy);
  if (left.found()) {
    const Recovery older = recover(left, observer, placed);
    if (older != NothingFound) return older;
  }
  InstallJournal journal(folder);
  return recover(journal, observer, placed);
}

// The marker goes in with the files, last, when neither the installation
// nor the package has one: it is never overwritten.
bool InstallTransaction::stageMarker(std::vector<Move>& moves) {
  if (marker.empty() || present(journal.installFolder() + marker) || present(journal.stagingFolder() + marker)) {
    return true;
  }
  const FXString staged = journal.stagingFolder() + marker;
  const FXuint everyone = FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite;
  FXFile file;
  if (!file.open(staged, FXIO::WriteOnly | FXIO::Create | FXIO::Truncate | FXIO::Exclusive, everyone) ||
      !file.close() || !setModeNoFollow(staged, everyone)) {
    logMessage("InstallTransaction::run : can't stage the marker '" + marker + "'\n");
    return false;
  }
  moves.push_back(Move{InstallJournal::Marker, marker});
  total += moveWeight;
  return true;
}

// The version record goes in with the files, replacing the one before,
// whatever it was (a link or a pipe planted there is moved aside, never
// followed).
bool InstallTransaction::stageVersion(std::vector<Move>& moves) {
  if (version.empty()) return true;
  const FXString staged = journal.stagingFolder() + versionFile;
  const FXString target = journal.installFolder() + versionFile;
  const EntryKind kind = entryKind(target);
  FXFile file;
  const FXString text = version + "\n";
  // Staged where it goes: in a state folder of the staging folder's own.
  if (!plainVersion(version) || kind == EntryKind::Folder ||
      !makePrivateFolder(journal.stagingFolder() + OwnNames::state) ||
      !file.open(staged, FXIO::WriteOnly | FXIO::Create | FXIO::Truncate | FXIO::Exclusive,
                 FXIO::OwnerReadWrite | FXIO::GroupRead | FXIO::OtherRead) ||
      file.writeBlock(text.text(), text.length()) != text.length() || !file.close()) {
    logMessage("InstallTransaction::run : can't stage the version record '" + version + "'\n");
    return false;
  }
  moves.push_back(Move{kind == EntryKind::Missing ? InstallJournal::NewFile : InstallJournal::Replacing, versionFile});
  total += moveWeight;
  return true;
}

InstallTransaction::Status InstallTransaction::discard(Status status) {
  journal.removeWork();
  journal.removeJournal();
  journal.removeStateIfEmpty();
  return status;
}

InstallTransaction::Status InstallTransaction::run() {
  done = 0;
  total = 0;
  needed = 0;
  available = 0;
  switch (recoverFolder(journal.installFolder(), this, nullptr)) {
    case Failed:
      return NotRecovered;
    case Refused:
      return NotTrusted;
    default:
      break;
  }
  // Anything else there is moved aside as a replaced file is; a folder
  // would be walked to be removed, and is left to whoever made it.
  if (!version.empty() && entryKind(journal.installFolder() + versionFile) == EntryKind::Folder) {
    logMessage("InstallTransaction::run : '" + journal.installFolder() + versionFile + "' is a folder\n");
    return NameTaken;
  }
  FXint files = 0;
  Status status = extract(files);
  if (status != Installed) return discard(status);
  std::vector<Move> moves;
  if (!listMoves(moves)) return discard(NotExtracted);
  if (!stageVersion(moves) || !stageMarker(moves) || !journal.writeMoves(moves) ||
      !journal.setPhase(InstallJournal::Moving)) {
    return discard(notStaged("the moves can't be staged"));
  }
  reached(Staged, static_cast<FXint>(moves.size()));
  Held held;
  if (!held.open(journal)) {
    logMessage("InstallTransaction::run : '" + journal.workFolder() + "' is not the installer's own\n");
    held = Held();
    return discard(NotTrusted);
  }
  diverted = false;
  if (!makeMoves(moves, held) || !journal.setPhase(InstallJournal::Committed)) {
    journal.setPhase(InstallJournal::RollingBack);
    if (!rollback(moves, held, this) || !journal.setPhase(InstallJournal::Undone)) return NotRolledBack;
    held = Held();  // released before the work folder goes: an open folder lingers on Windows
    return discard(diverted ? Diverted : RolledBack);
  }
  held = Held();
  reached(Committed, 0);
  // The older record would outlive this one otherwise; a folder there is someone else's.
  const FXString older = journal.installFolder() + OwnNames::legacyVersion;
  if (!version.empty() && entryKind(older) == EntryKind::File) deleteOneFile(older);
  if (!journal.removeWork()) logMessage("InstallTransaction::run : can't remove '" + journal.workFolder() + "'\n");
  journal.removeJournal();
  journal.removeStateIfEmpty();
  done = total.load();
  return Installed;
}
