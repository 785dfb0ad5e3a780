/*
 * Runs the selvar-archive command-line tool as a child process and checks that trees extracted
 * from archives match their source byte for byte. Archives come from outside tools such as zip,
 * bsdtar, Python's zipfile and 7z, or from the tool itself for those readers to extract. Each
 * parameterized case skips when the outside tool it needs is missing. Later tests cover a stub in
 * front of the archive, delta packages applied to an installed copy, the exit statuses and
 * messages of failures, and signatures checked with minisign.
 */
#include "archive/ArchiveTestUtil.h"
#include "archive/FXArchiveZip.h"

#include <gtest/gtest.h>

#include <functional>

using namespace archivetest;

namespace {

// Same files with the same bytes; a difference is reported by name, not by content.
void expectSameTree(const std::string& expected, const std::string& actual) {
  // listTree gives each relative path with its bytes; both maps are walked so that missing and
  // extra files both fail.
  auto want = listTree(expected), got = listTree(actual);
  for (auto& [path, bytes] : want) {
    auto it = got.find(path);
    if (it == got.end()) ADD_FAILURE() << "missing: " << path;
    else if (it->second != bytes) ADD_FAILURE() << "different bytes: " << path;
  }
  for (auto& [path, bytes] : got) {
    if (!want.count(path)) ADD_FAILURE() << "unexpected: " << path;
  }
}

// SELVAR_BINARY_DIR must be defined by the build as a string literal naming the build folder.
const std::string tool = std::string(SELVAR_BINARY_DIR) + "/bin/selvar-archive";
const std::string python = "/usr/bin/python3";

void makeSample(const std::string& root) {
  writeFile(root + "/empty", "");
  writeFile(root + "/b39", makeBytes(39, 1, false));
  writeFile(root + "/b40", makeBytes(40, 2, false));
  writeFile(root + "/noise.bin", makeBytes(300000, 3, true));
  writeFile(root + "/docs/guide.txt", makeBytes(400000, 4, false));
  // These names hold non-ASCII UTF-8 bytes, one of them inside a folder whose name is non-ASCII
  // too.
  writeFile(root + "/docs/deep/caf\xc3\xa9 menu.txt", "accent");
  writeFile(root + "/\xc3\x89t\xc3\xa9/na\xc3\xafve \xe6\x97\xa5\xe6\x9c\xac.txt", "beyond code page 437");
  writeFile(root + "/plain/ascii.txt", "ascii");
  writeFile(root + "/.hidden", "h");
}

// Python's zipfile, writing every file of SRC into OUT (or to a pipe when OUT is
// "-"); with zip64, each entry with the ZIP64 field and a 64-bit descriptor.
std::string pythonWriter(const std::string& compression, bool stream, bool zip64 = false) {
  // ZipFile.write cannot be asked for ZIP64, so this branch opens each entry with force_zip64=True
  // and copies the file into it. Its leading spaces place it inside the inner for loop of the
  // script.
  std::string write = zip64 ? "            with open(p, 'rb') as i, z.open(os.path.relpath(p, src), 'w', force_zip64=True) as o:\n"
                              "                o.write(i.read())\n"
                            : "            z.write(p, os.path.relpath(p, src))\n";
  std::string script =
      "import os, sys, zipfile\n"
      "src, out = sys.argv[1], sys.argv[2]\n"
      "target = sys.stdout.buffer if out == '-' else out\n"
      "with zipfile.ZipFile(target, 'w', zipfile." + compression + ") as z:\n"
      "    for d, _, files in os.walk(src):\n"
      "        for f in files:\n"
      "            p = os.path.join(d, f)\n" + write;
  // quote keeps the script one shell word; SRC and OUT are left for expand to replace.
  std::string command = python + " -c " + quote(script) + " SRC ";
  // With "-", zipfile writes to a pipe it cannot seek in; cat then saves the stream as OUT.
  return stream ? command + "- | cat > OUT" : command + "OUT";
}

struct Creator {
  const char* name;
  const char* needs;
  std::string command;  // SRC and OUT are replaced
};

std::ostream& operator<<(std::ostream& os, const Creator& c) { return os << c.name; }

// Replaces every occurrence of in, then of OUT, with the quoted paths; readers pass "ZIP" as in.
// For example, "cd SRC && zip -r -q OUT ." becomes "cd " + quote(src) + " && zip -r -q " +
// quote(out) + " .".
std::string expand(std::string command, const std::string& src, const std::string& out, const char* in = "SRC") {
  for (auto [key, value] : {std::pair<std::string, std::string>{in, src}, {"OUT", out}}) {
    for (size_t at; (at = command.find(key)) != std::string::npos;) command.replace(at, key.size(), quote(value));
  }
  return command;
}

class OtherToolsWrite : public ::testing::TestWithParam<Creator> {
protected:
  TempDir dir;
};

TEST_P(OtherToolsWrite, SelvarArchiveExtractsIdentically) {
  const Creator& c = GetParam();
  if (!haveTool(c.needs)) GTEST_SKIP() << c.needs << " is not installed";
  std::string src = dir.file("src"), zip = dir.file("made.zip"), out = dir.file("out");
  makeSample(src);
  // The parentheses make the redirection silence the whole command chain, including the cd before
  // &&.
  ASSERT_EQ(0, run("(" + expand(c.command, src, zip) + ") >/dev/null 2>&1"));
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run(quote(tool) + " extract " + quote(zip) + " " + quote(out)));
  expectSameTree(src, out);
}

// The name lambda gives each case a readable suffix, such as zip_r, in the test name.
INSTANTIATE_TEST_SUITE_P(Creators, OtherToolsWrite, ::testing::Values(
    Creator{"zip_r", "zip", "cd SRC && zip -r -q OUT ."},
    Creator{"zip_0", "zip", "cd SRC && zip -r -0 -q OUT ."},
    Creator{"bsdtar", "bsdtar", "bsdtar -a -cf OUT -C SRC ."},
    Creator{"python_stored", python.c_str(), pythonWriter("ZIP_STORED", false)},
    Creator{"python_deflated", python.c_str(), pythonWriter("ZIP_DEFLATED", false)},
    Creator{"python_stream", python.c_str(), pythonWriter("ZIP_DEFLATED", true)},
    Creator{"sevenzip", "7z", "cd SRC && 7z a -tzip OUT ."},
    // The same with the 64-bit extensions where the tool can be told to use them.
    Creator{"zip_zip64", "zip", "cd SRC && zip -r -q -fz OUT ."},
    Creator{"bsdtar_zip64", "bsdtar", "bsdtar -a --options zip:zip64 -cf OUT -C SRC ."},
    Creator{"python_zip64", python.c_str(), pythonWriter("ZIP_DEFLATED", false, true)},
    Creator{"python_zip64_stream", python.c_str(), pythonWriter("ZIP_DEFLATED", true, true)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Reader {
  const char* name;
  const char* needs;
  std::string command;  // ZIP and OUT are replaced
};

std::ostream& operator<<(std::ostream& os, const Reader& r) { return os << r.name; }

class OtherToolsRead : public ::testing::TestWithParam<Reader> {
protected:
  TempDir dir;
};

TEST_P(OtherToolsRead, ArchiveWrittenHereExtractsIdentically) {
  const Reader& r = GetParam();
  if (!haveTool(r.needs)) GTEST_SKIP() << r.needs << " is not installed";
  std::string src = dir.file("src"), zip = dir.file("pack.zip"), out = dir.file("out");
  makeSample(src);
  ASSERT_EQ(0, run(quote(tool) + " create " + quote(zip) + " " + quote(src)));
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run("(" + expand(r.command, zip, out, "ZIP") + ") >/dev/null 2>&1"));
  expectSameTree(src, out);
}

// Every entry announced at 4 GiB, so written with the ZIP64 field and a
// 64-bit data descriptor, whatever its real size.
TEST_P(OtherToolsRead, Zip64EntriesWrittenHereExtractIdentically) {
  const Reader& r = GetParam();
  if (!haveTool(r.needs)) GTEST_SKIP() << r.needs << " is not installed";
  std::string src = dir.file("src"), zip = dir.file("pack.zip"), out = dir.file("out");
  makeSample(src);
  {
    FX::FXFileStream stream;
    ASSERT_TRUE(stream.open(zip.c_str(), FX::FXStreamSave));
    FXArchiveZip archive;
    archive.open(&stream);
    std::vector<FX::FXuchar> work(FXArchive::workSize);
    for (auto& [path, bytes] : listTree(src)) {
      // Folders are listed with a trailing '/' and get no entry of their own.
      if (path.back() == '/') continue;
      FX::FXFile file;
      ASSERT_TRUE(file.open((src + "/" + path).c_str(), FX::FXIO::Reading));
      // 0x100000000 is 2^32, one past the largest value a 32-bit size field can hold.
      ASSERT_TRUE(archive.addPath(path.c_str(), 0x980)->writeFrom(file, 0x100000000LL, work.data(), FXArchive::workSize));
    }
    archive.close();
  }
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run("(" + expand(r.command, zip, out, "ZIP") + ") >/dev/null 2>&1"));
  expectSameTree(src, out);
}

INSTANTIATE_TEST_SUITE_P(Readers, OtherToolsRead, ::testing::Values(
    // Debian's unzip takes names of entries made on MS-DOS (version made by 20, as written
    // here) as code page 437 despite the UTF-8 flag; it reads the Unicode Path field instead.
    Reader{"unzip", "unzip", "unzip -t -q ZIP && unzip -q ZIP -d OUT"},
    Reader{"bsdtar", "bsdtar", "bsdtar -xf ZIP -C OUT"},
    Reader{"python", python.c_str(),
           python + " -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                    "assert z.testzip() is None; z.extractall(sys.argv[2])' ZIP OUT"},
    Reader{"sevenzip", "7z", "7z t ZIP && 7z x -oOUT ZIP"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Stubbed {
  const char* name;
  const char* needs;   // outside tool that creates it, or null
  std::string create;  // SRC and OUT are replaced
  bool adjust;         // offsets adjusted afterwards by zip -A
};

std::ostream& operator<<(std::ostream& os, const Stubbed& s) { return os << s.name; }

class SelfExtracting : public ::testing::TestWithParam<Stubbed> {
protected:
  TempDir dir;
};

// A self-extracting package: a program in front of the archive (cat stub package.zip).
TEST_P(SelfExtracting, EveryEntryIsExtracted) {
  const Stubbed& s = GetParam();
  // The loop checks the creating tool and, for adjusted cases, zip; a null entry needs nothing.
  for (const char* needed : {s.needs, s.adjust ? "zip" : nullptr}) {
    if (needed && !haveTool(needed)) {
      GTEST_SKIP() << needed << " is not installed";
    }
  }
  std::string src = dir.file("src"), zip = dir.file("pack.zip"), sfx = dir.file("setup.zip"), out = dir.file("out");
  makeSample(src);
  ASSERT_EQ(0, run("(" + expand(s.create, src, zip) + ") >/dev/null 2>&1"));
  // Prepending 30000 bytes of noise shifts every offset in the archive by 30000; the unadjusted
  // cases leave them stale for the tool to cope with.
  writeFile(sfx, makeBytes(30000, 5, true) + readFile(zip));
  if (s.adjust) {
    ASSERT_EQ(0, run("zip -A -q " + quote(sfx) + " >/dev/null 2>&1"));
  }
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run(quote(tool) + " extract " + quote(sfx) + " " + quote(out)));
  expectSameTree(src, out);
}

INSTANTIATE_TEST_SUITE_P(Stubs, SelfExtracting, ::testing::Values(
    Stubbed{"ours", nullptr, quote(tool) + " create OUT SRC", false},
    Stubbed{"ours_adjusted", nullptr, quote(tool) + " create OUT SRC", true},
    Stubbed{"zip", "zip", "cd SRC && zip -r -q OUT .", false},
    Stubbed{"zip_adjusted", "zip", "cd SRC && zip -r -q OUT .", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelvarArchiveTool, CustomFormatCreateListExtract) {
  TempDir dir;
  std::string src = dir.file("src"), pack = dir.file("pack.z"), out = dir.file("out"), listing = dir.file("list");
  makeSample(src);
  // The '*' is single-quoted so the shell passes it to the tool unexpanded.
  ASSERT_EQ(0, run(quote(tool) + " create " + quote(pack) + " " + quote(src) + " '*'"));
  ASSERT_EQ(0, run(quote(tool) + " list " + quote(pack) + " > " + quote(listing)));
  std::string names = readFile(listing);
  // The trailing newline makes each search match a name that ends there in the listing.
  EXPECT_NE(std::string::npos, names.find("docs/guide.txt\n"));
  EXPECT_NE(std::string::npos, names.find("docs/deep/caf\xc3\xa9 menu.txt\n"));
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run(quote(tool) + " extract " + quote(pack) + " " + quote(out)));
  expectSameTree(src, out);
}

TEST(SelvarArchiveTool, CreateOnTwoThreadsExtractsIdentically) {
  TempDir dir;
  std::string src = dir.file("src"), zip = dir.file("pack.zip"), out = dir.file("out");
  makeSample(src);
  // The trailing 2 takes the place of the 0 and 9 that FailuresExplainThemselves expects to be
  // refused.
  ASSERT_EQ(0, run(quote(tool) + " create " + quote(zip) + " " + quote(src) + " '*' 2"));
  std::filesystem::create_directory(out);
  ASSERT_EQ(0, run(quote(tool) + " extract " + quote(zip) + " " + quote(out) + " 2"));
  expectSameTree(src, out);
}

// ---- delta packages ----

// Every entry below root with its bytes and permission bits, folders as "path/".
std::map<std::string, std::string> treeWithModes(const std::string& root) {
  std::map<std::string, std::string> tree = listTree(root);
  for (auto& [path, bytes] : tree) {
    // symlink_status reads a link's own bits, and the mask drops all but the permission bits.
    const auto mode = std::filesystem::symlink_status(root + "/" + path).permissions();
    // The mode is appended in decimal; owner_all | group_read, 0740 octal, appears as "mode 480".
    bytes += " mode " + std::to_string(static_cast<unsigned>(mode & std::filesystem::perms::mask));
  }
  return tree;
}

void writeMode(const std::string& path, const std::string& bytes, std::filesystem::perms mode) {
  writeFile(path, bytes);
  std::filesystem::permissions(path, mode);
}

struct VersionEdit {
  const char* name;
  std::function<void(const std::string&)> edit;  // turns a copy of the first version into the second
};

std::ostream& operator<<(std::ostream& os, const VersionEdit& e) { return os << e.name; }

using std::filesystem::perms;

const VersionEdit versionEdits[] = {
    {"changed", [](const std::string& v) { writeFile(v + "/docs/guide.txt", makeBytes(400000, 5, false)); }},
    {"added", [](const std::string& v) { writeFile(v + "/nouveau/dossier/a.txt", "ajout"); }},
    {"dropped", [](const std::string& v) { std::filesystem::remove(v + "/b39"); }},
    {"emptied_and_filled", [](const std::string& v) {
       writeFile(v + "/empty", "plein");
       writeFile(v + "/b40", "");
     }},
    {"file_becomes_folder", [](const std::string& v) {
       std::filesystem::remove(v + "/b39");
       writeFile(v + "/b39/dedans", "dedans");
     }},
    {"mode_change", [](const std::string& v) {
       // Makes the file 0740: group read and no longer world readable, if it was.
       std::filesystem::permissions(v + "/plain/ascii.txt", perms::owner_all | perms::group_read);
       // A new file with mode 0750, so the delta has to carry permissions as well as bytes.
       writeMode(v + "/outil.sh", "#!/bin/sh\n", perms::owner_all | perms::group_read | perms::group_exec);
     }},
    {"large_binary_scattered", [](const std::string& v) {
       std::string bytes = readFile(v + "/big.bin");
       // Flips one byte every 6400 from offset 1000; in the 3 MiB file that is 492 bytes, at
       // offsets 1000 to 3143400.
       for (size_t at = 1000; at + 64 < bytes.size(); at += 6400) bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
       writeFile(v + "/big.bin", bytes);
     }},
};

class DeltaTool : public ::testing::TestWithParam<std::tuple<VersionEdit, const char*>> {
protected:
  TempDir dir;
};

// Packages made by zip and by the tool itself; the delta applied by hand
// gives what extracting the new package over the same installation gives.
TEST_P(DeltaTool, ApplyDeltaGivesWhatAFullUpdateGives) {
  const VersionEdit& edit = std::get<0>(GetParam());
  const std::string maker = std::get<1>(GetParam());
  if (maker == "zip" && !haveTool("zip")) GTEST_SKIP() << "zip is not installed";
  const std::string v1 = dir.file("v1"), v2 = dir.file("v2");
  makeSample(v1);
  // big.bin exists in both versions, so large_binary_scattered has something to edit and the
  // packages are large enough for the size check below.
  writeFile(v1 + "/big.bin", makeBytes(3 * 1024 * 1024, 8, true));
  std::filesystem::copy(v1, v2, std::filesystem::copy_options::recursive);
  edit.edit(v2);
  const std::string suffix = maker == "zip" ? ".zip" : ".pkg";
  const std::string p1 = dir.file("p1" + suffix), p2 = dir.file("p2" + suffix), delta = dir.file("p2.from-1.delta");
  // Both versions are packed by the same maker, zip or the tool itself.
  for (auto [from, to] : {std::pair<std::string, std::string>{v1, p1}, {v2, p2}}) {
    const std::string command = maker == "zip" ? "cd " + quote(from) + " && zip -r -q " + quote(to) + " ."
                                               : quote(tool) + " create " + quote(to) + " " + quote(from);
    ASSERT_EQ(0, run(command));
  }
  const std::string full = dir.file("full"), byDelta = dir.file("by-delta");
  // Both folders start as the same installation of the first package.
  for (const std::string& folder : {full, byDelta}) {
    std::filesystem::create_directory(folder);
    ASSERT_EQ(0, run(quote(tool) + " extract " + quote(p1) + " " + quote(folder)));
  }
  // After the three files come a product name and two version numbers; equal numbers are refused,
  // as FailuresExplainThemselves shows.
  ASSERT_EQ(0, run(quote(tool) + " delta " + quote(p1) + " " + quote(p2) + " " + quote(delta) +
                   " selvar-win32 1 2 >/dev/null"));
  // The delta must be under a fifth of the size of the full second package.
  EXPECT_LT(std::filesystem::file_size(delta), std::filesystem::file_size(p2) / 5);
  // The full update extracts the whole second package over the installed first one.
  const int fully = run(quote(tool) + " extract " + quote(p2) + " " + quote(full) + " 2>/dev/null");
  const int applied = run(quote(tool) + " apply-delta " + quote(byDelta) + " " + quote(delta) + " 2>/dev/null");
  if (std::string(edit.name) == "file_becomes_folder") {
    // A file in the way of a new folder stops both; the delta leaves the folder as it was.
    EXPECT_NE(0, fully);
    EXPECT_NE(0, applied);
    return;
  }
  EXPECT_EQ(0, fully);
  EXPECT_EQ(0, applied);
  EXPECT_EQ(treeWithModes(full), treeWithModes(byDelta));
}

INSTANTIATE_TEST_SUITE_P(Changes, DeltaTool,
                         ::testing::Combine(::testing::ValuesIn(versionEdits), ::testing::Values("zip", "custom")),
                         [](const auto& info) {
                           // Names combine edit and maker, such as changed_zip or
                           // mode_change_custom.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

TEST(SelvarArchiveTool, ADeltaThatDoesNotFitChangesNothingAndSaysWhy) {
  TempDir dir;
  const std::string v1 = dir.file("v1"), v2 = dir.file("v2"), folder = dir.file("installed");
  makeSample(v1);
  std::filesystem::copy(v1, v2, std::filesystem::copy_options::recursive);
  writeFile(v2 + "/docs/guide.txt", "nouveau guide");
  const std::string p1 = dir.file("p1.zip"), p2 = dir.file("p2.zip"), delta = dir.file("p2.from-1.delta");
  ASSERT_EQ(0, run(quote(tool) + " create " + quote(p1) + " " + quote(v1)));
  ASSERT_EQ(0, run(quote(tool) + " create " + quote(p2) + " " + quote(v2)));
  ASSERT_EQ(0, run(quote(tool) + " delta " + quote(p1) + " " + quote(p2) + " " + quote(delta) +
                   " selvar-win32 1 2 >/dev/null"));
  std::filesystem::create_directory(folder);
  ASSERT_EQ(0, run(quote(tool) + " extract " + quote(p1) + " " + quote(folder)));
  // The delta is read whole before any case truncates it on disk.
  const std::string whole = readFile(delta), err = dir.file("err");
  struct {
    const char* name;
    std::function<void()> spoil;
    std::string says;
  } cases[] = {
      {"installed file edited", [&] { writeFile(folder + "/b40", "modifié"); }, "an installed file differs"},
      {"truncated delta", [&] { writeFile(delta, whole.substr(0, whole.size() / 2)); }, "malformed"},
  };
  // The cases share the same folder and delta, so the truncated-delta case runs with b40 still
  // edited.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    // Snapshot taken after the spoiling, so only the apply-delta run is checked for leaving the
    // folder unchanged.
    const auto before = treeWithModes(folder);
    EXPECT_EQ(1, run(quote(tool) + " apply-delta " + quote(folder) + " " + quote(delta) + " 2> " + quote(err)));
    EXPECT_NE(std::string::npos, readFile(err).find(c.says)) << readFile(err);
    EXPECT_EQ(before, treeWithModes(folder));
  }
}

TEST(SelvarArchiveTool, FailuresExplainThemselves) {
  TempDir dir;
  // 100 'x' bytes, which are not a ZIP archive.
  writeFile(dir.file("bad.zip"), std::string(100, 'x'));
  std::filesystem::create_directory(dir.file("out"));
  std::string err = dir.file("err");
  // In these cases status 1 goes with an operation that failed and 2 with a usage error.
  struct { std::string args; int status; std::string says; } cases[] = {
      {"extract " + quote(dir.file("bad.zip")) + " " + quote(dir.file("out")), 1, "FXArchiveZIP::open : format incorrect"},
      {"extract " + quote(dir.file("bad.zip")) + " " + quote(dir.file("none")), 1, "not a folder"},
      {"list " + quote(dir.file("absent.z")), 1, "cannot read"},
      {"frobnicate", 2, "Usage:"},
      {"create " + quote(dir.file("p.zip")) + " " + quote(dir.file("out")) + " '*' 0", 2, "Usage:"},
      {"create " + quote(dir.file("p.zip")) + " " + quote(dir.file("out")) + " '*' 9", 2, "Usage:"},
      {"delta " + quote(dir.file("absent.zip")) + " " + quote(dir.file("bad.zip")) + " " + quote(dir.file("d.delta")) +
           " selvar-win32 1 2", 1, "can't read"},
      {"delta " + quote(dir.file("bad.zip")) + " " + quote(dir.file("bad.zip")) + " " + quote(dir.file("d.delta")) +
           " selvar-win32 2 2", 1, "two different versions"},
      {"delta " + quote(dir.file("bad.zip")) + " " + quote(dir.file("bad.zip")) + " " + quote(dir.file("d.delta")), 2,
       "Usage:"},
      {"sign " + quote(dir.file("absent.key")) + " " + quote(dir.file("bad.zip")) + " selvar-win32 014", 1,
       "no valid version"},
      {"sign " + quote(dir.file("absent.key")) + " " + quote(dir.file("bad.zip")) + " selvar-win32 14", 1,
       "cannot read"},
      {"sign " + quote(dir.file("bad.zip")) + " " + quote(dir.file("bad.zip")) + " selvar-win32 14", 1,
       "not a minisign secret key"},
      {"apply-delta " + quote(dir.file("none")) + " " + quote(dir.file("d.delta")), 1, "not a folder"},
      {"apply-delta " + quote(dir.file("out")), 2, "Usage:"},
  };
  // Each case writes stderr to err, which is then searched for the expected words.
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(c.status, run(quote(tool) + " " + c.args + " 2> " + quote(err)));
    EXPECT_NE(std::string::npos, readFile(err).find(c.says)) << readFile(err);
  }
  // --help exits 0 and writes its text to standard output.
  EXPECT_EQ(0, run(quote(tool) + " --help > " + quote(err)));
  EXPECT_NE(std::string::npos, readFile(err).find("extract ARCHIVE FOLDER"));
}

// The vendor's signature: minisign checks it, and its trusted comment names
// the file, its version and, for a delta, the version it starts from. An
// encrypted key opens only with its password, taken from the environment.
TEST(SelvarArchiveTool, SignsWhatMinisignVerifies) {
  if (!haveTool("minisign")) GTEST_SKIP() << "minisign is not installed";
  TempDir dir;
  // The name carries the same version, 14, and starting version, 12, as the sign command's
  // arguments.
  const std::string file = dir.file("maj14.zip.from-12.delta"), out = dir.file("out"), err = dir.file("err");
  writeFile(file, makeBytes(100000, 9, true));
  // minisign -G reads the password and its confirmation, hence the two lines; -f lets it overwrite
  // existing key files.
  ASSERT_EQ(0, run("printf 'grain-de-sel\\ngrain-de-sel\\n' | minisign -G -f -p " + quote(dir.file("k.pub")) + " -s " +
                   quote(dir.file("k.key")) + " >/dev/null 2>&1"));
  const std::string sign = quote(tool) + " sign " + quote(dir.file("k.key")) + " " + quote(file) + " selvar-win32 14 12";
  // Without SELVAR_SIGN_PASSWORD set, the tool exits 1 and names that variable.
  EXPECT_EQ(1, run(sign + " 2> " + quote(err)));
  EXPECT_NE(std::string::npos, readFile(err).find("SELVAR_SIGN_PASSWORD")) << readFile(err);
  EXPECT_EQ(1, run("SELVAR_SIGN_PASSWORD=grain " + sign + " 2> " + quote(err)));
  EXPECT_NE(std::string::npos, readFile(err).find("wrong password")) << readFile(err);
  // Neither failed run may leave a signature file behind.
  EXPECT_FALSE(std::filesystem::exists(file + ".minisig"));
  ASSERT_EQ(0, run("SELVAR_SIGN_PASSWORD=grain-de-sel " + sign + " > " + quote(out) + " 2> " + quote(err))) << readFile(err);
  // The password must appear in neither output of the successful run.
  EXPECT_EQ(std::string::npos, (readFile(out) + readFile(err)).find("grain"));
  // minisign -V prints the trusted comment, which is then matched word for word.
  ASSERT_EQ(0, run("minisign -V -p " + quote(dir.file("k.pub")) + " -m " + quote(file) + " > " + quote(out)));
  EXPECT_NE(std::string::npos,
            readFile(out).find("Trusted comment: selvar product=selvar-win32 version=14 from=12 file=maj14.zip.from-12.delta"))
      << readFile(out);
}

}  // namespace
