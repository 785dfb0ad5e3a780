/*
 * Exercises FXAsyncArchive by packing a source tree into ZIP or custom archives and unpacking it
 * again, with one worker per test beside a temporary folder and a log capture. One test sends
 * several create and extract requests in turn to the same worker, compares each unpacked tree with
 * the source, and checks that the last archive's item tree is still readable afterwards. The other
 * tests check a pattern that matches nothing, and a creation that fails on an oversized entry,
 * whose partial file is then reopened with FXArchiveCustom to see which entries it still holds.
 */
#include "archive/FXArchiveCustom.h"
#include "archive/FXAsyncArchive.h"
#include "ArchiveTestUtil.h"

#include <gtest/gtest.h>

using namespace FX;
using namespace archivetest;

namespace {

class AsyncArchive : public ::testing::Test {
protected:
  TempDir dir;
  LogCapture log{dir};
  // Every request in a test goes through this one object, and each call returns its result as a
  // bool before the next request is made.
  FXAsyncArchive worker{nullptr};
};

TEST_F(AsyncArchive, ServesRequestsOneAfterAnother) {
  writeFile(dir.file("src/a.txt"), makeBytes(5000, 1, false));
  writeFile(dir.file("src/sub/b.bin"), makeBytes(3000, 2, true));
  std::filesystem::create_directories(dir.file("out1"));
  std::filesystem::create_directories(dir.file("out2"));
  // Upper-case "ZIP" is ZIP here.
  ASSERT_TRUE(worker.create(dir.file("pack.ZIP").c_str(), dir.file("src").c_str(), "*"));
  EXPECT_EQ("PK", readFile(dir.file("pack.ZIP")).substr(0, 2));
  ASSERT_TRUE(worker.extract(dir.file("pack.ZIP").c_str(), dir.file("out1").c_str()));
  // Same source with a second extension, so the worker chooses the format per request; out2 is
  // checked against src just as out1 is.
  ASSERT_TRUE(worker.create(dir.file("pack.z").c_str(), dir.file("src").c_str(), "*"));
  ASSERT_TRUE(worker.extract(dir.file("pack.z").c_str(), dir.file("out2").c_str()));
  EXPECT_EQ(listTree(dir.file("src")), listTree(dir.file("out1")));
  EXPECT_EQ(listTree(dir.file("src")), listTree(dir.file("out2")));
  ASSERT_NE(nullptr, worker.lastArchive());
  EXPECT_NE(nullptr, worker.lastArchive()->find("b.bin"));  // the last tree is kept
  // A missing archive makes extract return false.
  EXPECT_FALSE(worker.extract(dir.file("absent.z").c_str(), dir.file("out1").c_str()));
}

TEST_F(AsyncArchive, NothingMatchingGivesAnEmptyArchive) {
  writeFile(dir.file("src/a.txt"), "x");
  ASSERT_TRUE(worker.create(dir.file("none.z").c_str(), dir.file("src").c_str(), "*.png"));
  // No file matched "*.png", yet the archive file is still written, with a set size.
  EXPECT_EQ(10u, readFile(dir.file("none.z")).size());
}

TEST_F(AsyncArchive, FailedCreationStillFinishesTheFile) {
  writeFile(dir.file("src/a.txt"), "kept");
  // A sparse 3 GiB file: more than the custom format can hold.
  std::string big = dir.file("src/big.bin");
  writeFile(big, "");
  std::filesystem::resize_file(big, 3ULL << 30);
  // create returns false once big.bin is reached, and the log gives the reason.
  EXPECT_FALSE(worker.create(dir.file("part.z").c_str(), dir.file("src").c_str(), "*"));
  EXPECT_TRUE(log.contains("entry too large"));
  FXFileStream in;
  in.open(dir.file("part.z").c_str(), FXStreamLoad);
  FXArchiveCustom archive;
  EXPECT_TRUE(archive.open(&in));  // the end marker is there
  FXArchiveItem* kept = archive.find("a.txt");
  // Whether a.txt was written before big.bin depends on the walk order; when it is there, all 4 of
  // its bytes must read back.
  if (kept) {
    FXArchiveBuffer buffer;
    ASSERT_TRUE(kept->read(buffer, 0));
    EXPECT_EQ(4, buffer.length());
  }
  // The oversized entry leaves nothing that can be found.
  EXPECT_EQ(nullptr, archive.find("big.bin"));
}

}  // namespace
