// The installation folder's lock and the owner-only files, against the
// system itself (under Wine for the Windows layer).
#include "support/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempDir.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

// Two handles compete for one folder: the second stays unused while the first holds the lock, and
// the same variable then takes the lock once the first is released.
TEST(FolderLock, IsExclusiveUntilReleased) {
  TempDir dir;
  FXival first = 0, second = 0;
  ASSERT_EQ(LockStatus::Locked, lockFolder(dir.path().c_str(), first));
  // The trailing slash spells the same folder another way and still gets Busy, so the lock follows
  // the folder, not the text of its path.
  EXPECT_EQ(LockStatus::Busy, lockFolder((dir.path() + "/").c_str(), second));
  unlockFolder(first);
  ASSERT_EQ(LockStatus::Locked, lockFolder(dir.path().c_str(), second));
  unlockFolder(second);
}

TEST(FolderLock, FailsForAFolderThatDoesNotExist) {
  TempDir dir;
  FXival handle = 0;
  // A missing folder gives Failed, not Busy, so a caller can tell "held by someone else" from
  // "cannot be locked at all".
  EXPECT_EQ(LockStatus::Failed, lockFolder(dir.file("absent").c_str(), handle));
}

TEST(PrivateFiles, AreWrittenAndReadBackOnlyAsRegularFiles) {
  TempDir dir;
  const FXString file = dir.file("journal").c_str();
  ASSERT_TRUE(writePrivateFile(file, WriteMode::CreateNew, "un\n"));
  // CreateNew refuses a file that already exists and leaves its "un\n" as it was; Append then adds
  // after it.
  EXPECT_FALSE(writePrivateFile(file, WriteMode::CreateNew, "deux\n"));
  ASSERT_TRUE(writePrivateFile(file, WriteMode::Append, "deux\n"));
  std::string bytes;
  ASSERT_TRUE(readPrivateFile(file, 100, bytes));
  EXPECT_EQ("un\ndeux\n", bytes);
  // The file holds eight bytes, more than the limit of 4, so the read is refused outright rather
  // than cut short.
  EXPECT_FALSE(readPrivateFile(file, 4, bytes));
  EXPECT_EQ(EntryKind::File, entryKind(file));

  const FXString folder = dir.file("travail").c_str();
  ASSERT_TRUE(makePrivateFolder(folder));
  // Making a folder that already exists fails instead of reusing it.
  EXPECT_FALSE(makePrivateFolder(folder));
  EXPECT_EQ(EntryKind::Folder, entryKind(folder + "/"));
  // Both private-file calls refuse a folder where they expect a regular file.
  EXPECT_FALSE(readPrivateFile(folder, 100, bytes));
  EXPECT_FALSE(writePrivateFile(folder, WriteMode::Append, "x"));
  EXPECT_EQ(EntryKind::Missing, entryKind(dir.file("absent").c_str()));
}

// Settings' files (the vendor's authority): any regular file up to the limit,
// nothing else.
TEST(RegularFiles, AreReadWholeUpToTheLimitAndFoldersAreRefused) {
  TempDir dir;
  std::ofstream(fs::u8path(dir.file("ca.pem")), std::ios::binary) << "certificat";
  std::string bytes;
  // "certificat" is ten bytes: a limit of 10 accepts it and 9 refuses it, so the limit is
  // inclusive.
  ASSERT_TRUE(readRegularFile(dir.file("ca.pem").c_str(), 10, bytes));
  EXPECT_EQ("certificat", bytes);
  EXPECT_FALSE(readRegularFile(dir.file("ca.pem").c_str(), 9, bytes));
  EXPECT_FALSE(readRegularFile(dir.path().c_str(), 100, bytes));
  EXPECT_FALSE(readRegularFile(dir.file("absent.pem").c_str(), 100, bytes));
}

// Folders compared as what they name, whatever the spelling.
TEST(SameEntry, ComparesWhatTheNamesDesignate) {
  TempDir dir;
  fs::create_directories(fs::u8path(dir.file("a/b")));
  const FXString a = dir.file("a").c_str();
  EXPECT_TRUE(sameEntry(a, a + "/."));
  EXPECT_TRUE(sameEntry(a, a + "/b/.."));
  EXPECT_FALSE(sameEntry(a, a + "/b"));
  // Windows takes ".." off the name before looking anything up; POSIX
  // needs the folder it goes up from.
#ifdef _WIN32
  EXPECT_TRUE(sameEntry(a, a + "/absent/.."));
#else
  EXPECT_FALSE(sameEntry(a, a + "/absent/.."));
#endif
  EXPECT_FALSE(fileSystemRoot(a));
  EXPECT_FALSE(fileSystemRoot(a + "/absent"));
  // The root of the temporary folder's own tree or drive, reached upwards.
  FXString up = a;
  // Each round adds "/.." to climb one level; the cap of 64 ends the loop even if no level is ever
  // reported as a root.
  for (int depth = 0; depth < 64 && !fileSystemRoot(up); ++depth) up += "/..";
  EXPECT_TRUE(fileSystemRoot(up)) << up.text();
  EXPECT_TRUE(fileSystemRoot(up + "/."));
}

TEST(PrivateFiles, AnOpenPackageIsReadFromItsStartThroughEachCopy) {
  TempDir dir;
  std::ofstream(fs::u8path(dir.file("paquet.zip")), std::ios::binary) << "contenu";
  FXInputHandle handle = noFileHandle();
  ASSERT_TRUE(openReadOnly(dir.file("paquet.zip").c_str(), handle));
  for (int round = 0; round < 2; ++round) {
    FXInputHandle copy = noFileHandle();
    ASSERT_TRUE(duplicateHandle(handle, copy));
    FXFile file(copy, FXIO::Reading);
    // position(0) rewinds each copy before reading, so the second round reads the seven bytes from
    // the start even though a duplicated handle can share its offset with the original.
    ASSERT_EQ(0, file.position(0));
    char text[16] = {};
    EXPECT_EQ(7, file.readBlock(text, sizeof text));
    EXPECT_EQ(std::string("contenu"), text);
  }
  closeHandle(handle);
  // Once the handle is closed, opening the temporary folder itself read-only is refused.
  EXPECT_FALSE(openReadOnly(dir.path().c_str(), handle));
}

}  // namespace
