#include "archive/InstallJournal.h"

#include "archive/FXArchive.h"
#include "support/HeldFolder.h"
#include "support/Log.h"
#include "support/OwnNames.h"
#include "support/PathGuard.h"
#include "support/Platform.h"
#include "thread/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>

using namespace FX;

namespace {

const FXchar header[] = "selvar installer journal 1\n";
const FXchar movesName[] = "moves";
const FXchar movesEnd = 'E';
const FXlong journalLimit = 1 << 16;   // far above any journal this class writes
const FXlong movesLimit = 64LL << 20;  // 65535 entries of paths up to 1 KiB

const struct {
  InstallJournal::Phase phase;
  const FXchar* word;
} phaseWords[] = {
    {InstallJournal::Staging, "staging"},
    {InstallJournal::Moving, "moving"},
    {InstallJournal::RollingBack, "rolling-back"},
    {InstallJournal::Undone, "undone"},
    {InstallJournal::Committed, "committed"},
};

// Deleting a file often waits on the disk (for the blocks it frees) without
// using the processor: a few threads deleting side by side wait together,
// one helper for each 64 files, up to seven, beside the calling thread.
void removeFilesTogether(const HeldFolder& folder, const std::vector<FXString>& names) {
  const FXint most = 7;
  const size_t perHelper = 64;
  const size_t wanted = (names.size() + perHelper - 1) / perHelper;
  const FolderHandle handle = folder.get();
  WorkerPool::run(names.size(), wanted < static_cast<size_t>(most) ? static_cast<FXint>(wanted) : most,
                  [&](size_t i, FXint) {
                    removeAt(handle, names[i]);
                    return true;
                  });
}

std::atomic<void (*)(const FXString&)> emptiedHook{nullptr};

// The names in a held folder in a fixed order, so that a walk goes the same way every time.
std::vector<FXString> sortedNames(const HeldFolder& folder, bool& ok) {
  std::vector<FXString> names;
  ok = listFolderAt(folder.get(), names) && ok;
  std::sort(names.begin(), names.end(), [](const FXString& a, const FXString& b) { return compare(a, b) < 0; });
  return names;
}

// Deletes everything in the held folder, path as it was reached; only
// held folders are entered, so what the names designate meanwhile elsewhere
// is never reached. A folder below one that no one else may write is out
// of everyone else's reach: only the top of a tree is checked.
bool emptyHeld(const HeldFolder& folder, const FXString& path) {
  bool ok = true;
  for (const FXString& name : sortedNames(folder, ok)) {
    if (entryKindAt(folder.get(), name) == EntryKind::Folder) {
      HeldFolder child;
      // Anything but a real folder now is deleted as it is, a link not followed.
      if (child.openIn(folder, name)) ok = emptyHeld(child, path + "/" + name) && ok;
    }
    ok = removeAt(folder.get(), name) && ok;
  }
  if (void (*hook)(const FXString&) = emptiedHook.load()) hook(path);
  return ok;
}

// A free name of the installer's own in parent for the entry name there.
bool setAside(const HeldFolder& parent, const FXString& name, FXString& aside) {
  for (FXint n = 1; n <= 1000; ++n) {
    const FXString candidate = OwnNames::asidePrefix + FXStringVal(n);
    if (renameAt(parent.get(), name, parent.get(), candidate)) {
      aside = candidate;
      return true;
    }
    if (entryKindAt(parent.get(), candidate) == EntryKind::Missing) return false;  // failed for another reason
  }
  return false;
}

// Deletes the entry name of the held parent, path as it was reached.
InstallJournal::Removal removeHeldTree(const HeldFolder& parent, const FXString& name, const FXString& path,
                                         FXString* aside) {
  if (entryKindAt(parent.get(), name) == EntryKind::Folder) {
    HeldFolder folder;
    if (folder.openIn(parent, name)) {
      if (!heldPrivately(folder.get())) {
        folder.close();
        FXString moved;
        if (!setAside(parent, name, moved)) {
          logMessage("InstallJournal::removeTree : le dossier '" + path +
                     "' peut être modifié par un autre utilisateur ; il n'a pas pu être mis de côté\n");
          return InstallJournal::Left;
        }
        logMessage("InstallJournal::removeTree : le dossier '" + path +
                   "' peut être modifié par un autre utilisateur ; il n'est pas parcouru, il est mis de côté sous "
                   "le nom '" + moved + "'\n");
        if (aside) *aside = moved;
        return InstallJournal::SetAside;
      }
      emptyHeld(folder, path);
      // Released first: a folder still open is not deleted at once everywhere.
      folder.close();
    }
  }
  removeAt(parent.get(), name);
  return entryKindAt(parent.get(), name) == EntryKind::Missing ? InstallJournal::Removed : InstallJournal::Left;
}

}  // namespace

// Inside the installation rather than beside it: renames never cross a
// mount point at the folder, and the folder above need not be writable (on
// Windows that is often "c:/", where anyone may create folders).
InstallJournal::InstallJournal(const FXString& installFolder, Layout layout)
    : folder(FXArchive::folderText(installFolder)),
      state(layout == Layout::State ? folder + OwnNames::state + "/" : FXString()),
      work(folder + (layout == Layout::State ? OwnNames::work : OwnNames::legacyWork) + "/"),
      journal(folder + (layout == Layout::State ? OwnNames::journal : OwnNames::legacyJournal)) {}

bool InstallJournal::found() const {
  return entryKind(journal) != EntryKind::Missing || entryKind(work) != EntryKind::Missing;
}

bool InstallJournal::openWork(const HeldFolder& installation, HeldFolder& held) const {
  HeldFolder above;
  if (state.empty()) {
    return held.openIn(installation, OwnNames::legacyWork) && heldPrivately(held.get());
  }
  return above.openIn(installation, OwnNames::state) && heldPrivately(above.get()) &&
         held.openIn(above, OwnNames::inState(OwnNames::work)) && heldPrivately(held.get());
}

InstallJournal::StateFolder InstallJournal::makeState(const FXString& installFolder, FXString* aside) {
  const FXString path = FXArchive::folderText(installFolder) + OwnNames::state;
  const EntryKind kind = entryKind(path);
  if (kind == EntryKind::Folder && ownedPrivately(path)) return StateReady;
  if (kind != EntryKind::Missing) {
    const Removal removal = removeTree(path, aside);
    if (removal != Removed) return removal == SetAside ? StateSetAside : StateFailed;
  }
  // Made owner-only from the start: nobody else gets a moment to write it.
  return makePrivateFolder(path) ? StateReady : StateFailed;
}

FXString InstallJournal::backupOf(FXint index) const {
  return work + "backup/" + FXStringVal(index);
}

bool InstallJournal::readPhase(Phase& phase) const {
  if (entryKind(journalFile()) == EntryKind::Missing) {
    phase = None;
    return true;
  }
  std::string text;
  if (!readPrivateFile(journalFile(), journalLimit, text)) {
    logMessage("InstallJournal::readPhase : can't read '" + journalFile() + "'\n");
    return false;
  }
  // Only the first line is ever written without an earlier one to fall back to.
  Phase last = Staging;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    for (const auto& p : phaseWords) {
      if (line == p.word) last = p.phase;
    }
  }
  phase = last;
  return true;
}

bool InstallJournal::setPhase(Phase phase) {
  std::string line;
  for (const auto& p : phaseWords) {
    if (p.phase == phase) line = std::string(p.word) + "\n";
  }
  if (line.empty()) return false;
  if (entryKind(journalFile()) == EntryKind::Missing) {
    line = header + line;
    if (!state.empty() && makeState(folder) != StateReady) return false;
  }
  if (!writePrivateFile(journalFile(), WriteMode::Append, line)) {
    logMessage("InstallJournal::setPhase : can't write '" + journalFile() + "'\n");
    return false;
  }
  return true;
}

bool InstallJournal::removeJournal() {
  return FXFile::remove(journalFile()) || entryKind(journalFile()) == EntryKind::Missing;
}

bool InstallJournal::createWork() {
  if (!state.empty() && makeState(folder) != StateReady) return false;
  return makePrivateFolder(work) && makePrivateFolder(stagingFolder()) && makePrivateFolder(work + "backup");
}

bool InstallJournal::checkWork() const {
  // The state folder first, when the layout has one: nothing below a missing folder.
  const FXString paths[] = {state, work, stagingFolder(), work + "backup", work + movesName};
  for (FXint i = state.empty() ? 1 : 0; i < 5; ++i) {
    const EntryKind kind = entryKind(paths[i]);
    if (kind == EntryKind::Missing) {
      if (i <= 1) return true;
      continue;
    }
    if (kind != (i == 4 ? EntryKind::File : EntryKind::Folder) || !ownedPrivately(paths[i])) {
      logMessage("InstallJournal::checkWork : '" + paths[i] + "' was not made by the installer\n");
      return false;
    }
  }
  return true;
}

bool InstallJournal::removeWork() {
  HeldFolder top;
  if (!top.open(folder)) return entryKind(work) == EntryKind::Missing;
  // The backup folder holds the bulk of the files, all side by side.
  HeldFolder held;
  HeldFolder backup;
  if (openWork(top, held) && backup.openIn(held, "backup")) {
    std::vector<FXString> files;
    if (listFolderAt(backup.get(), files)) removeFilesTogether(backup, files);
  }
  backup.close();
  held.close();
  // The work folder's parent, the state folder held as openWork holds it.
  if (!state.empty()) {
    HeldFolder above;
    if (!above.openIn(top, OwnNames::state) || !heldPrivately(above.get())) {
      return entryKind(work) == EntryKind::Missing;
    }
    top = std::move(above);
  }
  const FXString name = state.empty() ? OwnNames::legacyWork : OwnNames::inState(OwnNames::work);
  return removeHeldTree(top, name, work.left(work.length() - 1), nullptr) == Removed;
}

void InstallJournal::removeStateIfEmpty() const {
  HeldFolder top;
  HeldFolder held;
  if (state.empty() || !top.open(folder) || !held.openIn(top, OwnNames::state)) return;
  // Listed first: Windows may keep a deletion mark on a folder that is not empty.
  std::vector<FXString> names;
  if (!listFolderAt(held.get(), names) || !names.empty()) return;
  held.close();
  removeAt(top.get(), OwnNames::state);
}

bool InstallJournal::writeMoves(const std::vector<Move>& moves) const {
  // Kind, length in decimal, ":", path: a name may hold any byte, a line feed included.
  std::string bytes;
  for (const Move& move : moves) {
    bytes += static_cast<char>(move.kind);
    bytes += std::to_string(move.path.length()) + ":";
    bytes.append(move.path.text(), static_cast<size_t>(move.path.length()));
  }
  bytes += movesEnd;
  if (!writePrivateFile(work + movesName, WriteMode::CreateNew, bytes)) {
    logMessage("InstallJournal::writeMoves : can't write '" + work + movesName + "'\n");
    return false;
  }
  return true;
}

bool InstallJournal::readMoves(std::vector<Move>& moves) const {
  moves.clear();
  std::string bytes;
  if (!readPrivateFile(work + movesName, movesLimit, bytes)) return false;
  size_t at = 0;
  while (at < bytes.size()) {
    char kind = bytes[at++];
    if (kind == movesEnd) return at == bytes.size();
    if (kind != NewFolder && kind != NewFile && kind != Replacing && kind != Marker) return false;
    size_t colon = bytes.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9) return false;
    size_t length = 0;
    for (size_t i = at; i < colon; ++i) {
      if (bytes[i] < '0' || bytes[i] > '9') return false;
      length = length * 10 + static_cast<size_t>(bytes[i] - '0');
    }
    at = colon + 1;
    if (length > bytes.size() - at) return false;
    moves.push_back(Move{static_cast<Kind>(kind), FXString(bytes.data() + at, static_cast<FXint>(length))});
    if (!PathGuard::plainRelative(moves.back().path)) return false;
    at += length;
  }
  return false;  // no end mark: cut short
}

std::vector<FXString> InstallJournal::entriesOf(const FXString& folder) {
  FXString* names = nullptr;
  FXint count = FXDir::listFiles(names, folder, "*",
                                 FXDir::AllFiles | FXDir::AllDirs | FXDir::HiddenFiles | FXDir::HiddenDirs |
                                     FXDir::NoParent);
  std::unique_ptr<FXString[]> owned(names);
  std::vector<FXString> entries;
  for (FXint i = 0; i < count; ++i) {
    if (names[i] != "." && names[i] != "..") entries.push_back(names[i]);
  }
  return entries;
}

InstallJournal::Removal InstallJournal::removeTree(const FXString& path, FXString* aside) {
  FXString entry = path;
  entry.substitute('\\', '/');
  while (entry.length() > 1 && entry[entry.length() - 1] == '/') entry.trunc(entry.length() - 1);
  const FXint slash = entry.rfind('/');
  // The folder above is taken as named; everything from the entry down is held.
  const FXString above = slash < 0 ? FXString(".") : entry.left(slash + 1);
  HeldFolder parent;
  if (!parent.open(above)) return entryKind(entry) == EntryKind::Missing ? Removed : Left;
  return removeHeldTree(parent, entry.mid(slash + 1, entry.length()), entry, aside);
}

InstallJournal::Removal InstallJournal::removeInState(const FXString& installFolder, const FXchar* path,
                                                         FXString* aside) {
  const FXString top = FXArchive::folderText(installFolder);
  HeldFolder installation;
  HeldFolder state;
  if (!installation.open(top)) return entryKind(top + path) == EntryKind::Missing ? Removed : Left;
  if (!state.openIn(installation, OwnNames::state) || !heldPrivately(state.get())) {
    return entryKindAt(installation.get(), OwnNames::state) == EntryKind::Missing ? Removed : Left;
  }
  return removeHeldTree(state, OwnNames::inState(path), top + path, aside);
}

void InstallJournal::setEmptiedHook(void (*hook)(const FXString& folder)) {
  emptiedHook = hook;
}
