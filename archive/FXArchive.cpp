#include "archive/FXArchive.h"

#include "archive/FXArchiveStream.h"
#include "archive/WrittenFile.h"
#include "support/Log.h"
#include "support/Platform.h"
#include "thread/InOrder.h"
#include "thread/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace FX;

namespace {

const FXuint folderMode = FXIO::Directory;
const FXuint permissionBits = FXIO::OwnerFull | FXIO::GroupFull | FXIO::OtherFull;

bool isSeparator(FXchar c) {
  return c == '/' || c == '\\';
}

bool isDriveLike(const FXchar* s, FXint n) {
  return n >= 2 && s[1] == ':' && Ascii::isLetter(s[0]);
}

// Creates the folders between base and the last component of target; an entry
// name holding "\\" has components the tree does not know as folders.
void createParents(const FXString& base, const FXString& target) {
  for (FXint i = base.length(); i < target.length(); ++i) {
    if (target[i] == '/') FXDir::create(target.left(i), permissionBits);
  }
}

// How an item handed to a worker ended, as InOrder keeps it.
const FXuchar fileWritten = 1, failedHere = 2, neverStarted = 3;
const FXuchar packedApart = 1, leftToWriter = 2;

struct WorkArea {
  FXuchar* bytes = nullptr;
  WorkArea() { fxmalloc(reinterpret_cast<void**>(&bytes), FXArchive::workSize); }
  ~WorkArea() { fxfree(reinterpret_cast<void**>(&bytes)); }
};

// One work area per worker of a pool, made when the worker first needs it.
typedef std::vector<std::unique_ptr<WorkArea>> WorkAreas;

FXuchar* workArea(WorkAreas& areas, FXint worker) {
  std::unique_ptr<WorkArea>& area = areas[static_cast<size_t>(worker)];
  if (!area) area.reset(new WorkArea);
  return area->bytes;
}

}  // namespace

FXArchive::FXArchive()
    : stream(nullptr),
      root(new FXArchiveItem(nullptr, FXString::null)),
      workers(0),
      stop(nullptr),
      diskFull(false),
      nameFault(NameFine) {
  root->setMode(folderMode);
}

FXArchive::~FXArchive() {
  clearTree();
  delete root;
}

void FXArchive::clearTree() {
  dict.clear();
  folders.clear();
  root->deleteChildren();
}

bool FXArchive::open(FXStream* s) {
  stream = s;
  nameFault = NameFine;
  clearTree();
  return true;
}

bool FXArchive::close() {
  clearTree();
  return true;
}

FXArchiveItem* FXArchive::newItem(const FXString& name) {
  return new FXArchiveItem(stream, name);
}

// Only names (and top folders) are in the dictionary; a key with a "/" is
// a folder's path, followed from the top one name at a time.
FXArchiveItem* FXArchive::find(const FXString& key) const {
  FXArchiveItem* item = static_cast<FXArchiveItem*>(dict.find(key.text()));
  if (item || key.find('/') < 0) return item;
  const FXArchiveItem* folder = root;
  FXint start = 0;
  for (FXint end = 0; end <= key.length(); ++end) {
    if (end < key.length() && key[end] != '/') continue;
    auto found = folders.find(FolderKey{folder, std::string(key.text() + start, end - start)});
    if (found == folders.end()) return nullptr;
    folder = found->second;
    start = end + 1;
  }
  return const_cast<FXArchiveItem*>(folder);
}

// Found by parent and name: a name filed first may hold a top folder's key
// (a file "a" somewhere and a folder "a" at the top), and the key of a
// deep folder would cost its whole path at each level.
FXArchiveItem* FXArchive::childDirectory(FXArchiveItem* parent, const FXString& name) {
  FolderKey key{parent, std::string(name.text(), name.length())};
  auto found = folders.find(key);
  if (found != folders.end()) return found->second;
  FXArchiveItem* item = newItem(name);
  item->setMode(folderMode);
  parent->appendChild(item);
  folders.emplace(std::move(key), item);
  if (parent == root) dict.insert(name.text(), item);
  return item;
}

// The walk stops at the first cap passed: it costs no more than the caps.
FXArchive::NameFault FXArchive::checkName(const FXString& path) {
  FXint names = 1;
  FXint start = 0;
  for (FXint i = 0; i <= path.length(); ++i) {
    if (i < path.length() && !isSeparator(path[i])) continue;
    if (i - start > maxSegmentBytes) return SegmentTooLong;
    // A folder path's last "/" ends its last name rather than starting one.
    if (i + 1 < path.length() && ++names > maxDepth) return TooDeep;
    start = i + 1;
  }
  return path.length() > maxNameBytes ? NameTooLong : NameFine;
}

bool FXArchive::admitName(const FXString& path) {
  nameFault = checkName(path);
  if (nameFault == NameFine) return true;
  static const FXchar* const caps[] = {"", "the name is too long", "a name in it is too long", "it is too deep"};
  // The text names the cap; the path itself may be any size.
  logMessage(FXString("FXArchive::open : entry refused, ") + caps[nameFault] + " '" + path.left(80) + "...'\n");
  return false;
}

bool FXArchive::isFolderPath(const FXString& path) {
  return !path.empty() && path[path.length() - 1] == '/';
}

FXString FXArchive::folderText(const FXString& folder) {
  FXString text = folder;
  text.substitute('\\', '/');
  if (!isFolderPath(text)) text += '/';
  return text;
}

FXArchiveItem* FXArchive::addPath(const FXString& path, FXuint mode) {
  if (path.empty() || isFolderPath(path)) return nullptr;
  FXArchiveItem* parent = root;
  FXint start = 0;
  FXint slash;
  while ((slash = path.find('/', start)) >= 0) {
    parent = childDirectory(parent, path.mid(start, slash - start));
    start = slash + 1;
  }
  FXString name = path.mid(start, path.length() - start);
  FXArchiveItem* item = newItem(name);
  item->setMode(mode);
  parent->appendChild(item);
  dict.insert(name.text(), item);
  return item;
}

void FXArchive::setBase(const FXString& folder) {
  base = folderText(folder);
}

bool FXArchive::targetPath(const FXString& basefolder, const FXString& stored, bool directory, FXString& target) {
  target = basefolder;
  const FXchar* s = stored.text();
  FXint n = stored.length();
  // A NUL byte would cut the name short where the system reads it.
  if (static_cast<FXint>(strlen(s)) != n) return false;
  FXint components = 0;
  FXint i = 0;
  while (i < n) {
    while (i < n && isSeparator(s[i])) ++i;
    FXint start = i;
    while (i < n && !isSeparator(s[i])) ++i;
    FXint len = i - start;
    if (components == 0 && start == 0 && isDriveLike(s, len)) {
      start += 2;
      len -= 2;
    }
    if (len == 0 || (len == 1 && s[start] == '.')) continue;
    if (len == 2 && s[start] == '.' && s[start + 1] == '.') return false;
    if (components++) target += '/';
    target.append(s + start, len);
  }
  if (components == 0) {
    if (!directory) return false;
    if (target.length() > 1 && target[target.length() - 1] == '/') target.trunc(target.length() - 1);
  }
  return true;
}

// Every entry below dir with its target, in tree order; false, with nothing
// written, when a stored path would leave the base folder.
bool FXArchive::plan(FXArchiveItem* dir, std::vector<Target>& targets) {
  for (FXTreeItem2* child = dir->getFirst(); child; child = child->getNext()) {
    FXArchiveItem* entry = static_cast<FXArchiveItem*>(child);
    FXString stored = entry->path();
    Target target{entry, FXString::null};
    if (!targetPath(base, stored, entry->isDirectory(), target.path)) {
      logMessage("FXArchive::toDir : unsafe path '" + stored + "'\n");
      return false;
    }
    // Past it the system's calls fail, or on Windows the toolkit's overrun their buffers.
    if (target.path.length() > longestPath()) {
      logMessage("FXArchive::toDir : path too long '" + target.path.left(80) + "...'\n");
      return false;
    }
    targets.push_back(target);
    if (entry->isDirectory() && !plan(entry, targets)) return false;
  }
  return true;
}

// True, told in the log, once the extraction is to stop.
bool FXArchive::stopped(const FXString& path) const {
  if (!stop || !*stop) return false;
  logMessage("FXArchive::toDir : stopped at '" + path + "'\n");
  return true;
}

// One file entry into its target; readAt null reads through the stream.
bool FXArchive::extractFile(const Target& target, const FXArchiveItem::ReadAt* readAt, FXuchar* work, FXint worksize) {
  if (stopped(target.path)) return false;
  FXArchiveItem* entry = target.entry;
  // Pieces refused once asked to stop: a large entry ends at its next piece, whatever the format writing it.
  WrittenFile file(stop);
  // Only permission bits: a stored mode never sets the set-user, set-group or sticky bits.
  if (!file.create(target.path, entry->getMode() & permissionBits)) {
    logMessage("FXArchive::toDir : error in opening file '" + target.path + "'\n");
    writeFailed(*file.failure());
    return false;
  }
  bool ok = readAt ? entry->extractAt(file, *readAt, work, worksize) : entry->extract(file, work, worksize);
  if (!file.close()) ok = false;
  if (!ok && !stopped(target.path) && file.failure()) {
    logMessage("FXArchive::toDir : can't write '" + target.path + "'\n");
    writeFailed(*file.failure());
  }
  return ok;
}

// The system's reason a write failed, in the log; a full disk is kept for diskWasFull().
void FXArchive::writeFailed(const SystemError& error) {
  logMessage("FXArchive::toDir : " + error.text + "\n");
  if (error.diskFull) diskFull = true;
}

namespace {

// Two targets that a file system ignoring case would merge must be written
// in order: any target met twice keeps the files on one thread.
bool targetsDistinct(std::vector<FXString> paths) {
  for (FXString& path : paths) path.lower();
  std::sort(paths.begin(), paths.end(), [](const FXString& a, const FXString& b) { return compare(a, b) < 0; });
  return std::adjacent_find(paths.begin(), paths.end()) == paths.end();
}

}  // namespace

bool FXArchive::extractFiles(const std::vector<Target>& files) {
  FXArchiveStream* file = dynamic_cast<FXArchiveStream*>(stream);
  FXint threads = workers > 0 ? workers : processorCount();
  if (threads > maxWorkers) threads = maxWorkers;
  if (static_cast<size_t>(threads) > files.size()) threads = static_cast<FXint>(files.size());
  bool together = threads > 1 && file;
  std::vector<FXString> paths;
  for (const Target& target : files) {
    together = together && target.entry->readsAt();
    paths.push_back(target.path);
  }
  if (together) together = targetsDistinct(paths);
  if (!together) {
    WorkArea work;
    if (!work.bytes) return false;
    for (const Target& target : files) {
      if (!extractFile(target, nullptr, work.bytes, workSize)) return false;
      if (written) written(target.entry->unpackedSize());
    }
    return true;
  }
  const FXArchiveItem::ReadAt readAt = [file](FXlong offset, FXuchar* data, FXival n) {
    return file->readAt(offset, data, n);
  };
  // Files finish out of order; the thread running toDir takes each in turn,
  // so progress is told in order. After a failure the files left are not started.
  std::atomic<bool> failed{false};
  InOrder results(files.size(), files.size());
  WorkAreas areas(static_cast<size_t>(threads) + 1);
  WorkerPool pool(files.size(), [&](size_t i, FXint worker) {
    FXuchar* area = workArea(areas, worker);
    bool ok = !failed && area && extractFile(files[i], &readAt, area, workSize);
    FXuchar state = ok ? fileWritten : failed ? neverStarted : failedHere;
    if (!ok) failed = true;
    results.finish(i, state);
    return true;
  });
  if (pool.start(threads) == 0) pool.help();
  bool ok = true;
  for (size_t i = 0; i < files.size() && ok; ++i) {
    if (results.take(i) != fileWritten) ok = false;
    else if (written) written(files[i].entry->unpackedSize());
  }
  pool.join();
  return ok && !failed;
}

void FXArchive::setWritten(const std::function<void(FXlong)>& w) {
  written = w;
}

void FXArchive::setStop(const std::atomic<bool>* flag) {
  stop = flag;
}

void FXArchive::setWorkers(FXint n) {
  workers = n;
}

bool FXArchive::toDir(const FXString& folder) {
  diskFull = false;
  setBase(folder);
  std::vector<Target> targets, files;
  bool ok = plan(root, targets);
  // Folders first, in order, then the files into them.
  for (size_t i = 0; ok && i < targets.size(); ++i) {
    const Target& target = targets[i];
    if (stopped(target.path)) {
      ok = false;
      break;
    }
    if (target.entry->getName().find('\\') >= 0) createParents(base, target.path);
    if (!target.entry->isDirectory()) {
      files.push_back(target);
    } else if (!FXDir::create(target.path, permissionBits)) {
      const SystemError error = lastSystemError();
      if (FXStat::isDirectory(target.path)) continue;
      logMessage("FXArchive::toDir : can't create dir '" + target.path + "'\n");
      writeFailed(error);
      ok = false;
    }
  }
  ok = ok && extractFiles(files);
  setBase(FXString::null);
  return ok;
}

namespace {

// True when the folder a link points at holds (or is) the folder the link is in.
bool leadsBack(const FXString& link, const FXString& folder) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(link.text(), error);
  if (error) return false;
  std::filesystem::path here = std::filesystem::canonical(folder.text(), error);
  if (error) return false;
  auto mismatch = std::mismatch(target.begin(), target.end(), here.begin(), here.end());
  return mismatch.first == target.end();
}

}  // namespace

// The tree of folder's entries, and every file to pack, in listing order.
void FXArchive::archiveDir(FXArchiveItem* dir, std::vector<Target>& files) {
  FXString folder = base + dir->path();
  FXString* names = nullptr;
  FXint count = FXDir::listFiles(names, folder, listPattern,
                                 FXDir::HiddenFiles | FXDir::HiddenDirs | FXDir::NoParent);
  std::unique_ptr<FXString[]> owned(names);
  for (FXint i = 0; i < count; ++i) {
    const FXString& name = names[i];
    if (name == "." || name == "..") continue;
    FXString full = folder + name;
    if (FXStat::isLink(full) && FXStat::isDirectory(full) && leadsBack(full, folder)) {
      // A link to the folder itself or to one above it would never end.
      logMessage("FXArchive::fromDir : link loop '" + full + "'\n");
      continue;
    }
    FXArchiveItem* item = newItem(name);
    dir->appendChild(item);
    item->setMode(FXStat::mode(full));
    if (item->isDirectory()) {
      archiveDir(item, files);
      continue;
    }
    if (!item->isFile()) {
      // A pipe or device would block or never end; it has no bytes to store.
      logMessage("FXArchive::fromDir : not a regular file '" + full + "'\n");
      continue;
    }
    files.push_back(Target{item, full});
  }
}

// One file streamed into the archive, a large one deflated on threads.
bool FXArchive::packFile(const Target& source, FXuchar* work, FXint threads) {
  FXFile file;
  if (!file.open(source.path, FXIO::Reading, FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite)) {
    logMessage("FXArchive::fromDir : error in opening file '" + source.path + "'\n");
    return false;
  }
  source.entry->setPackThreads(threads);
  bool ok = source.entry->writeFrom(file, file.size(), work, workSize);
  file.close();
  if (ok) dict.insert(source.entry->getName().text(), source.entry);
  return ok;
}

// One file packed into memory on a worker thread; false leaves it to packFile,
// which then writes the same bytes, or reports the failure, in turn.
bool FXArchive::packApart(const Target& source, std::vector<FXuchar>& packed, FXuchar* work) {
  if (!source.entry->packsApart()) return false;
  FXFile file;
  if (!file.open(source.path, FXIO::Reading, FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite)) {
    return false;
  }
  FXlong length = file.size();
  bool ok = length <= packLimit && source.entry->packInto(file, length, packed, work, workSize);
  file.close();
  if (!ok) std::vector<FXuchar>().swap(packed);
  return ok;
}

bool FXArchive::packFiles(const std::vector<Target>& files) {
  FXint threads = workers > 0 ? workers : processorCount();
  if (threads > maxWorkers) threads = maxWorkers;
  if (static_cast<size_t>(threads) > files.size()) threads = static_cast<FXint>(files.size());
  WorkArea work;
  if (!work.bytes) return false;
  if (threads <= 1) {
    for (const Target& source : files) {
      if (!packFile(source, work.bytes, 1)) return false;
    }
    return true;
  }
  // Files handed out in order to the threads that pack them, never more than
  // threads entries ahead of the one being written, so that memory stays
  // bounded by that window times the largest entry packed in memory.
  const size_t window = static_cast<size_t>(threads);
  InOrder results(files.size(), window);
  std::vector<std::vector<FXuchar>> packed(files.size());
  WorkAreas areas(static_cast<size_t>(threads) + 1);
  WorkerPool pool(files.size(), [&](size_t i, FXint worker) {
    if (!results.admit(i)) return false;
    FXuchar* area = workArea(areas, worker);
    bool ok = area && packApart(files[i], packed[i], area);
    results.finish(i, ok ? packedApart : leftToWriter);
    return true;
  });
  FXint running = pool.start(threads);
  bool ok = true;
  for (size_t i = 0; i < files.size() && ok; ++i) {
    // Without a worker the writer packs every file itself.
    FXuchar state = running > 0 ? results.take(i) : leftToWriter;
    FXArchiveItem* entry = files[i].entry;
    if (state == packedApart) {
      ok = entry->writePacked(packed[i]);
      std::vector<FXuchar>().swap(packed[i]);
      if (ok) dict.insert(entry->getName().text(), entry);
    } else {
      ok = packFile(files[i], work.bytes, threads);
    }
    results.release(i + 1 + window);
  }
  results.stop();
  pool.join();
  return ok;
}

bool FXArchive::fromDir(const FXString& folder, const FXString& pattern) {
  setBase(folder);
  listPattern = pattern;
  std::vector<Target> files;
  archiveDir(root, files);
  bool ok = packFiles(files);
  setBase(FXString::null);
  return ok;
}

FXlong FXArchive::totalSize(const FXArchiveItem* item) const {
  FXlong total = 0;
  for (FXTreeItem2* child = item->getFirst(); child; child = child->getNext()) {
    const FXArchiveItem* entry = static_cast<const FXArchiveItem*>(child);
    total += entry->isDirectory() ? totalSize(entry) : entry->getSize();
  }
  return total;
}

namespace {

void dumpDir(const FXArchiveItem* dir) {
  FXString folder = dir->path();
  for (FXTreeItem2* child = dir->getFirst(); child; child = child->getNext()) {
    const FXArchiveItem* entry = static_cast<const FXArchiveItem*>(child);
    if (entry->isDirectory()) continue;
    printf("%s%s", folder.text(), entry->getName().text());
    printf(" : stream pos %lld,", static_cast<long long>(entry->getPosition()));
    printf(" size in archive %lld\n", static_cast<long long>(entry->getSize()));
  }
  for (FXTreeItem2* child = dir->getFirst(); child; child = child->getNext()) {
    const FXArchiveItem* entry = static_cast<const FXArchiveItem*>(child);
    if (entry->isDirectory()) dumpDir(entry);
  }
}

}  // namespace

void FXArchive::dump() const {
  dumpDir(root);
  fflush(stdout);
}
