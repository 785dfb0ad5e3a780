/*
 * Checks that an FXArchiveStream with a 64-byte buffer keeps one position across buffered
 * extraction, readBlock and seeks.
 */
#include "archive/FXArchiveStream.h"
#include "ArchiveTestUtil.h"

#include <gtest/gtest.h>

using namespace FX;
using namespace archivetest;

TEST(FXArchiveStream, BlockReadsMixWithStreamReadsAndSeeks) {
  TempDir dir;
  std::string bytes = makeBytes(100000, 5, true);
  writeFile(dir.file("f"), bytes);
  FXArchiveStream stream;
  ASSERT_TRUE(stream.open(dir.file("f").c_str(), FXStreamLoad, 64));
  FXuint first = 0;
  stream >> first;  // leaves part of the file in the buffer
  EXPECT_EQ(0, memcmp(&first, bytes.data(), 4));
  std::string block(50000, '\0');
  EXPECT_EQ(50000, stream.readBlock(reinterpret_cast<FXuchar*>(&block[0]), 50000));
  EXPECT_EQ(bytes.substr(4, 50000), block);
  // The position counts the four bytes taken by the FXuint and the 50000 read as a block: 4 +
  // 50000.
  EXPECT_EQ(50004, stream.position());
  FXuchar next = 0;
  stream >> next;
  EXPECT_EQ(static_cast<FXuchar>(bytes[50004]), next);
  ASSERT_TRUE(stream.position(99990));
  // At 99990 of the 100000 bytes, a request for 20 can return only 10, and that short read sets
  // the end status checked below.
  EXPECT_EQ(10, stream.readBlock(reinterpret_cast<FXuchar*>(&block[0]), 20));
  EXPECT_EQ(bytes.substr(99990), block.substr(0, 10));
  EXPECT_EQ(FXStreamEnd, stream.status());
}
