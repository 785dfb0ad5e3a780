#include "archive/WrittenFile.h"
#include "ArchiveTestUtil.h"
#include "common/TinyDisk.h"

#include <gtest/gtest.h>

using namespace FX;
using namespace archivetest;

namespace {

// A piece larger than the room left: the system takes what fits and cuts
// the write short, without a word; the rest is written again, and that
// refusal is the one reported, as a full disk in the system's words.
TEST(WrittenFile, APieceLargerThanTheRoomLeftIsAFullDisk) {
  TempDir dir;
  TinyDisk disk(dir.file("disque"), "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  WrittenFile file;
  ASSERT_TRUE(file.create(dir.file("disque/gros.bin").c_str(), 0644));
  const std::string bytes(256 * 1024, 'x');
  EXPECT_EQ(-1, file.writeBlock(bytes.data(), static_cast<FXival>(bytes.size())));
  ASSERT_NE(nullptr, file.failure());
  EXPECT_TRUE(file.failure()->diskFull);
  EXPECT_EQ("No space left on device", std::string(file.failure()->text.text()));
}

// Once asked to stop, a piece is refused, and that is no system failure.
TEST(WrittenFile, APieceAfterTheStopIsRefusedWithoutAFailure) {
  TempDir dir;
  std::atomic<bool> stop{false};
  WrittenFile file(&stop);
  ASSERT_TRUE(file.create(dir.file("a.bin").c_str(), 0644));
  EXPECT_EQ(3, file.writeBlock("abc", 3));
  stop = true;
  EXPECT_EQ(-1, file.writeBlock("def", 3));
  EXPECT_TRUE(file.close());
  EXPECT_EQ(nullptr, file.failure());
  EXPECT_EQ("abc", readFile(dir.file("a.bin")));
}

}  // namespace
