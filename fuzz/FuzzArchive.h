#ifndef SELVAR_FUZZ_FUZZARCHIVE_H
#define SELVAR_FUZZ_FUZZARCHIVE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "archive/FXArchive.h"

// Shared half of the archive fuzz entry points: the archive is read from
// memory, its tree walked and every entry read, then it is extracted into
// a fresh folder under the caller's work folder, and nothing may appear
// outside that folder.
namespace fuzzarchive {

/// Inputs above this are not tried; the seeds are a few hundred bytes.
const size_t maxInput = 64 * 1024;

/// Largest inflated size an entry may declare and still be read or extracted.
const FX::FXulong maxDeclared = 1024 * 1024;

/// Format-specific part: the size an entry claims once read (null: the stored size).
using DeclaredSize = FX::FXulong (*)(const FXArchiveItem* item);

// The one place where stored paths become file paths must keep them below base.
inline void checkTarget(const FX::FXString& base, const FXArchiveItem* item) {
  FX::FXString target;
  if (!FXArchive::targetPath(base, item->path(), item->isDirectory(), target)) return;
  if (target.length() < base.length() - 1 || strncmp(target.text(), base.text(), base.length() - 1) != 0) abort();
  if (target.length() >= base.length() && target[base.length() - 1] != '/') abort();
  std::string rest(target.text() + base.length() - 1, target.length() - base.length() + 1);
  for (size_t at = rest.find("/.."); at != std::string::npos; at = rest.find("/..", at + 1)) {
    size_t end = at + 3;
    if (end == rest.size() || rest[end] == '/') abort();
  }
}

// Reads every file entry below dir; a successful read holds exactly the declared bytes.
inline FX::FXulong walk(FXArchive& archive, FXArchiveItem* dir, DeclaredSize declared, size_t inputSize,
                        const FX::FXString& base) {
  FX::FXulong total = 0;
  for (FXTreeItem2* child = dir->getFirst(); child; child = child->getNext()) {
    FXArchiveItem* item = static_cast<FXArchiveItem*>(child);
    checkTarget(base, item);
    if (item->isDirectory()) {
      total += walk(archive, item, declared, inputSize, base);
      continue;
    }
    // Every entry is filed under its name; the first one filed keeps the key.
    if (!archive.find(item->getName())) abort();
    FX::FXlong stored = item->getSize();
    FX::FXulong claimed = declared ? declared(item) : static_cast<FX::FXulong>(stored);
    total += claimed;
    // Data said to lie beyond the input cannot be read: skip the large allocation it asks for.
    if (stored < 0 || static_cast<FX::FXulong>(stored) > inputSize || claimed > maxDeclared) continue;
    FXArchiveBuffer buffer;
    if (item->read(buffer, 1)) {
      // An empty entry reads as an empty buffer, without the zero byte.
      if (static_cast<FX::FXulong>(buffer.length()) != (claimed ? claimed + 1 : 0)) abort();
      if (claimed && buffer.bytes()[buffer.length() - 1] != 0) abort();
    }
  }
  return total;
}

// Only the expected child, and beneath it only folders and regular files.
inline void checkOnly(const std::filesystem::path& folder, const std::string& child) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != child) abort();
  }
}

inline void checkExtracted(const std::filesystem::path& dest) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dest)) {
    std::filesystem::file_status status = entry.symlink_status();
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status)) abort();
  }
}

// Open the bytes as an Archive, walk and read the tree, extract below work.
template <class Archive>
inline int run(DeclaredSize declared, const uint8_t* data, size_t size,
               const std::string& work) {
  if (size > maxInput) return 0;
  // The stream reads the bytes in place; an empty input still needs an address.
  std::vector<FX::FXuchar> bytes(data, data + size);
  bytes.push_back(0);
  FX::FXMemoryStream stream;
  stream.open(FX::FXStreamLoad, size, bytes.data());

  // Extracted two levels down, so an entry escaping by one or two levels shows.
  std::filesystem::path box = std::filesystem::path(work) / "box";
  std::filesystem::path dest = box / "dest";
  FX::FXString base = FXArchive::folderText(dest.string().c_str());

  // Declared after the stream: its destructor may still look at it.
  Archive archive;
  archive.open(&stream);
  FX::FXulong total = walk(archive, archive.getRoot(), declared, size, base);
  archive.totalSize(archive.getRoot());

  std::error_code error;
  std::filesystem::create_directories(dest, error);
  if (error) abort();
  // Entries of the own format cannot share data, so what they extract is bounded by the input;
  // ZIP entries may all point at the same small bomb.
  if (!declared || total <= maxDeclared) {
    archive.toDir(base);
    checkOnly(work, "box");
    checkOnly(box, "dest");
    checkExtracted(dest);
  }
  archive.close();
  std::filesystem::remove_all(box, error);
  if (error) abort();
  return 0;
}

// Per-process work folder of the fuzz targets, removed when the process exits.
inline const std::string& runFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "selvar-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    return pattern;
  }();
  static const int removal = atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(runFolder(), ignored);
  });
  (void)removal;
  return folder;
}

}  // namespace fuzzarchive

#endif
