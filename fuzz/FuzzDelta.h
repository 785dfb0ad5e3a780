#ifndef SELVAR_FUZZ_FUZZDELTA_H
#define SELVAR_FUZZ_FUZZDELTA_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

#include "archive/DeltaManifest.h"
#include "archive/DeltaStaging.h"
#include "archive/InstallTransaction.h"
#include "support/Platform.h"

// Arbitrary bytes as a delta package. An input starting with the
// manifest's header is a manifest alone: what it reads must write back as
// text that reads the same. Any other input is a delta container applied to
// a small installation made under work (the files the seeds were made
// against): either the update is installed, or it is refused and the
// installation is exactly as it was; nothing is left in the work folder or
// outside the installation. Shared by the libFuzzer target and the replay test.
namespace fuzzdelta {

/// Inputs above this are not tried; the seeds are a few kilobytes.
const size_t maxInput = 64 * 1024;

/// The installation the seeds were made against: path and bytes.
inline std::map<std::string, std::string> installation() {
  std::string text, binary;
  for (int i = 0; i < 40; ++i) text += "Selvar ligne " + std::to_string(i) + "\n";
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 7919) >> 3);
  return {{"lisezmoi.txt", text}, {"programme/selvar.bin", binary}, {"vide", ""}};
}

inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    if (entry.is_symlink() || (!entry.is_directory() && !entry.is_regular_file())) abort();
    if (entry.is_directory()) {
      files[name + "/"] = "";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

inline void checkManifest(const uint8_t* data, size_t size) {
  DeltaManifest manifest, again;
  FX::FXString reason;
  if (!manifest.parse(reinterpret_cast<const FX::FXchar*>(data), static_cast<FX::FXival>(size), reason)) {
    if (reason.empty() || !manifest.files.empty() || !manifest.folders.empty()) abort();
    return;
  }
  for (const DeltaManifest::File& file : manifest.files) {
    if (!DeltaManifest::acceptablePath(file.path) || file.size < 0 || file.mode > 0777) abort();
  }
  const FX::FXString text = manifest.format();
  if (!again.parse(text.text(), text.length(), reason) || again.format() != text) abort();
}

inline int run(const uint8_t* data, size_t size, const std::string& work) {
  if (size > maxInput) return 0;
  static const char header[] = "selvar-delta 1\n";
  if (size >= sizeof(header) - 1 && memcmp(data, header, sizeof(header) - 1) == 0) {
    checkManifest(data, size);
    return 0;
  }
  namespace fs = std::filesystem;
  const fs::path top = fs::path(work) / "delta-run";
  const fs::path folder = top / "installation";
  std::error_code error;
  fs::remove_all(top, error);
  fs::create_directories(folder / "programme");
  for (const auto& [name, bytes] : installation()) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  const fs::path delta = top / "paquet.from-1.delta";
  std::ofstream(delta, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::map<std::string, std::string> before = snapshot(folder);
  InstallTransaction transaction(DeltaStaging::open(delta.string().c_str()), folder.string().c_str());
  const InstallTransaction::Status status = transaction.run();
  if (status != InstallTransaction::Installed && status != InstallTransaction::NotApplied &&
      status != InstallTransaction::NotExtracted && status != InstallTransaction::DiskFull) {
    abort();
  }
  // No work left behind, nothing beside the installation and the delta.
  if (fs::exists(folder / ".selvar" / "update") || fs::exists(folder / ".selvar" / "journal")) abort();
  for (const auto& entry : fs::directory_iterator(top)) {
    if (entry.path() != folder && entry.path() != delta) abort();
  }
  const std::map<std::string, std::string> after = snapshot(folder);
  if (status != InstallTransaction::Installed && after != before) abort();
  // An update adds and replaces, never removes.
  for (const auto& file : before) {
    if (!after.count(file.first)) abort();
  }
  fs::remove_all(top, error);
  return 0;
}

}  // namespace fuzzdelta

inline int fuzzDelta(const uint8_t* data, size_t size, const std::string& work) {
  return fuzzdelta::run(data, size, work);
}

#endif
