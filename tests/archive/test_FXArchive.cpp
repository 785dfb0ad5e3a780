/*
 * Tests for the shared archive layer: how stored entry names map to paths under a destination
 * folder, how `addPath` builds the item tree and its name index, and how extraction behaves.
 * `TargetPath` runs `FXArchive::targetPath` over a table of stored names. `ArchiveBase` works on a
 * bare in-memory `FXArchive`. `ExtractFixture` packs a real folder into the custom format with
 * `packFolder` and unpacks it with `unpackInto`, then compares the two trees.
 */
#include "archive/FXArchiveCustom.h"
#include "ArchiveTestUtil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace FX;
using namespace archivetest;

namespace {

// One row of the table: a stored name, whether it is a folder, whether `targetPath` must accept
// it, and the expected result when it does.
struct TargetCase {
  const char* stored;
  bool directory;
  bool accepted;
  const char* target;  // with the destination "/d/"
};

// Lets gtest print a readable case name when a row fails.
std::ostream& operator<<(std::ostream& os, const TargetCase& c) {
  return os << "'" << c.stored << "'" << (c.directory ? " (folder)" : "");
}

class TargetPath : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetPath, StaysInsideTheDestination) {
  const TargetCase& c = GetParam();
  FXString target;
  // On refusal, `target` is left unchecked, so refused rows carry an empty expected string.
  bool ok = FXArchive::targetPath("/d/", c.stored, c.directory, target);
  EXPECT_EQ(c.accepted, ok);
  if (ok) {
    EXPECT_EQ(std::string(c.target), target.text());
  }
}

// Drive prefixes and leading slashes are dropped, runs of separators collapse, "." parts vanish
// and "\\" counts as a separator. Any ".." part is refused, even where it would stay inside, as in
// "a/b/..". Names like "..a" are plain names. A folder result has no trailing slash, so "/" as a
// folder maps to "/d" itself, while a bare "C:" file, left empty, is refused.
INSTANTIATE_TEST_SUITE_P(Paths, TargetPath, ::testing::Values(
    TargetCase{"a/b/c.txt", false, true, "/d/a/b/c.txt"},
    TargetCase{"a/b/", true, true, "/d/a/b"},
    TargetCase{"/etc/passwd", false, true, "/d/etc/passwd"},
    TargetCase{"//srv///x", false, true, "/d/srv/x"},
    TargetCase{"C:/Windows/win.ini", false, true, "/d/Windows/win.ini"},
    TargetCase{"c:\\boot.ini", false, true, "/d/boot.ini"},
    TargetCase{"C:relative", false, true, "/d/relative"},
    TargetCase{"./a/./b", false, true, "/d/a/b"},
    TargetCase{"..a/b..", false, true, "/d/..a/b.."},
    TargetCase{"../evil", false, false, ""},
    TargetCase{"a/../../evil", false, false, ""},
    TargetCase{"a/b/..", true, false, ""},
    TargetCase{"..\\evil", false, false, ""},
    TargetCase{"a\\..\\..\\evil", false, false, ""},
    TargetCase{"/..", false, false, ""},
    TargetCase{"C:", false, false, ""},
    TargetCase{"/", true, true, "/d"}));

class ArchiveBase : public ::testing::Test {
protected:
  TempDir dir;
  FXArchive archive;
};

TEST_F(ArchiveBase, AddPathBuildsFoldersOnceAndFilesByName) {
  // A folder path alone yields no item, but it still creates "a" and "a/b". The later files reuse
  // them, so the count below has only two folders from this branch.
  EXPECT_EQ(nullptr, archive.addPath("a/b/", 0x980));
  FXArchiveItem* first = archive.addPath("a/b/f", 0x980);
  FXArchiveItem* second = archive.addPath("a/b/g", 0x980);
  FXArchiveItem* same = archive.addPath("x/f", 0x980);
  ASSERT_TRUE(first && second && same);
  EXPECT_EQ(first->getParent(), second->getParent());
  EXPECT_EQ(6, archive.getRoot()->countBelow());  // a, a/b, f, g, x, f
  // The index is keyed by the last name. When two files share "f", the first one added keeps the
  // key.
  EXPECT_EQ(first, archive.find("f"));                 // first filed wins
  // Folders are found by their path without the trailing slash, yet `path()` reports it with one.
  EXPECT_EQ(second->getParent(), archive.find("a/b"));
  EXPECT_EQ(nullptr, archive.find("a/b/f"));
  EXPECT_EQ("a/b/", static_cast<FXArchiveItem*>(archive.find("a/b"))->path());
}

TEST_F(ArchiveBase, FileNameFiledFirstDoesNotCaptureAFolderOfThatName) {
  // "bin/setup" files the key "setup", which is also the key of a top folder "setup".
  FXArchiveItem* file = archive.addPath("bin/setup", 0x980);
  // The folder "setup" must be created afresh under the root, not found through the file's "setup"
  // key.
  FXArchiveItem* inner = archive.addPath("setup/readme", 0x980);
  ASSERT_TRUE(file && inner);
  EXPECT_EQ("setup/readme", inner->path());
  EXPECT_TRUE(static_cast<FXArchiveItem*>(inner->getParent())->isDirectory());
  EXPECT_EQ(archive.getRoot(), inner->getParent()->getParent());
}

TEST_F(ArchiveBase, EmptyArchiveExtractsNothing) {
  // With no items, `toDir` still succeeds and writes nothing into the folder.
  EXPECT_TRUE(archive.toDir(dir.path().c_str()));
  EXPECT_TRUE(listTree(dir.path()).empty());
  EXPECT_EQ(0, archive.totalSize(archive.getRoot()));
}

// Custom-format archive written from a folder, for the extraction cases below.
class ExtractFixture : public ::testing::Test {
protected:
  TempDir dir;
  std::string packed = dir.file("pack.z");
  std::string source = dir.file("src");
  std::string dest = dir.file("out");

  void pack(const std::string& pattern = "*") {
    ASSERT_TRUE(packFolder<FXArchiveCustom>(source, packed, pattern));
  }
  bool unpack(const std::string& folder) { return unpackInto<FXArchiveCustom>(packed, folder); }
};

TEST_F(ExtractFixture, ExistingFilesAreRewrittenAndExistingFoldersAccepted) {
  writeFile(source + "/sub/f.txt", "new");
  writeFile(source + "/top", "t");
  pack();
  // The old file is longer than the new data, so an equal tree shows that the file was cut to the
  // new length, not overwritten in place.
  writeFile(dest + "/sub/f.txt", "a much longer old content");
  EXPECT_TRUE(unpack(dest));
  EXPECT_EQ(listTree(source), listTree(dest));
}

TEST_F(ExtractFixture, BackslashBaseWithoutTrailingSeparator) {
  writeFile(source + "/sub/f.txt", "x");
  std::string windowsStyle = source;
  // Converts every "/" to "\\" to check that the caller's base folder may use backslashes and lack
  // a trailing separator.
  for (char& c : windowsStyle) if (c == '/') c = '\\';
  FXFileStream out;
  out.open(packed.c_str(), FXStreamSave);
  {
    FXArchiveCustom archive;
    archive.open(&out);
    // "\\" is a separator only on the folder given by the caller.
    ASSERT_TRUE(archive.fromDir(windowsStyle.c_str(), "*"));
  }
  out.close();
  std::filesystem::create_directory(dest);
  std::string destStyle = dest;
  for (char& c : destStyle) if (c == '/') c = '\\';
  EXPECT_TRUE(unpack(destStyle));
  EXPECT_EQ(listTree(source), listTree(dest));
}

TEST_F(ExtractFixture, PatternAppliesAtEveryLevel) {
  writeFile(source + "/a.txt", "1");
  writeFile(source + "/b.bin", "2");
  writeFile(source + "/docs/c.txt", "3");
  writeFile(source + "/.hidden.txt", "4");
  pack("*.txt");
  std::filesystem::create_directory(dest);
  EXPECT_TRUE(unpack(dest));
  // The pattern also filters folder names, so "docs" is left out entirely. Leading-dot names are
  // matched like any others.
  EXPECT_EQ((std::map<std::string, std::string>{{"a.txt", "1"}, {".hidden.txt", "4"}}), listTree(dest));
}

TEST_F(ExtractFixture, LinkLoopsAreSkippedOtherLinksFollowed) {
  writeFile(source + "/docs/a.txt", "a");
  writeFile(dir.file("elsewhere/b.txt"), "b");
  // "self" points back to "docs" and "up" to its parent, so following either would loop. Both must
  // be skipped, while "linked" is packed as an ordinary folder.
  std::filesystem::create_directory_symlink(".", source + "/docs/self");
  std::filesystem::create_directory_symlink("..", source + "/docs/up");
  std::filesystem::create_directory_symlink(dir.file("elsewhere"), source + "/linked");
  pack();
  std::filesystem::create_directory(dest);
  EXPECT_TRUE(unpack(dest));
  EXPECT_EQ((std::map<std::string, std::string>{{"docs/", ""}, {"docs/a.txt", "a"}, {"linked/", ""},
                                                 {"linked/b.txt", "b"}}),
            listTree(dest));
}

TEST_F(ExtractFixture, StoredModeGivesOnlyPermissionBits) {
  writeFile(source + "/tool", "#!/bin/sh\n");
  ::chmod((source + "/tool").c_str(), 06755);  // set-user and set-group on the source
  pack();
  std::filesystem::create_directory(dest);
  ::umask(022);
  ASSERT_TRUE(unpack(dest));
  struct stat info;
  ASSERT_EQ(0, ::stat((dest + "/tool").c_str(), &info));
  EXPECT_EQ(0755u, info.st_mode & 07777);
}

}  // namespace
