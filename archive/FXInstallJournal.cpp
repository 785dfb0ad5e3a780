#include "archive/FXInstallJournal.h"

#include "archive/FXArchive.h"
#include "support/Log.h"
#include "support/PathGuard.h"
#include "support/Platform.h"

#include <atomic>
#include <memory>
#include <string>

using namespace FX;

const FXchar FXInstallJournal::fileName[] = "installer_journal";
const FXchar FXInstallJournal::workName[] = ".selvar-update";

namespace {

const FXchar header[] = "selvar installer journal 1\n";
const FXchar movesName[] = "moves";
const FXchar movesEnd = 'E';
const FXlong journalLimit = 1 << 16;   // far above any journal this class writes
const FXlong movesLimit = 64LL << 20;  // 65535 entries of paths up to 1 KiB

const struct {
  FXInstallJournal::Phase phase;
  const FXchar* word;
} phaseWords[] = {
    {FXInstallJournal::Staging, "staging"},
    {FXInstallJournal::Moving, "moving"},
    {FXInstallJournal::RollingBack, "rolling-back"},
    {FXInstallJournal::Undone, "undone"},
    {FXInstallJournal::Committed, "committed"},
};

// Files handed out one by one to the threads that delete them.
struct Removal {
  const FXString* names;
  FXint count;
  std::atomic<FXint> next{0};
};

void removeSome(void* work) {
  Removal* removal = static_cast<Removal*>(work);
  for (FXint i; (i = removal->next++) < removal->count;) FXFile::remove(removal->names[i]);
}

// Deleting a file often waits on the disk (for the blocks it frees) without
// using the processor: a few threads deleting side by side wait together.
void removeFilesTogether(const FXString* names, FXint count) {
  const FXint helpers = 7;
  Removal removal;
  removal.names = names;
  removal.count = count;
  FXThreadID threads[helpers];
  FXint started = 0;
  while (started < helpers && started * 64 < count && startThread(removeSome, &removal, 0, threads[started])) {
    ++started;
  }
  removeSome(&removal);
  for (FXint i = 0; i < started; ++i) joinThread(threads[i]);
}

}  // namespace

// Inside the installation rather than beside it: renames never cross a
// mount point at the folder, and the folder above need not be writable (on
// Windows that is often "c:/", where anyone may create folders).
FXInstallJournal::FXInstallJournal(const FXString& installFolder)
    : folder(FXArchive::folderText(installFolder)), work(folder + workName + "/") {}

FXString FXInstallJournal::backupOf(FXint index) const {
  return work + "backup/" + FXStringVal(index);
}

bool FXInstallJournal::readPhase(Phase& phase) const {
  if (entryKind(journalFile()) == EntryKind::Missing) {
    phase = None;
    return true;
  }
  std::string text;
  if (!readPrivateFile(journalFile(), journalLimit, text)) {
    logMessage("FXInstallJournal::readPhase : can't read '" + journalFile() + "'\n");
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

bool FXInstallJournal::setPhase(Phase phase) {
  std::string line;
  for (const auto& p : phaseWords) {
    if (p.phase == phase) line = std::string(p.word) + "\n";
  }
  if (line.empty()) return false;
  if (entryKind(journalFile()) == EntryKind::Missing) line = header + line;
  if (!writePrivateFile(journalFile(), WriteMode::Append, line)) {
    logMessage("FXInstallJournal::setPhase : can't write '" + journalFile() + "'\n");
    return false;
  }
  return true;
}

bool FXInstallJournal::removeJournal() {
  return FXFile::remove(journalFile()) || entryKind(journalFile()) == EntryKind::Missing;
}

bool FXInstallJournal::createWork() {
  return makePrivateFolder(work) && makePrivateFolder(stagingFolder()) && makePrivateFolder(work + "backup");
}

bool FXInstallJournal::checkWork() const {
  const FXString paths[] = {work, stagingFolder(), work + "backup", work + movesName};
  for (FXint i = 0; i < 4; ++i) {
    const EntryKind kind = entryKind(paths[i]);
    if (kind == EntryKind::Missing) {
      if (i == 0) return true;
      continue;
    }
    if (kind != (i == 3 ? EntryKind::File : EntryKind::Folder) || !ownedPrivately(paths[i])) {
      logMessage("FXInstallJournal::checkWork : '" + paths[i] + "' was not made by the installer\n");
      return false;
    }
  }
  return true;
}

bool FXInstallJournal::isOwnName(const FXString& name) {
  return comparecase(name, fileName) == 0 || comparecase(name, "installer_lock") == 0 ||
         comparecase(name, "installer_version") == 0 ||
         comparecase(name.left(8), ".selvar-") == 0;
}

bool FXInstallJournal::removeWork() {
  // The backup folder holds the bulk of the files, all side by side.
  const FXString backup = work + "backup";
  if (entryKind(work) == EntryKind::Folder && entryKind(backup) == EntryKind::Folder) {
    std::vector<FXString> files = entriesOf(backup);
    for (FXString& name : files) name = backup + "/" + name;
    removeFilesTogether(files.data(), static_cast<FXint>(files.size()));
  }
  return removeTree(work.left(work.length() - 1));
}

bool FXInstallJournal::writeMoves(const std::vector<Move>& moves) const {
  // Kind, length in decimal, ":", path: a name may hold any byte, a line feed included.
  std::string bytes;
  for (const Move& move : moves) {
    bytes += static_cast<char>(move.kind);
    bytes += std::to_string(move.path.length()) + ":";
    bytes.append(move.path.text(), static_cast<size_t>(move.path.length()));
  }
  bytes += movesEnd;
  if (!writePrivateFile(work + movesName, WriteMode::CreateNew, bytes)) {
    logMessage("FXInstallJournal::writeMoves : can't write '" + work + movesName + "'\n");
    return false;
  }
  return true;
}

bool FXInstallJournal::readMoves(std::vector<Move>& moves) const {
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

std::vector<FXString> FXInstallJournal::entriesOf(const FXString& folder) {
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

bool FXInstallJournal::removeTree(const FXString& path) {
  if (entryKind(path) == EntryKind::Folder) {
    for (const FXString& name : entriesOf(path)) removeTree(path + "/" + name);
    FXDir::remove(path);
  } else {
    FXFile::remove(path);
  }
  FXStat info;
  return !FXStat::statLink(path, info);
}
