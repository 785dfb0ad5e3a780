// ZIP64 both ways between selvar-archive (and the installer's extraction) and
// zip, bsdtar, Python's zipfile and 7-Zip: 70,000 entries, and an entry of
// 4.1 GiB with a file after it, so that a local header and the central
// directory lie past 4 GiB. The 4.1 GiB file is sparse; the other tools
// store it, so their archives pass 4 GiB for real.

#include "../ArchiveTestUtil.h"
#include "archive/FXArchiveZip.h"
#include "archive/FXUncompress.h"
#include "common/Wait.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

using namespace archivetest;

namespace {

const std::string tool = std::string(SELVAR_BINARY_DIR) + "/bin/selvar-archive";
const std::string python = "/usr/bin/python3";
const std::uintmax_t hugeSize = 4100ull << 20;  // 4.1 GiB

void manyFiles(const std::string& root) {
  for (int i = 0; i < 70000; ++i) {
    writeFile(root + "/d" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".txt", "x" + std::to_string(i));
  }
}

void hugeFile(const std::string& root) {
  writeFile(root + "/before.txt", makeBytes(1000, 1, false));
  writeFile(root + "/zeros.bin", "");
  std::filesystem::resize_file(root + "/zeros.bin", hugeSize);
  writeFile(root + "/sub/after.txt", makeBytes(3000, 2, false));
}

// Where the tests write: memory (/dev/shm) when it can hold what the
// largest test writes (an archive and a tree of 4.1 GiB each) beside the
// other part's trees. Gigabytes and 70,000 files go there in seconds instead
// of through the disk; what is written and read stays the same.
// Decided once, so that every test of the run writes in the same place.
const std::filesystem::path& scratch() {
  static const std::filesystem::path where = [] {
    std::error_code error;
    std::filesystem::space_info memory = std::filesystem::space("/dev/shm", error);
    return !error && memory.available >= (12ull << 30) ? std::filesystem::path("/dev/shm")
                                                        : std::filesystem::temp_directory_path();
  }();
  return where;
}

// Streamed comparison: the trees may hold gigabytes.
bool sameTree(const std::string& expected, const std::string& actual) {
  return run("diff -r -q " + quote(expected) + " " + quote(actual)) == 0;
}

std::string fill(std::string command, const std::string& in, const std::string& inKey, const std::string& out) {
  for (auto [key, value] : {std::pair<std::string, std::string>{inKey, in}, {"OUT", out}}) {
    for (size_t at; (at = command.find(key)) != std::string::npos;) command.replace(at, key.size(), quote(value));
  }
  return command;
}

std::string pythonWriter(const std::string& compression) {
  std::string script =
      "import os, sys, zipfile\n"
      "src, out = sys.argv[1], sys.argv[2]\n"
      "with zipfile.ZipFile(out, 'w', zipfile." + compression + ", allowZip64=True) as z:\n"
      "    for d, _, files in os.walk(src):\n"
      "        for f in files:\n"
      "            p = os.path.join(d, f)\n"
      "            z.write(p, os.path.relpath(p, src))\n";
  return python + " -c " + quote(script) + " SRC OUT";
}

using Maker = void (*)(const std::string& root);

// The trees and our own archives of them that several tests read, made
// once: the program runs all its tests in one process (tests/CMakeLists).
// Making a tree of 70,000 files or deflating 4.1 GiB takes seconds each.
class SharedInputs : public ::testing::Environment {
public:
  void TearDown() override { dir.reset(); }

  // The tree MAKE gives.
  const std::string& tree(Maker make) {
    auto found = trees.find(make);
    if (found != trees.end()) return found->second;
    std::string root = dir->file("tree" + std::to_string(trees.size()));
    make(root);
    return trees[make] = root;
  }

  // That tree archived here: by selvar-archive from the start of the file,
  // or (FAR) by the library after a hole of 4.1 GiB. Empty when it failed.
  const std::string& ours(Maker make, bool far) {
    auto key = std::make_pair(make, far);
    auto found = archives.find(key);
    if (found != archives.end()) return found->second;
    std::string zip = dir->file("ours" + std::to_string(archives.size()) + ".zip");
    bool made = far ? writeAfterHole(tree(make), zip)
                    : run(quote(tool) + " create " + quote(zip) + " " + quote(tree(make))) == 0;
    return archives[key] = made ? zip : "";
  }

  // Our writer deflates the zeros to a few megabytes; the archive is written
  // after a hole of 4.1 GiB in the file, so that its local headers and its
  // central directory lie past 4 GiB all the same.
  static bool writeAfterHole(const std::string& src, const std::string& zip) {
    FX::FXFileStream stream;
    if (!stream.open(zip.c_str(), FX::FXStreamSave)) return false;
    FXArchiveZip archive;
    archive.open(&stream);
    if (!stream.position(static_cast<FX::FXlong>(hugeSize))) return false;
    bool packed = archive.fromDir(src.c_str(), "*");
    archive.close();
    return stream.close() && packed;
  }

private:
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>(scratch());
  std::map<Maker, std::string> trees;
  std::map<std::pair<Maker, bool>, std::string> archives;
};

SharedInputs& shared = *static_cast<SharedInputs*>(::testing::AddGlobalTestEnvironment(new SharedInputs));

struct Case {
  const char* name;
  Maker make;
  const char* needs;    // outside tool, or null for selvar-archive
  std::string command;  // SRC and OUT (ZIP and OUT for readers) are replaced
  bool longStub = true;  // a reader that finds an archive after gigabytes of other bytes
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

class Big : public ::testing::TestWithParam<Case> {
protected:
  TempDir dir{scratch()};
  std::string src, zip = dir.file("big.zip"), out = dir.file("out");
  void SetUp() override {
    const Case& c = GetParam();
    if (c.needs && !haveTool(c.needs)) GTEST_SKIP() << c.needs << " is not installed";
    src = shared.tree(c.make);
  }
};

// The installer's extraction, all or nothing, into a fresh folder.
void installerExtracts(const std::string& package, const std::string& folder) {
  std::filesystem::create_directory(folder);
  FXUncompress worker(package.c_str(), folder.c_str());
  ASSERT_TRUE(waitUntil([&] { return !worker.running(); }, 1800000, 100));
  EXPECT_EQ("", std::string(worker.getError().text()));
}

// selvar-archive, then the installer, unpack zip into out: the files of src.
void bothExtract(const std::string& zip, const std::string& src, const std::string& out) {
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run(quote(tool) + " extract " + quote(zip) + " " + quote(out)));
  EXPECT_TRUE(sameTree(src, out));
  std::filesystem::remove_all(out);
  installerExtracts(zip, out);
  EXPECT_TRUE(sameTree(src, out));
}

class OthersWriteBig : public Big {};

TEST_P(OthersWriteBig, SelvarArchiveAndTheInstallerExtractIdentically) {
  ASSERT_EQ(0, run("(" + fill(GetParam().command, src, "SRC", zip) + ") >/dev/null 2>&1"));
  bothExtract(zip, src, out);
}

// Stored, so that the archives themselves pass 4 GiB.
INSTANTIATE_TEST_SUITE_P(Creators, OthersWriteBig, ::testing::Values(
    Case{"zip_many", manyFiles, "zip", "cd SRC && zip -r -q OUT ."},
    Case{"zip_huge", hugeFile, "zip", "cd SRC && zip -r -0 -q OUT ."},
    Case{"bsdtar_many", manyFiles, "bsdtar", "bsdtar -a -cf OUT -C SRC ."},
    Case{"bsdtar_huge", hugeFile, "bsdtar", "bsdtar -a --options zip:compression=store -cf OUT -C SRC ."},
    Case{"python_many", manyFiles, python.c_str(), pythonWriter("ZIP_DEFLATED")},
    Case{"python_huge", hugeFile, python.c_str(), pythonWriter("ZIP_STORED")},
    Case{"sevenzip_many", manyFiles, "7z", "cd SRC && 7z a -tzip OUT ."},
    Case{"sevenzip_huge", hugeFile, "7z", "cd SRC && 7z a -tzip -mx0 OUT ."}),
    [](const auto& info) { return std::string(info.param.name); });

class OthersReadBig : public Big {};

TEST_P(OthersReadBig, ArchiveWrittenHereExtractsIdentically) {
  for (bool far : {false, true}) {
    if (far && !GetParam().longStub) continue;
    SCOPED_TRACE(far ? "past 4 GiB" : "from the start");
    std::filesystem::remove_all(out);
    const std::string& ours = shared.ours(GetParam().make, far);
    ASSERT_NE("", ours);
    std::filesystem::create_directory(out);
    ASSERT_EQ(0, run("(" + fill(GetParam().command, ours, "ZIP", out) + ") >/dev/null 2>&1"));
    EXPECT_TRUE(sameTree(src, out));
  }
}

const std::string unzipCommand = "unzip -q ZIP -d OUT";
const std::string bsdtarCommand = "bsdtar -xf ZIP -C OUT";
const std::string pythonCommand = python + " -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' ZIP OUT";
const std::string sevenzipCommand = "7z x -oOUT ZIP";

INSTANTIATE_TEST_SUITE_P(Readers, OthersReadBig, ::testing::Values(
    Case{"unzip_many", manyFiles, "unzip", unzipCommand},
    Case{"unzip_huge", hugeFile, "unzip", unzipCommand},
    Case{"bsdtar_many", manyFiles, "bsdtar", bsdtarCommand},
    Case{"bsdtar_huge", hugeFile, "bsdtar", bsdtarCommand},
    Case{"python_many", manyFiles, python.c_str(), pythonCommand},
    Case{"python_huge", hugeFile, python.c_str(), pythonCommand},
    // 7-Zip opens no ZIP archive behind 100 MB of other bytes, ZIP64 or not.
    Case{"sevenzip_many", manyFiles, "7z", sevenzipCommand, false},
    Case{"sevenzip_huge", hugeFile, "7z", sevenzipCommand, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Our own archives back through selvar-archive and the installer.
class OursBig : public Big {};

TEST_P(OursBig, SelvarArchiveAndTheInstallerExtractIdentically) {
  const std::string& ours = shared.ours(GetParam().make, true);
  ASSERT_NE("", ours);
  bothExtract(ours, src, out);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OursBig, ::testing::Values(
    Case{"many", manyFiles, nullptr, ""},
    Case{"huge", hugeFile, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
