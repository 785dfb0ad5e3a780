/*
 * Builds a delta package from two full packages. Each package is opened into a Package, which
 * checks every entry's extracted path and indexes its files by path. Every file of the new package
 * is then compared by ContentHash with the old file at the same path. An unchanged file gets only
 * a manifest line. A changed or added file is Zstandard-encoded, as a patch or alone, into the
 * next data entry. Old files absent from the new package are listed as dropped. The manifest entry
 * is written last, and any failure removes the partly written delta file.
 */
#include "archive/DeltaMaker.h"

#include "archive/ContentHash.h"
#include "archive/DeltaManifest.h"
#include "archive/FXArchiveStream.h"
#include "archive/FXArchiveZip.h"
#include "archive/ZstdPatch.h"
#include "support/Log.h"
#include "support/TrustedComment.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace FX;

namespace {

// Only these bits of an entry's mode go into the manifest; for example, a mode with file-type bits
// set keeps just 0644.
const FXuint permissionBits = 0777;
// Mode given to every entry written into the delta: owner read and write, group and others read.
const FXuint entryMode = FXIO::File | FXIO::OwnerReadWrite | FXIO::GroupRead | FXIO::OtherRead;

// One package open for reading, its entries by the path extraction gives them.
struct Package {
  FXArchiveStream stream;
  std::unique_ptr<FXArchive> archive;
  std::vector<FXString> folders;                 // In tree order
  std::vector<FXArchiveItem*> files;             // In tree order
  // Keyed by the exact path text, so the old/new match in make is case sensitive even though
  // duplicates are found case-folded.
  std::map<std::string, FXArchiveItem*> byPath;  // Files only
  // Maps each file entry back to its extracted path, for the loops that walk files.
  std::map<FXArchiveItem*, FXString> pathOf;

  bool open(const FXString& name, ZipSuffix rule) {
    archive = newArchiveFor(name, rule);
    if (!stream.open(name, FXStreamLoad, 16 * 1024) || !archive->open(&stream)) {
      logMessage("DeltaMaker::make : can't read '" + name + "'\n");
      return false;
    }
    std::set<std::string> seen;
    // Walks the whole tree in order. Any unsafe path, unacceptable path, duplicate or oversized
    // file refuses the whole package.
    for (FXTreeItem2* item = archive->getRoot()->getFirst(); item; item = item->nextInOrder()) {
      FXArchiveItem* entry = static_cast<FXArchiveItem*>(item);
      FXString path;
      if (!FXArchive::targetPath(FXString::null, entry->path(), entry->isDirectory(), path)) {
        logMessage("DeltaMaker::make : unsafe path '" + entry->path() + "' in '" + name + "'\n");
        return false;
      }
      // An entry whose target path is empty is skipped.
      if (path.empty()) continue;
      if (!DeltaManifest::acceptablePath(path)) {
        logMessage("DeltaMaker::make : a delta can't name '" + path + "' of '" + name + "'\n");
        return false;
      }
      // File keys are stored lowercased and folder keys get a trailing "/". A folder repeated in
      // another case is kept once, but a repeated file is refused.
      std::string key = FXString(path).lower().text();
      if (entry->isDirectory()) {
        if (seen.insert(key + "/").second) folders.push_back(path);
        continue;
      }
      if (!seen.insert(key).second || entry->unpackedSize() > DeltaManifest::maxFileSize) {
        logMessage("DeltaMaker::make : '" + path + "' of '" + name + "' is named twice or too large\n");
        return false;
      }
      files.push_back(entry);
      byPath[path.text()] = entry;
      pathOf[entry] = path;
    }
    // A path both file and folder cannot be extracted either way.
    for (const FXString& folder : folders) {
      // The folder's key without the "/" matches only a file key, so this finds a path that is
      // both.
      if (seen.count(FXString(folder).lower().text())) {
        logMessage("DeltaMaker::make : '" + folder + "' of '" + name + "' is a file and a folder\n");
        return false;
      }
    }
    return true;
  }
};

bool readEntry(FXArchiveItem* entry, FXArchiveBuffer& buffer) {
  // Emptied first because the same buffer is reused for each entry.
  buffer.release();
  if (!entry->read(buffer, 0)) {
    logMessage("DeltaMaker::make : can't read the entry '" + entry->path() + "'\n");
    return false;
  }
  return true;
}

bool writeEntry(FXArchiveZip& zip, const FXString& name, const FXuchar* data, FXival size) {
  FXArchiveBuffer buffer;
  FXArchiveItem* item = zip.addPath(name, entryMode);
  // A zero-size entry is written without appending anything.
  if (!item || (size > 0 && !buffer.append(data, static_cast<FXint>(size))) || !item->write(buffer)) {
    logMessage("DeltaMaker::make : can't write the entry '" + name + "'\n");
    return false;
  }
  return true;
}

}  // namespace

bool DeltaMaker::make(const FXString& oldPackage, const FXString& newPackage, const FXString& delta,
                        ZipSuffix rule, const Names& names, Counts* counts) {
  // The two versions must differ, or the delta would name the same version twice.
  if (!TrustedComment::productText(names.product) || !TrustedComment::versionText(names.from) ||
      !TrustedComment::versionText(names.to) || names.from == names.to) {
    logMessage("DeltaMaker::make : a delta names its product and two different versions (decimal numbers)\n");
    return false;
  }
  Counts made;
  Package before, after;
  // The new package is opened only if the old one opened.
  if (!before.open(oldPackage, rule) || !after.open(newPackage, rule)) return false;
  FXArchiveStream out;
  if (!out.open(delta, FXStreamSave, 256 * 1024)) {
    logMessage("DeltaMaker::make : can't write '" + delta + "'\n");
    return false;
  }
  FXArchiveZip zip;
  zip.open(&out);
  DeltaManifest manifest;
  manifest.product = names.product;
  manifest.fromVersion = names.from;
  manifest.toVersion = names.to;
  manifest.folders = after.folders;
  bool ok = true;
  FXArchiveBuffer oldBytes, newBytes;
  std::vector<FXuchar> frame, patch;
  // Stops at the first failure. The file being handled gets no manifest line.
  for (size_t i = 0; ok && i < after.files.size(); ++i) {
    FXArchiveItem* entry = after.files[i];
    const FXString& path = after.pathOf[entry];
    const FXuint mode = entry->getMode() & permissionBits;
    if (!readEntry(entry, newBytes)) {
      ok = false;
      break;
    }
    const FXString hash = ContentHash::of(newBytes.bytes(), newBytes.length());
    auto old = before.byPath.find(path.text());
    FXString base;
    if (old != before.byPath.end()) {
      if (!readEntry(old->second, oldBytes)) {
        ok = false;
        break;
      }
      base = ContentHash::of(oldBytes.bytes(), oldBytes.length());
    }
    // Same only when an old file of that path exists and its hash equals the new one. An added
    // file always has an empty base.
    if (!base.empty() && base == hash) {
      manifest.addFile(DeltaManifest::Same, mode, newBytes.length(), hash, FXString::null, path);
      ++made.same;
      continue;
    }
    // The file encoded alone is always made first. It is the fallback and the size to beat.
    ok = ZstdPatch::make(nullptr, 0, newBytes.bytes(), newBytes.length(), frame);
    // Patched only when that is smaller than the file alone.
    DeltaManifest::Source source = DeltaManifest::Whole;
    // A patch that fails to encode, or is not smaller, leaves the file Whole. An empty old file is
    // never patched against.
    if (ok && !base.empty() && oldBytes.length() > 0 &&
        ZstdPatch::make(oldBytes.bytes(), oldBytes.length(), newBytes.bytes(), newBytes.length(), patch) &&
        patch.size() < frame.size()) {
      source = DeltaManifest::Patch;
      frame.swap(patch);
    }
    // Here ok is false only when encoding the file alone failed.
    if (!ok) {
      logMessage("DeltaMaker::make : can't encode '" + path + "'\n");
      break;
    }
    // The entry is named with dataCount() before addFile raises it, so the k-th Patch or Whole
    // line gets "data/k", as parse numbers them.
    ok = writeEntry(zip, DeltaManifest::dataEntry(manifest.dataCount()), frame.data(),
                    static_cast<FXival>(frame.size()));
    manifest.addFile(source, mode, newBytes.length(), hash, base, path);
    ++(source == DeltaManifest::Patch ? made.patched : made.whole);
    made.carried += newBytes.length();
  }
  // Dropped files are only listed. Their bytes are not carried.
  for (FXArchiveItem* entry : before.files) {
    const FXString& path = before.pathOf[entry];
    if (!after.byPath.count(path.text())) {
      manifest.dropped.push_back(path);
      ++made.dropped;
    }
  }
  // The manifest is added only after every data entry is written.
  if (ok) {
    const FXString text = manifest.format();
    ok = writeEntry(zip, DeltaManifest::entryName, reinterpret_cast<const FXuchar*>(text.text()), text.length());
  }
  zip.close();
  // The archive is closed before the stream, and the output is removed on either failure.
  if (!out.close() || !ok) {
    logMessage("DeltaMaker::make : '" + delta + "' not made\n");
    FXFile::remove(delta);
    return false;
  }
  // Counts are filled only for a delta that was made.
  if (counts) *counts = made;
  return true;
}
