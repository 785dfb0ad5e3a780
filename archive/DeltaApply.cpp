#include "archive/DeltaApply.h"

#include "archive/ContentHash.h"
#include "archive/FXArchiveZip.h"
#include "archive/WrittenFile.h"
#include "archive/ZstdPatch.h"
#include "support/Log.h"
#include "support/PathGuard.h"
#include "support/Platform.h"
#include "thread/WorkerPool.h"

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace FX;

namespace {

const FXuint permissionBits = FXIO::OwnerFull | FXIO::GroupFull | FXIO::OtherFull;
const FXival readPiece = 1024 * 1024;

// An installed file, opened without following a link; its bytes go to take
// piece by piece through piece, a buffer of the caller's kept from file to
// file. False when it is no regular file, cannot be read, or is larger than
// limit.
bool readInstalled(const FXString& folder, const FXString& path, FXlong limit, std::vector<FXuchar>& piece,
                   const std::function<void(const FXuchar*, FXival)>& take) {
  FXInputHandle handle;
  if (!PathGuard::noLinkBelow(folder, path) || entryKind(folder + path) != EntryKind::File ||
      !openReadOnly(folder + path, handle)) {
    return false;
  }
  piece.resize(static_cast<size_t>(readPiece));
  FXlong offset = 0;
  bool ok = true;
  for (;;) {
    const FXival got = readAt(handle, offset, piece.data(), readPiece);
    if (got < 0 || offset + got > limit) {
      ok = false;
      break;
    }
    if (got == 0) break;
    take(piece.data(), got);
    offset += got;
  }
  closeHandle(handle);
  return ok;
}

// The installed files a delta relies on, checked on every processor:
// workers take the files in the manifest's order, and the first one that
// does not hold, in that order, is the one reported.
struct Checking {
  const FXString& folder;
  const std::vector<DeltaManifest::File>& files;
  const std::atomic<bool>* stop;  // Turns true when the check must give up; may be null
  std::atomic<size_t> firstBad;   // files.size() while every file holds
  FXMutex mutex;
  FXString why;                   // What is wrong with the file at firstBad
  Checking(const FXString& f, const std::vector<DeltaManifest::File>& l, const std::atomic<bool>* s)
      : folder(f), files(l), stop(s), firstBad(l.size()) {}
  bool stopped() const { return stop && *stop; }
};

// Why an installed file does not hold, or empty when it does.
FXString checkInstalled(const FXString& folder, const DeltaManifest::File& file, std::vector<FXuchar>& piece) {
  ContentHash content;
  FXlong size = 0;
  const bool read = readInstalled(folder, file.path, DeltaManifest::maxFileSize, piece,
                                  [&](const FXuchar* bytes, FXival n) {
                                    content.add(bytes, n);
                                    size += n;
                                  });
  if (!read) return "can't read '" + file.path + "'";
  const bool same = file.source == DeltaManifest::Same;
  if (content.text() != (same ? file.hash : file.base) || (same && size != file.size)) {
    return "'" + file.path + "' differs";
  }
  return FXString();
}

// File i checked by one worker through its own buffer; false once a file
// before it is known not to hold.
bool checkOne(Checking& x, size_t i, std::vector<FXuchar>& piece) {
  if (i >= x.firstBad || x.stopped()) return false;
  if (x.files[i].source == DeltaManifest::Whole) return true;
  const FXString why = checkInstalled(x.folder, x.files[i], piece);
  if (why.empty()) return true;
  FXMutexLock lock(x.mutex);
  if (i < x.firstBad) {
    x.firstBad = i;
    x.why = why;
  }
  return true;
}

// The folders between staging and the file at relative path.
void makeParents(const FXString& staging, const FXString& path) {
  for (FXint slash = path.find('/'); slash > 0; slash = path.find('/', slash + 1)) {
    FXDir::create(staging + path.left(slash), permissionBits);
  }
}

// An entry whose declared sizes its bytes cannot back: read() would
// allocate what it declares before finding the data short.
bool implausible(const FXArchiveItem* entry, FXlong fileSize) {
  // Deflate expands at most 1032 times.
  const FXlong stored = entry->getSize(), ratio = 1032;
  return stored < 0 || stored > fileSize || entry->unpackedSize() < 0 ||
         entry->unpackedSize() > stored * ratio + 1024;
}

}  // namespace

DeltaApply::DeltaApply(const OpenedPackage& d) : delta(d), stop(nullptr) {}

DeltaApply::~DeltaApply() {
  if (container) container->close();
}

DeltaApply::Result DeltaApply::fail(Result result, const FXString& what) {
  logMessage("DeltaApply : " + FXString(reasonText(result)) + ": " + what + "\n");
  return result;
}

const FXchar* DeltaApply::reasonText(Result result) {
  switch (result) {
    case Applied: return "applied";
    case Malformed: return "the delta is malformed or unsafe";
    case BaseDiffers: return "an installed file differs from the delta's base";
    case PatchFailed: return "a patch does not apply";
    case ResultDiffers: return "a built file has the wrong hash";
    case DiskFull: return "not enough disk space";
    case NotWritten: return "a built file could not be written";
    case Stopped: return "stopped";
  }
  return "unknown";
}

bool DeltaApply::isDelta(FXInputHandle handle) {
  static const char start[] = "selvar-delta ";
  FXInputHandle copy;
  FXArchiveStream probe;
  if (!duplicateHandle(handle, copy) || !probe.openHandle(copy, 16 * 1024)) return false;
  FXArchiveZip zip;
  if (!zip.open(&probe)) return false;
  for (FXTreeItem2* item = zip.getRoot()->getFirst(); item; item = item->getNext()) {
    FXArchiveItem* entry = static_cast<FXArchiveItem*>(item);
    if (entry->isDirectory() || entry->path() != DeltaManifest::entryName) continue;
    FXArchiveBuffer text;
    return entry->unpackedSize() <= DeltaManifest::maxManifestSize && entry->read(text, 0) &&
           text.length() >= static_cast<FXint>(sizeof(start) - 1) &&
           memcmp(text.bytes(), start, sizeof(start) - 1) == 0;
  }
  return false;
}

DeltaApply::Result DeltaApply::open() {
  const bool streaming = delta.read(stream, 16 * 1024);
  container.reset(new FXArchiveZip);
  if (!streaming || !container->open(&stream)) return fail(Malformed, "can't read '" + delta.getName() + "'");
  const FXlong fileSize = delta.size();
  std::map<std::string, FXArchiveItem*> entries;
  for (FXTreeItem2* item = container->getRoot()->getFirst(); item; item = item->nextInOrder()) {
    FXArchiveItem* entry = static_cast<FXArchiveItem*>(item);
    if (entry->isDirectory()) continue;
    if (implausible(entry, fileSize)) return fail(Malformed, "the entry '" + entry->path() + "' is implausible");
    if (!entries.emplace(entry->path().text(), entry).second) {
      return fail(Malformed, "the entry '" + entry->path() + "' is there twice");
    }
  }
  auto found = entries.find(DeltaManifest::entryName);
  if (found == entries.end() || found->second->unpackedSize() > DeltaManifest::maxManifestSize) {
    return fail(Malformed, "no manifest");
  }
  FXArchiveBuffer text;
  FXString reason;
  if (!found->second->read(text, 0)) return fail(Malformed, "the manifest can't be read");
  if (!manifest.parse(reinterpret_cast<const FXchar*>(text.bytes()), text.length(), reason)) {
    return fail(Malformed, reason);
  }
  data.assign(static_cast<size_t>(manifest.dataCount()), nullptr);
  for (const DeltaManifest::File& file : manifest.files) {
    if (file.data < 0) continue;
    auto entry = entries.find(DeltaManifest::dataEntry(file.data).text());
    // A frame never needs more room than its result's bound: anything larger is not one.
    if (entry == entries.end() || entry->second->unpackedSize() > ZstdPatch::frameBound(file.size) + 64) {
      return fail(Malformed, "no fitting data for '" + file.path + "'");
    }
    data[static_cast<size_t>(file.data)] = entry->second;
  }
  return Applied;
}

DeltaApply::Result DeltaApply::check(const FXString& folder) {
  Checking x(folder, manifest.files, stop);
  const FXint helpers = processorCount() - 1;
  std::vector<std::vector<FXuchar>> pieces(static_cast<size_t>(helpers > 0 ? helpers : 0) + 1);
  WorkerPool::run(x.files.size(), helpers,
                  [&](size_t i, FXint worker) { return checkOne(x, i, pieces[static_cast<size_t>(worker)]); });
  if (x.stopped()) return fail(Stopped, "while checking '" + folder + "'");
  if (x.firstBad < manifest.files.size()) return fail(BaseDiffers, x.why);
  return Applied;
}

FXlong DeltaApply::builtBytes() const {
  FXlong bytes = 0;
  for (const DeltaManifest::File& file : manifest.files) {
    if (file.source != DeltaManifest::Same) bytes += file.size;
  }
  return bytes;
}

DeltaApply::Result DeltaApply::buildFile(const DeltaManifest::File& file, const FXString& folder,
                                             const FXString& staging) {
  FXArchiveBuffer frame;
  if (!data[static_cast<size_t>(file.data)]->read(frame, 0)) {
    return fail(Malformed, "the data of '" + file.path + "' can't be read");
  }
  // The base is read again, and checked again, as it is used.
  std::vector<FXuchar> base;
  if (file.source == DeltaManifest::Patch) {
    ContentHash hash;
    std::vector<FXuchar> piece;
    const bool read = readInstalled(folder, file.path, DeltaManifest::maxFileSize, piece,
                                    [&](const FXuchar* bytes, FXival n) {
                                      hash.add(bytes, n);
                                      base.insert(base.end(), bytes, bytes + n);
                                    });
    if (!read || hash.text() != file.base) return fail(BaseDiffers, "'" + file.path + "' differs");
  }
  const FXString target = staging + file.path;
  makeParents(staging, file.path);
  WrittenFile out(stop);
  // Made as an extraction makes it: the permission bits alone.
  if (!out.create(target, file.mode & permissionBits)) return writeFailed(*out.failure(), "can't create '" + target + "'");
  ContentHash hash;
  const ZstdPatch::Outcome outcome =
      ZstdPatch::apply(base.empty() ? nullptr : base.data(), static_cast<FXival>(base.size()), frame.bytes(),
                       frame.length(), file.size, [&](const FXuchar* bytes, FXival n) {
                         hash.add(bytes, n);
                         return out.writeBlock(bytes, n) == n;
                       });
  const bool closed = out.close();
  if (stop && *stop) return fail(Stopped, "at '" + file.path + "'");
  if (outcome == ZstdPatch::SinkFailed || !closed) {
    return out.failure() ? writeFailed(*out.failure(), "can't write '" + target + "'")
                         : fail(NotWritten, "can't write '" + target + "'");
  }
  if (outcome == ZstdPatch::Refused) return fail(PatchFailed, "'" + file.path + "'");
  if (hash.text() != file.hash) return fail(ResultDiffers, "'" + file.path + "'");
  return Applied;
}

// A write the system refused: DiskFull when the disk was full, the system's words in the log either way.
DeltaApply::Result DeltaApply::writeFailed(const SystemError& error, const FXString& what) {
  return fail(error.diskFull ? DiskFull : NotWritten, what + " (" + error.text + ")");
}

DeltaApply::Result DeltaApply::build(const FXString& folder, const FXString& staging,
                                         const std::function<void(FXlong)>& written) {
  for (const FXString& path : manifest.folders) {
    makeParents(staging, path);
    if (FXDir::create(staging + path, permissionBits)) continue;
    const SystemError error = lastSystemError();
    if (!FXStat::isDirectory(staging + path)) return writeFailed(error, "can't create '" + staging + path + "'");
  }
  for (const DeltaManifest::File& file : manifest.files) {
    if (file.source == DeltaManifest::Same) continue;
    if (stop && *stop) return fail(Stopped, "before '" + file.path + "'");
    const Result result = buildFile(file, folder, staging);
    if (result != Applied) return result;
    if (written) written(file.size);
  }
  return Applied;
}
