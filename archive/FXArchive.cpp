#include "archive/FXArchive.h"

#include "support/Log.h"

#include <algorithm>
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

struct WorkArea {
  FXuchar* bytes = nullptr;
  WorkArea() { fxmalloc(reinterpret_cast<void**>(&bytes), FXArchive::workSize); }
  ~WorkArea() { fxfree(reinterpret_cast<void**>(&bytes)); }
};

}  // namespace

FXArchive::FXArchive() : stream(nullptr), root(new FXArchiveItem(nullptr, FXString::null)) {
  root->setMode(folderMode);
}

FXArchive::~FXArchive() {
  dict.clear();
  root->deleteChildren();
  delete root;
}

bool FXArchive::open(FXStream* s) {
  stream = s;
  dict.clear();
  root->deleteChildren();
  return true;
}

bool FXArchive::close() {
  dict.clear();
  root->deleteChildren();
  return true;
}

FXArchiveItem* FXArchive::newItem(const FXString& name) {
  return new FXArchiveItem(stream, name);
}

FXArchiveItem* FXArchive::find(const FXString& key) const {
  return static_cast<FXArchiveItem*>(dict.find(key.text()));
}

// A name filed first may shadow a folder's key (a file "a" somewhere and a
// folder "a" at the top): only a folder below parent is taken.
FXArchiveItem* FXArchive::childDirectory(FXArchiveItem* parent, const FXString& name) {
  FXString key = parent->path() + name;
  FXArchiveItem* item = static_cast<FXArchiveItem*>(dict.find(key.text()));
  if (item && item->isDirectory() && item->getParent() == parent) return item;
  for (FXTreeItem2* child = parent->getFirst(); child; child = child->getNext()) {
    FXArchiveItem* dir = static_cast<FXArchiveItem*>(child);
    if (dir->isDirectory() && dir->getName() == name) return dir;
  }
  item = newItem(name);
  item->setMode(folderMode);
  parent->appendChild(item);
  dict.insert(key.text(), item);
  return item;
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

bool FXArchive::extractDir(FXArchiveItem* dir, FXuchar* work, FXint worksize) {
  for (FXTreeItem2* child = dir->getFirst(); child; child = child->getNext()) {
    FXArchiveItem* entry = static_cast<FXArchiveItem*>(child);
    FXString stored = entry->path();
    FXString target;
    if (!targetPath(base, stored, entry->isDirectory(), target)) {
      logMessage("FXArchive::toDir : unsafe path '" + stored + "'\n");
      return false;
    }
    if (entry->getName().find('\\') >= 0) createParents(base, target);
    if (entry->isDirectory()) {
      if (!FXDir::create(target, permissionBits) && !FXStat::isDirectory(target)) {
        logMessage("FXArchive::toDir : can't create dir '" + target + "'\n");
        return false;
      }
      if (!extractDir(entry, work, worksize)) return false;
    } else {
      FXFile file;
      // Only permission bits: a stored mode never sets the set-user, set-group or sticky bits.
      if (!file.open(target, FXIO::Writing, entry->getMode() & permissionBits)) {
        logMessage("FXArchive::toDir : error in opening file '" + target + "'\n");
        return false;
      }
      bool ok = entry->extract(file, work, worksize);
      if (!file.close()) ok = false;
      if (!ok) return false;
      if (written) written(entry->unpackedSize());
    }
  }
  return true;
}

void FXArchive::setWritten(const std::function<void(FXlong)>& w) {
  written = w;
}

bool FXArchive::toDir(const FXString& folder) {
  setBase(folder);
  WorkArea work;
  bool ok = work.bytes && extractDir(root, work.bytes, workSize);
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

bool FXArchive::archiveDir(FXArchiveItem* dir, FXuchar* work, FXint worksize) {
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
      if (!archiveDir(item, work, worksize)) return false;
      continue;
    }
    if (!item->isFile()) {
      // A pipe or device would block or never end; it has no bytes to store.
      logMessage("FXArchive::fromDir : not a regular file '" + full + "'\n");
      continue;
    }
    FXFile file;
    if (!file.open(full, FXIO::Reading, FXIO::OwnerReadWrite | FXIO::GroupReadWrite | FXIO::OtherReadWrite)) {
      logMessage("FXArchive::fromDir : error in opening file '" + full + "'\n");
      return false;
    }
    bool ok = item->writeFrom(file, file.size(), work, worksize);
    file.close();
    if (!ok) return false;
    dict.insert(name.text(), item);
  }
  return true;
}

bool FXArchive::fromDir(const FXString& folder, const FXString& pattern) {
  setBase(folder);
  listPattern = pattern;
  WorkArea work;
  bool ok = work.bytes && archiveDir(root, work.bytes, workSize);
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
