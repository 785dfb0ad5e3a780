// Listing packages with deep names, for bench/names.sh.
//
//   bench_names [ENTRIES [RUNS]]
//
// For depths 16, 32, 64 and 128 (the cap), writes a ZIP package of ENTRIES
// empty files (default 4000) named d levels deep, in two shapes: "shared",
// every file in the same chain of folders, and "apart", each file in a
// chain of its own (the most folders a name can make). Each package is then
// opened and every file's path read back, as `selvar-archive list` does,
// RUNS times (default 5); the median time is printed with the time per byte
// of stored name, which a listing linear in the names' length keeps about
// the same at every depth.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>

#include "archive/FXArchiveItem.h"
#include "archive/FXArchiveStream.h"
#include "archive/FXArchiveZip.h"

using namespace FX;

namespace {

void put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, unsigned long v) {
  put16(out, static_cast<unsigned>(v & 0xFFFF));
  put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// A ZIP of empty stored files with these names.
std::string makeZip(const std::vector<std::string>& names) {
  std::string file, directory;
  for (const std::string& name : names) {
    const size_t offset = file.size();
    put32(file, 0x04034b50);
    put16(file, 20), put16(file, 0), put16(file, 0), put16(file, 0), put16(file, 0x21);
    put32(file, 0), put32(file, 0), put32(file, 0);
    put16(file, static_cast<unsigned>(name.size())), put16(file, 0);
    file += name;
    put32(directory, 0x02014b50);
    put16(directory, 20), put16(directory, 20), put16(directory, 0), put16(directory, 0), put16(directory, 0);
    put16(directory, 0x21);
    put32(directory, 0), put32(directory, 0), put32(directory, 0);
    put16(directory, static_cast<unsigned>(name.size())), put16(directory, 0), put16(directory, 0);
    put16(directory, 0), put16(directory, 0), put32(directory, 0), put32(directory, offset);
    directory += name;
  }
  const size_t start = file.size();
  file += directory;
  put32(file, 0x06054b50);
  put16(file, 0), put16(file, 0);
  put16(file, static_cast<unsigned>(names.size())), put16(file, static_cast<unsigned>(names.size()));
  put32(file, directory.size()), put32(file, start), put16(file, 0);
  return file;
}

// Names depth levels deep: depth - 1 folders, then the file.
std::vector<std::string> deepNames(int entries, int depth, bool apart) {
  std::vector<std::string> names;
  for (int i = 0; i < entries; ++i) {
    std::string name = apart ? "t" + std::to_string(i) + "/" : "t/";
    for (int level = 2; level < depth; ++level) name += "dossier/";
    names.push_back(name + "f" + std::to_string(i));
  }
  return names;
}

// Opens the package and reads every file's path; the bytes of path read.
FXlong list(const std::string& path) {
  FXArchiveStream stream;
  stream.open(path.c_str(), FXStreamLoad, 8192);
  FXArchiveZip archive;
  if (!archive.open(&stream)) {
    fprintf(stderr, "bench_names: can't open %s\n", path.c_str());
    exit(1);
  }
  FXlong bytes = 0;
  for (FXTreeItem2* item = archive.getRoot()->getFirst(); item; item = item->nextInOrder()) {
    const FXArchiveItem* entry = static_cast<const FXArchiveItem*>(item);
    if (!entry->isDirectory()) bytes += entry->path().length();
  }
  return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int entries = argc > 1 ? atoi(argv[1]) : 4000;
  const int runs = argc > 2 ? atoi(argv[2]) : 5;
  if (entries <= 0 || entries > 65535 || runs <= 0) {
    fprintf(stderr, "usage: bench_names [ENTRIES (1 to 65535) [RUNS]]\n");
    return 2;
  }
  const std::string path = "/tmp/selvar-bench-names-" + std::to_string(fxgetpid()) + ".zip";
  printf("%-7s %6s %8s %12s %10s %14s\n", "shape", "depth", "entries", "name_bytes", "median_ms", "ns_per_byte");
  for (const bool apart : {false, true}) {
    for (const int depth : {16, 32, 64, FXArchive::maxDepth}) {
      const std::string zip = makeZip(deepNames(entries, depth, apart));
      FXFile out(path.c_str(), FXIO::Writing);
      out.writeBlock(zip.data(), static_cast<FXival>(zip.size()));
      out.close();
      std::vector<double> times;
      FXlong bytes = 0;
      for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        bytes = list(path);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      std::sort(times.begin(), times.end());
      const double median = times[times.size() / 2];
      printf("%-7s %6d %8d %12lld %10.1f %14.1f\n", apart ? "apart" : "shared", depth, entries,
             static_cast<long long>(bytes), median, median * 1e6 / static_cast<double>(bytes));
    }
  }
  FXFile::remove(path.c_str());
  return 0;
}
