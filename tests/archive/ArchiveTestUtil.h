#ifndef SELVAR_TESTS_ARCHIVETESTUTIL_H
#define SELVAR_TESTS_ARCHIVETESTUTIL_H

#include "common/Files.h"
#include "common/TempDir.h"
#include "support/Log.h"

#include <fox-1.6/fx.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace archivetest {

// Fills a new archive file of the given kind from folder, as the package tools do.
template <class Archive>
bool packFolder(const std::string& folder, const std::string& path, const std::string& pattern = "*") {
  FX::FXFileStream out;
  if (!out.open(path.c_str(), FX::FXStreamSave)) return false;
  Archive archive;
  if (!archive.open(&out)) return false;
  bool filled = archive.fromDir(folder.c_str(), pattern.c_str());
  archive.close();
  return filled;
}

// Extracts an archive file of the given kind into folder. toDir runs even
// when the archive did not open: a failed open must leave it harmless.
template <class Archive>
bool unpackInto(const std::string& path, const std::string& folder) {
  FX::FXFileStream in;
  in.open(path.c_str(), FX::FXStreamLoad);
  Archive archive;
  bool opened = archive.open(&in);
  bool extracted = archive.toDir(folder.c_str());
  return opened && extracted;
}

// Every regular file below root, by relative path, with its bytes; folders as "path/".
inline std::map<std::string, std::string> listTree(const std::string& root) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(std::filesystem::u8path(root))) return files;
  for (auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::u8path(root))) {
    std::string rel = std::filesystem::relative(entry.path(), std::filesystem::u8path(root)).generic_u8string();
    if (entry.is_directory()) files[rel + "/"] = "";
    else files[rel] = readFile(entry.path().u8string());
  }
  return files;
}

// Deterministic bytes: compressible text or noise.
inline std::string makeBytes(size_t n, unsigned seed, bool noise) {
  std::string s(n, '\0');
  uint32_t x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    if (noise) {
      x ^= x << 13; x ^= x >> 17; x ^= x << 5;
      s[i] = static_cast<char>(x);
    } else {
      s[i] = "Selvar boutique ligne de caisse \n"[(i + seed) % 33];
    }
  }
  return s;
}

// Log file of the test, read back whole.
class LogCapture {
public:
  explicit LogCapture(const TempDir& dir) : path_(dir.file("test.log")) { setLogPath(path_.c_str()); }
  ~LogCapture() { setLogPath(FX::FXString::null); }
  std::string text() const { return readFile(path_); }
  bool contains(const std::string& s) const { return text().find(s) != std::string::npos; }

private:
  std::string path_;
};

// Little-endian byte writer for hand-made archives.
class Bytes {
public:
  Bytes& u8(uint8_t v) { s_.push_back(static_cast<char>(v)); return *this; }
  Bytes& u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
  Bytes& u64(uint64_t v) { return u32(v & 0xFFFFFFFFu).u32(v >> 32); }
  Bytes& raw(const std::string& b) { s_ += b; return *this; }
  const std::string& str() const { return s_; }
  size_t size() const { return s_.size(); }

private:
  std::string s_;
};

// Runs a shell command line; its exit status. The tools it starts get a UTF-8
// locale whatever the caller's, so they read and write accented names alike.
inline int run(const std::string& command) {
#ifdef _WIN32
  return std::system(command.c_str());  // the command's own exit code
#else
  int status = std::system(("LC_ALL=C.UTF-8; export LC_ALL; " + command).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

inline bool haveTool(const std::string& tool) {
  return run("command -v " + tool + " >/dev/null 2>&1") == 0;
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

}  // namespace archivetest

#endif
