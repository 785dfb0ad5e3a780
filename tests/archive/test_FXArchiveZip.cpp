/*
 * Tests FXArchiveZip in both directions. Some tests pack folders or buffers, then read the written
 * headers back field by field with little-endian helpers; others open archives built by makeZip
 * and unpack them. The Zip fixture gives each test a temporary folder, a log capture whose text
 * failing assertions print, a source folder, an archive path and an output folder. Parameterized
 * suites run damaged archives, archives behind a stub, and extraction on one, two or four threads
 * through the same checks, several of them also requiring that nothing appears outside the output
 * folder. The last tests drive FXUncompress, which extracts on its own thread and reports an error
 * text once running() turns false.
 */
#include "archive/DosTime.h"
#include "archive/FXArchiveStream.h"
#include "archive/FXArchiveZip.h"
#include "archive/FXUncompress.h"
#include "thread/WorkerPool.h"
#include "CustomWriter.h"
#include "ZipWriter.h"
#include "common/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

using namespace FX;
using namespace archivetest;

namespace {

// Reads four bytes at at as an unsigned little-endian value, the byte order of every ZIP field;
// the top byte is widened to uint32_t before the shift by 24, so a byte of 0x80 or more is not
// shifted into the sign bit of int.
uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}
// Low half first: the eight bytes at at read as two little-endian 32-bit halves, which is how the
// ZIP64 fields are laid out.
uint64_t le64(const std::string& s, size_t at) {
  return le32(s, at) | static_cast<uint64_t>(le32(s, at + 4)) << 32;
}

// A package tree with the sizes that matter: empty, 39 and 40 bytes, noise, nested and accented names.
void makeSample(const std::string& root) {
  writeFile(root + "/empty", "");
  // In WrittenLayoutFollowsTheFormat, 39 bytes of this kind of data come out stored and 40 come
  // out deflated, so these two files sit on both sides of that switch.
  writeFile(root + "/b39", makeBytes(39, 1, false));
  writeFile(root + "/b40", makeBytes(40, 2, false));
  writeFile(root + "/noise.bin", makeBytes(300000, 3, true));
  writeFile(root + "/docs/guide.txt", makeBytes(200000, 4, false));
  writeFile(root + "/docs/deep/caf\xc3\xa9.txt", "accent");
  writeFile(root + "/.hidden", "h");
}

// Fields are initialised in declaration order, so dir exists before log, source, zipfile and dest
// take paths inside it. SetUp creates dest; it does not create source.
class Zip : public ::testing::Test {
protected:
  TempDir dir;
  LogCapture log{dir};
  std::string source = dir.file("src");
  std::string zipfile = dir.file("pack.zip");
  std::string dest = dir.file("out");
  void SetUp() override { std::filesystem::create_directory(dest); }

  void pack() { ASSERT_TRUE(packFolder<FXArchiveZip>(source, zipfile)); }
  bool unpack(const std::string& file) { return unpackInto<FXArchiveZip>(file, dest); }

  // entries written to zipfile, opened through in, to unpack on workers threads.
  void openMade(const std::vector<ZipEntry>& entries, FXArchiveStream& in, FXArchiveZip& archive, int workers) {
    writeFile(zipfile, makeZip(entries));
    ASSERT_TRUE(in.open(zipfile.c_str(), FXStreamLoad));
    ASSERT_TRUE(archive.open(&in)) << log.text();
    archive.setWorkers(workers);
  }
};

TEST_F(Zip, RoundTripKeepsEveryByte) {
  makeSample(source);
  pack();
  EXPECT_TRUE(unpack(zipfile));
  EXPECT_EQ(listTree(source), listTree(dest));
}

TEST_F(Zip, WrittenLayoutFollowsTheFormat) {
  writeFile(source + "/s", makeBytes(39, 1, false));
  writeFile(source + "/d", makeBytes(40, 1, false));
  writeFile(source + "/z", "");
  pack();
  std::string bytes = readFile(zipfile);
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip archive;
  ASSERT_TRUE(archive.open(&in));
  for (const char* name : {"s", "d", "z"}) {
    SCOPED_TRACE(name);
    auto* item = static_cast<FXArchiveZipItem*>(archive.find(name));
    ASSERT_NE(nullptr, item);
    // getPosition is where the entry's data starts. The local header in front of it is 30 fixed
    // bytes plus a one-byte name, so it starts 31 bytes earlier.
    size_t local = item->getPosition() - 31;
    EXPECT_EQ(0x04034b50u, le32(bytes, local));
    EXPECT_EQ(20, le16(bytes, local + 4));
    // Flags 0x0808 set bit 3, which puts the sizes in a data descriptor after the data, and bit
    // 11, which marks the names as UTF-8.
    EXPECT_EQ(0x0808, le16(bytes, local + 6));
    EXPECT_EQ(name[0] == 'd' ? 8 : 0, le16(bytes, local + 8));
    // Because bit 3 is set, the CRC and both sizes in the local header are zero; the real values
    // appear only in the descriptor.
    EXPECT_EQ(0u, le32(bytes, local + 14));
    EXPECT_EQ(0u, le32(bytes, local + 18));
    EXPECT_EQ(0u, le32(bytes, local + 22));
    // The descriptor follows the packed bytes directly, so it sits at the data start plus getSize,
    // the compressed size. It holds a signature, the CRC, the compressed size and the uncompressed
    // size.
    size_t descriptor = item->getPosition() + item->getSize();
    EXPECT_EQ(0x08074b50u, le32(bytes, descriptor));
    EXPECT_EQ(item->getCRC(), le32(bytes, descriptor + 4));
    EXPECT_EQ(item->getSize(), le32(bytes, descriptor + 8));
    EXPECT_EQ(item->getUncompressedSize(), le32(bytes, descriptor + 12));
  }
  // The CRC-32 of no bytes is zero.
  EXPECT_EQ(0u, static_cast<FXArchiveZipItem*>(archive.find("z"))->getCRC());
  // With no archive comment, the end of central directory record is the last 22 bytes. Its offset
  // 10 holds the entry count, 12 the directory size and 16 the directory start.
  size_t end = bytes.size() - 22;
  EXPECT_EQ(0x06054b50u, le32(bytes, end));
  EXPECT_EQ(3, le16(bytes, end + 10));
  uint32_t start = le32(bytes, end + 16);
  // The central directory ends where the end record begins, so its size is end - start.
  EXPECT_EQ(end - start, le32(bytes, end + 12));
  EXPECT_EQ(0x02014b50u, le32(bytes, start));
  EXPECT_EQ(20, le16(bytes, start + 4));
  EXPECT_EQ(0x0808, le16(bytes, start + 8));
  EXPECT_EQ(0u, le32(bytes, start + 38));  // external attributes
  EXPECT_EQ(0u, le32(bytes, start + 42));  // first local header at 0
}

TEST_F(Zip, IncompressibleEntryFromABufferIsStoredWhole) {
  FXFileStream out;
  out.open(zipfile.c_str(), FXStreamSave);
  {
    FXArchiveZip archive;
    archive.open(&out);
    FXArchiveItem* item = archive.addPath("noise", 0x980);
    std::string noise = makeBytes(70000, 9, true);
    FXArchiveBuffer buffer;
    buffer.append(noise.data(), noise.size());
    // The 70000 noise bytes are expected back whole after the reread below.
    ASSERT_TRUE(item->write(buffer));
    archive.close();
  }
  out.close();
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip reader;
  ASSERT_TRUE(reader.open(&in));
  FXArchiveBuffer buffer;
  // Passing 1 as the second argument gives one extra zero byte after the 70000 bytes of data, as
  // the length of 70001 and the comparison show.
  ASSERT_TRUE(reader.find("noise")->read(buffer, 1));
  ASSERT_EQ(70001, buffer.length());
  EXPECT_EQ(makeBytes(70000, 9, true) + std::string(1, '\0'), std::string(reinterpret_cast<const char*>(buffer.bytes()), 70001));
}

// The format's counts are 16 bits and its sizes and offsets 32 bits, all ones
// meaning "see the ZIP64 records": those are written exactly when a value
// reaches that, and an archive below keeps the classic layout.
TEST_F(Zip, Zip64EndRecordsFrom65535Entries) {
  // 65535 is 0xFFFF, the first count that no longer fits below the all-ones marker, so only the
  // second pass should write ZIP64 records.
  for (FXint count : {65534, 65535}) {
    SCOPED_TRACE(count);
    {
      FXFileStream out;
      ASSERT_TRUE(out.open(zipfile.c_str(), FXStreamSave));
      FXArchiveZip archive;
      archive.open(&out);
      FXArchiveBuffer empty;
      for (FXint i = 0; i < count; ++i) {
        ASSERT_TRUE(archive.addPath(FXStringVal(i), 0x980)->write(empty)) << i;
      }
      archive.close();
    }
    std::string bytes = readFile(zipfile);
    size_t end = bytes.size() - 22;
    ASSERT_EQ(0x06054b50u, le32(bytes, end));
    uint32_t size = le32(bytes, end + 12), start = le32(bytes, end + 16);
    EXPECT_EQ(0x02014b50u, le32(bytes, start));
    if (count < 0xFFFF) {
      EXPECT_EQ(count, le16(bytes, end + 10));
      EXPECT_EQ(end - start, size);
      // Below the threshold, the four bytes 20 before the end record must not be a ZIP64 locator
      // signature.
      EXPECT_NE(0x07064b50u, le32(bytes, end - 20));
    } else {
      EXPECT_EQ(0xFFFF, le16(bytes, end + 8));
      EXPECT_EQ(0xFFFF, le16(bytes, end + 10));
      // The locator is the 20 bytes just before the end record. The ZIP64 end record, 56 bytes
      // with no extensible data, lies just before the locator.
      size_t locator = end - 20, record = locator - 56;
      EXPECT_EQ(0x07064b50u, le32(bytes, locator));
      EXPECT_EQ(record, le64(bytes, locator + 8));
      // Total number of disks: one.
      EXPECT_EQ(1u, le32(bytes, locator + 16));
      EXPECT_EQ(0x06064b50u, le32(bytes, record));
      // The record size counts the bytes after its first 12: 56 - 12 = 44.
      EXPECT_EQ(44u, le64(bytes, record + 4));
      // Version needed 45 is the one that ZIP64 records require.
      EXPECT_EQ(45, le16(bytes, record + 14));
      EXPECT_EQ(uint64_t(count), le64(bytes, record + 24));
      EXPECT_EQ(uint64_t(count), le64(bytes, record + 32));
      // The central directory ends where the ZIP64 end record begins, so its size is record -
      // start.
      EXPECT_EQ(record - start, le64(bytes, record + 40));
      EXPECT_EQ(start, le64(bytes, record + 48));
      EXPECT_EQ(record - start, size);  // the 32-bit fields that fit keep their values
    }
    FXFileStream in;
    in.open(zipfile.c_str(), FXStreamLoad);
    FXArchiveZip reader;
    ASSERT_TRUE(reader.open(&in)) << log.text();
    // The reader finds every entry, whether the count comes from the classic record or from the
    // ZIP64 records.
    EXPECT_EQ(count, reader.getRoot()->countBelow());
  }
}

// Entries whose local headers lie past 4 GiB (the bytes in front are a hole
// of a sparse file): their offsets, and the directory's, take the ZIP64 fields.
TEST_F(Zip, OffsetsPast4GiBTakeTheZip64Fields) {
  // 16 bytes below 4 GiB: the first local header still fits 32 bits, and the second does not.
  const FXlong first = 0xFFFFFFF0LL;
  {
    FXFileStream out;
    ASSERT_TRUE(out.open(zipfile.c_str(), FXStreamSave));
    FXArchiveZip archive;
    archive.open(&out);
    // The stream is moved past its end before any entry, so the first entry starts there and the
    // skipped bytes are never written.
    ASSERT_TRUE(out.position(first));
    FXArchiveBuffer ten;
    ten.append("0123456789", 10);
    ASSERT_TRUE(archive.addPath("fits", 0x980)->write(ten)) << log.text();
    ASSERT_TRUE(archive.addPath("over", 0x980)->write(ten)) << log.text();
    archive.close();
  }
  FXFileStream in;
  ASSERT_TRUE(in.open(zipfile.c_str(), FXStreamLoad));
  // Each entry takes a 30-byte local header, a 4-byte name, 10 stored bytes and a 16-byte
  // descriptor, 60 bytes in all. So second = 0xFFFFFFF0 + 60 = 0x10000002C, past 4 GiB, and the
  // directory starts 60 bytes after that.
  const uint64_t second = first + 30 + 4 + 10 + 16, start = second + 30 + 4 + 10 + 16;
  in.position(start);
  // The directory is two 46-byte headers with 4-byte names, the 12-byte ZIP64 extra of the second
  // header, the 56-byte ZIP64 end record, the 20-byte locator and the 22-byte end record.
  std::string directory(46 + 4 + 46 + 4 + 12 + 56 + 20 + 22, '\0');
  in.load(&directory[0], directory.size());
  ASSERT_EQ(FXStreamOK, in.status());
  // Offset 6 is the version needed: 20 for fits, whose offset field (42) holds the real value and
  // which has no extra field (30).
  EXPECT_EQ(20, le16(directory, 6));
  EXPECT_EQ(first, le32(directory, 42));
  EXPECT_EQ(0, le16(directory, 30));
  size_t over = 46 + 4;
  EXPECT_EQ(45, le16(directory, over + 6));
  EXPECT_EQ(10u, le32(directory, over + 20));  // sizes that fit stay where they are
  EXPECT_EQ(10u, le32(directory, over + 24));
  // The offset field for over is all ones, and its 12-byte extra (a 4-byte field header plus one
  // 8-byte offset) carries the real offset.
  EXPECT_EQ(0xFFFFFFFFu, le32(directory, over + 42));
  EXPECT_EQ(12, le16(directory, over + 30));
  EXPECT_EQ(zip64Field({second}), directory.substr(over + 50, 12));
  // The ZIP64 end record follows the second header's 46 + 4 + 12 bytes, and the classic end record
  // follows the record and the locator.
  size_t record = over + 46 + 4 + 12, end = record + 56 + 20;
  EXPECT_EQ(0x06064b50u, le32(directory, record));
  EXPECT_EQ(start, le64(directory, record + 48));
  // The count of 2 fits 16 bits and is kept, while the directory start no longer fits 32 bits and
  // becomes all ones.
  EXPECT_EQ(2, le16(directory, end + 10));
  EXPECT_EQ(0xFFFFFFFFu, le32(directory, end + 16));
  FXArchiveZip reader;
  ASSERT_TRUE(reader.open(&in)) << log.text();
  EXPECT_EQ(2, reader.getRoot()->countBelow());
  for (const char* name : {"fits", "over"}) {
    FXArchiveBuffer buffer;
    ASSERT_TRUE(reader.find(name)->read(buffer, 0)) << name;
    EXPECT_EQ("0123456789", std::string(reinterpret_cast<const char*>(buffer.bytes()), buffer.length()));
  }
}

// Whether an entry needs 64-bit sizes is decided before its first byte, by
// the size it is announced with; a source that ends early ends the entry,
// which keeps the ZIP64 layout.
TEST_F(Zip, EntryAnnouncedAt4GiBIsWrittenAsZip64) {
  std::string text = makeBytes(5000, 3, false);
  writeFile(dir.file("small"), text);
  {
    FXFileStream out;
    ASSERT_TRUE(out.open(zipfile.c_str(), FXStreamSave));
    FXArchiveZip archive;
    archive.open(&out);
    FXFile file;
    ASSERT_TRUE(file.open(dir.file("small").c_str(), FXIO::Reading));
    std::vector<FXuchar> work(FXArchive::workSize);
    // The announced size is exactly 0x100000000, one past the largest 32-bit value, but the file
    // holds only 5000 bytes.
    ASSERT_TRUE(archive.addPath("big", 0x980)->writeFrom(file, 0x100000000LL, work.data(), FXArchive::workSize));
    archive.close();
  }
  std::string bytes = readFile(zipfile);
  // The local header gives version 45, CRC 0 and both sizes as all ones. Its 20-byte extra holds
  // two 8-byte sizes, left at zero because the descriptor carries the real ones.
  EXPECT_EQ(45, le16(bytes, 4));
  EXPECT_EQ(0u, le32(bytes, 14));
  EXPECT_EQ(0xFFFFFFFFu, le32(bytes, 18));
  EXPECT_EQ(0xFFFFFFFFu, le32(bytes, 22));
  EXPECT_EQ(20, le16(bytes, 28));
  // The local extra starts after the 30 fixed bytes and the 3-byte name big, so at 33.
  EXPECT_EQ(zip64Field({0, 0}), bytes.substr(33, 20));
  // The ZIP64 descriptor is 24 bytes (signature, CRC and two 8-byte sizes) and ends where the
  // central directory starts.
  size_t end = bytes.size() - 22, start = le32(bytes, end + 16), descriptor = start - 24;
  // The data begins at 30 + 3 + 20 = 53, so the packed size is the distance from there to the
  // descriptor.
  uint64_t packed = descriptor - 53;
  EXPECT_EQ(0x08074b50u, le32(bytes, descriptor));
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(text.data()), text.size()), le32(bytes, descriptor + 4));
  EXPECT_EQ(packed, le64(bytes, descriptor + 8));
  EXPECT_EQ(5000u, le64(bytes, descriptor + 16));
  EXPECT_EQ(45, le16(bytes, start + 6));
  EXPECT_EQ(0xFFFFFFFFu, le32(bytes, start + 20));
  EXPECT_EQ(0xFFFFFFFFu, le32(bytes, start + 24));
  EXPECT_EQ(0u, le32(bytes, start + 42));
  // The central extra starts at 46 + 3 = 49. It lists the uncompressed size before the compressed
  // one, and its offset stays in the 32-bit field because it is 0.
  EXPECT_EQ(zip64Field({5000, packed}), bytes.substr(start + 49, 20));
  ASSERT_TRUE(unpack(zipfile)) << log.text();
  EXPECT_EQ(text, readFile(dest + "/big"));
}

TEST_F(Zip, NamesFollowTheUtf8FlagAndTheHost) {
  std::string cp437 = "caf\x82";  // é in code page 437
  std::string utf8 = "caf\xc3\xa9";
  // Fourth value: flag 0x800 marks a UTF-8 name. Fifth value: its high byte names the host, 0x00
  // for MS-DOS and 0x03 for Unix, and the expectations below show that only the MS-DOS name is
  // read as code page 437.
  ZipEntry unicode{"field/" + cp437, "4", 0, 0, 0x0014};
  unicode.extra = unicodePath("field/\xe6\x97\xa5" + utf8, unicode.name);
  ZipEntry stale{"stale/" + cp437, "5", 0, 0, 0x0014};  // the field was written for another name
  // The field was written for stale/cafe, not for this entry's name, so it is ignored and the name
  // decodes from code page 437.
  stale.extra = unicodePath("stale/other", "stale/cafe");
  ZipEntry future{"future/" + cp437, "6", 0, 0, 0x0014};
  // A field of version 2 is not taken either, so the name again comes from code page 437.
  future.extra = unicodePath("future/other", future.name, 2);
  writeFile(zipfile, makeZip({{"dos/" + cp437, "1", 0, 0, 0x0014},
                              {"unix/" + cp437, "2", 0, 0, 0x0314},
                              {"utf8/" + utf8, "3", 0, 0x800, 0x0014},
                              unicode, stale, future}));
  ASSERT_TRUE(unpack(zipfile));
  EXPECT_EQ("1", readFile(dest + "/dos/" + utf8));
#ifndef _WIN32  // Windows names are UTF-16: there are no raw bytes to keep
  EXPECT_EQ("2", readFile(dest + "/unix/" + cp437));  // bytes kept, as unzip and bsdtar do
#endif
  EXPECT_EQ("3", readFile(dest + "/utf8/" + utf8));
  EXPECT_EQ("4", readFile(dest + "/field/\xe6\x97\xa5" + utf8));
  EXPECT_EQ("5", readFile(dest + "/stale/" + utf8));
  EXPECT_EQ("6", readFile(dest + "/future/" + utf8));
}

// Our own headers: ASCII names keep the plain layout, others add the Unicode Path field.
TEST_F(Zip, NonAsciiNamesCarryTheUnicodePathField) {
  std::string name = "\xc3\x89t\xc3\xa9/na\xc3\xafve.txt";
  writeFile(source + "/" + name, makeBytes(100, 1, false));
  writeFile(source + "/plain.txt", makeBytes(100, 2, false));
  pack();
  std::string bytes = readFile(zipfile);
  std::string field = unicodePath(name, name);
  size_t end = bytes.size() - 22;
  size_t central = le32(bytes, end + 16);
  std::map<std::string, std::string> extras;
  // In the central directory, offset 28 is the name length, 30 the extra length, 42 the local
  // header's offset, and the name starts at 46.
  for (int i = 0; i < 2; ++i) {
    uint16_t namelength = le16(bytes, central + 28), extralength = le16(bytes, central + 30);
    std::string stored = bytes.substr(central + 46, namelength);
    EXPECT_EQ(20, le16(bytes, central + 4)) << stored;  // made by MS-DOS, as before
    EXPECT_EQ(0x0808, le16(bytes, central + 8)) << stored;
    extras[stored] = bytes.substr(central + 46 + namelength, extralength);
    size_t local = le32(bytes, central + 42);
    EXPECT_EQ(0x04034b50u, le32(bytes, local));
    // In the local header, the name length is at 26, the extra length at 28, and the name starts
    // at 30. Both the name and the extra must match the central header's.
    EXPECT_EQ(stored, bytes.substr(local + 30, le16(bytes, local + 26)));
    EXPECT_EQ(extras[stored], bytes.substr(local + 30 + namelength, le16(bytes, local + 28)));
    central += 46 + namelength + extralength;
  }
  EXPECT_EQ((std::map<std::string, std::string>{{name, field}, {"plain.txt", ""}}), extras);
  ASSERT_TRUE(unpack(zipfile));
  EXPECT_EQ(listTree(source), listTree(dest));
}

TEST_F(Zip, DirectoryEntriesAddNoItems) {
  // A deflated empty folder entry (two bytes of data, none once inflated) is a folder all the same.
  writeFile(zipfile, makeZip({{"d/", "", 0}, {"e/", "", 8}, {"d/f", "content", 0}}));
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip archive;
  ASSERT_TRUE(archive.open(&in));
  EXPECT_EQ(2, archive.getRoot()->countBelow());  // d and d/f
  FXArchiveBuffer buffer;
  ASSERT_TRUE(archive.find("f")->read(buffer, 0));
  EXPECT_EQ(7, buffer.length());
}

// One damaged archive: name names the test, make builds its bytes, opens is the result open() must
// give, and logText is text the log must contain.
struct HostileZip {
  const char* name;
  std::function<std::string()> make;
  bool opens;
  const char* logText;
};

// Prints only the name, so gtest messages show which case failed.
std::ostream& operator<<(std::ostream& os, const HostileZip& c) { return os << c.name; }

std::string good() { return makeZip({{"first.txt", makeBytes(5000, 1, false)}, {"second.txt", makeBytes(3000, 2, false)}}); }

// The last 1000 bytes of the second entry's data are gone; the directory still declares them.
std::string truncatedData() {
  std::string z = makeZip({{"first.bin", makeBytes(5000, 1, true)}, {"second.bin", makeBytes(5000, 2, true)}});
  // With no comment, the end record's last 6 bytes are the 4-byte directory offset and the 2-byte
  // comment length, so the offset sits at size - 6.
  uint32_t start = le32(z, z.size() - 6);
  z.erase(start - 1000, 1000);
  Bytes patched;
  // The directory moved back by the 1000 bytes removed, so its offset is patched. open() still
  // succeeds, and only reading second.bin runs short.
  patched.u32(start - 1000);
  z.replace(z.size() - 6, 4, patched.str());
  return z;
}

// The end record's 16-bit entry counts (on this disk, in all) set to count.
std::string withCount(std::string z, uint16_t count) {
  Bytes patched;
  patched.u16(count).u16(count);
  z.replace(z.size() - 22 + 8, 4, patched.str());
  return z;
}

// The first central directory header's signature spoiled.
std::string spoiledDirectory() {
  std::string z = good();
  z[le32(z, z.size() - 6)] = 'X';
  return z;
}

// The third argument to makeZip adds the ZIP64 end records, and zip64 on each entry adds its ZIP64
// extra field.
std::string zip64Good() {
  ZipEntry first{"first.txt", makeBytes(5000, 1, false)}, second{"second.txt", makeBytes(3000, 2, false)};
  first.zip64 = second.zip64 = true;
  return makeZip({first, second}, "", true);
}

// The ZIP64 end record of zip64Good() changed by patch.
std::string zip64EndPatched(const std::function<void(std::string&, size_t)>& patch) {
  std::string z = zip64Good();
  // The ZIP64 end record sits before the 20-byte locator and the 22-byte end record: size - 22 -
  // 20 - 56.
  patch(z, z.size() - 22 - 20 - 56);
  return z;
}

// An entry whose uncompressed size is all ones, which sends the reader to a ZIP64 extra field. The
// extra argument supplies that field: empty, with no value, or with a size no file could hold.
ZipEntry sizeLie(std::string extra) {
  ZipEntry e{"s.txt", "stored", 0};
  e.uncompressed = 0xFFFFFFFFu;
  e.extra = std::move(extra);
  return e;
}

class ZipHostile : public Zip, public ::testing::WithParamInterface<HostileZip> {};

TEST_P(ZipHostile, FailsClearlyAndWritesNothingOutside) {
  const HostileZip& c = GetParam();
  writeFile(zipfile, c.make());
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip archive;
  EXPECT_EQ(c.opens, archive.open(&in));
  // toDir runs even when open() failed. Only for archives that open must extraction also fail.
  bool extracted = archive.toDir(dest.c_str());
  EXPECT_FALSE(c.opens && extracted) << "hostile archive extracted as a success";
  EXPECT_TRUE(log.contains(c.logText)) << log.text();
  // Apart from out/, only the archive and test.log may exist in the temporary folder.
  for (auto& [path, bytes] : listTree(dir.path())) {
    EXPECT_TRUE(path.rfind("out/", 0) == 0 || path == "out/" || path == "pack.zip" || path == "test.log") << path;
  }
}

// The last argument names each instantiated test after its case, as in
// ZipHostile.FailsClearlyAndWritesNothingOutside/Cases.encrypted.
INSTANTIATE_TEST_SUITE_P(Cases, ZipHostile, ::testing::Values(
    HostileZip{"path_traversal", [] { return makeZip({{"ok.txt", "fine"}, {"../../evil.txt", "evil"}}); }, true,
               "FXArchive::toDir : unsafe path '../'"},
    HostileZip{"backslash_traversal", [] { return makeZip({{"..\\evil.txt", "evil"}}); }, true,
               "FXArchive::toDir : unsafe path"},
    HostileZip{"wrong_crc", [] { ZipEntry e{"c.txt", makeBytes(4000, 1, false)}; e.crc = 1234; return makeZip({e}); },
               true, "FXArchiveZIPItem : CRC error 'c.txt'"},
    HostileZip{"stored_wrong_crc", [] { ZipEntry e{"c.txt", "stored data", 0}; e.crc = 99; return makeZip({e}); },
               true, "FXArchiveZIPItem : CRC error 'c.txt'"},
    HostileZip{"declared_size_too_small", [] { ZipEntry e{"s.txt", makeBytes(9000, 1, false)}; e.uncompressed = 100; return makeZip({e}); },
               true, "FXArchiveZIPItem : size error 's.txt'"},
    HostileZip{"declared_size_too_large", [] { ZipEntry e{"s.txt", makeBytes(9000, 1, false)}; e.uncompressed = 0xB0000000u; return makeZip({e}); },
               true, "FXArchiveZIPItem : size error 's.txt'"},
    HostileZip{"truncated_directory", [] { std::string z = good(); return z.substr(0, z.size() - 22 - 40) + z.substr(z.size() - 22); },
               false, "FXArchiveZIP::open : open failed"},
    HostileZip{"truncated_data", [] { return truncatedData(); }, true, "FXArchiveZIPItem::read : stream error 1"},
    HostileZip{"folder_entry_with_data", [] { return makeZip({{"a.txt", "first", 0}, {"d/", "payload", 0}}); },
               false, "FXArchiveZIP::open : folder entry with data 'd/'\n"},
    HostileZip{"deflated_folder_entry_with_data", [] { return makeZip({{"d/", makeBytes(500, 1, false)}}); },
               false, "FXArchiveZIP::open : folder entry with data 'd/'\n"},
    HostileZip{"count_above_records", [] { return withCount(good(), 3); }, false,
               "FXArchiveZIP::open : format incorrect"},
    HostileZip{"count_below_records", [] { return withCount(good(), 1); }, false,
               "FXArchiveZIP::open : format incorrect"},
    HostileZip{"count_wrapped", [] { return withCount(good(), 0); }, false, "FXArchiveZIP::open : format incorrect"},
    HostileZip{"first_record_not_central", [] { return spoiledDirectory(); }, false,
               "FXArchiveZIP::open : format incorrect"},
    HostileZip{"bytes_cut_from_the_front", [] { return good().substr(10); }, false,
               "FXArchiveZIP : local header not found"},
    HostileZip{"encrypted", [] { return makeZip({{"e.txt", "secret", 0, 1}}); }, false,
               "FXArchiveZIP : encrypted file not supported"},
    HostileZip{"unsupported_method", [] { return makeZip({{"m.txt", "bzip", 12}}); }, false,
               "FXArchiveZIP : compress method not supported"},
    HostileZip{"comment_280", [] { return makeZip({{"a", "b", 0}}, std::string(280, 'c')); }, false,
               "FXArchiveZIP::open : format incorrect"},
    HostileZip{"not_a_zip", [] { return std::string(1000, 'x'); }, false, "FXArchiveZIP::open : format incorrect"},
    HostileZip{"tiny_file", [] { return std::string("PK"); }, false, "FXArchiveZIP::open : format incorrect"},
    HostileZip{"zip64_field_missing", [] { return makeZip({sizeLie("")}); }, false,
               "FXArchiveZIP::open : bad ZIP64 field 's.txt'"},
    HostileZip{"zip64_field_too_short", [] { return makeZip({sizeLie(zip64Field({}))}); }, false,
               "FXArchiveZIP::open : bad ZIP64 field 's.txt'"},
    HostileZip{"zip64_size_beyond_any_file", [] { return makeZip({sizeLie(zip64Field({1ull << 63}))}); }, false,
               "FXArchiveZIP::open : bad ZIP64 field 's.txt'"},
    HostileZip{"zip64_end_record_lost",
               [] { return zip64EndPatched([](std::string& z, size_t record) { z[record] = 'X'; }); }, false,
               "FXArchiveZIP::open : format incorrect"},
    HostileZip{"zip64_count_above_records", [] {
                 // Offset 32 of the ZIP64 end record is the total entry count, raised to 3 while
                 // only two headers exist.
                 return zip64EndPatched([](std::string& z, size_t record) { z.replace(record + 32, 8, Bytes().u64(3).str()); });
               }, false, "FXArchiveZIP::open : format incorrect"},
    HostileZip{"zip64_directory_larger_than_file", [] {
                 // Offset 40 is the directory size, set to 2^40 bytes, far beyond the file.
                 return zip64EndPatched([](std::string& z, size_t record) { z.replace(record + 40, 8, Bytes().u64(1ull << 40).str()); });
               }, false, "FXArchiveZIP::open : format incorrect"}),
    [](const auto& info) { return std::string(info.param.name); });

// One stub case: comment is the archive comment, used only for the archives built by hand.
struct Prefixed {
  const char* name;
  size_t stub;           // bytes put in front, offsets left as they were
  bool ours;             // written by FXArchiveZip (data descriptors) or by hand (sizes in the local headers)
  std::string comment;
};

std::ostream& operator<<(std::ostream& os, const Prefixed& c) { return os << c.name; }

class ZipPrefixed : public Zip, public ::testing::WithParamInterface<Prefixed> {};

// A self-extracting stub in front: every stored offset is short by the stub's size.
TEST_P(ZipPrefixed, ExtractsEveryEntry) {
  const Prefixed& c = GetParam();
  std::string archive;
  // Ours packs the whole sample tree. The hand-made archive mirrors two files, one deflated and
  // one stored, so the output can be compared with source.
  if (c.ours) {
    makeSample(source);
    pack();
    archive = readFile(zipfile);
  } else {
    writeFile(source + "/first.txt", makeBytes(5000, 1, false));
    writeFile(source + "/sub/second.bin", makeBytes(3000, 2, true));
    archive = makeZip({{"first.txt", makeBytes(5000, 1, false)}, {"sub/second.bin", makeBytes(3000, 2, true), 0}},
                      c.comment);
  }
  writeFile(zipfile, makeBytes(c.stub, 7, true) + archive);
  ASSERT_TRUE(unpack(zipfile)) << log.text();
  EXPECT_EQ(listTree(source), listTree(dest));
}

INSTANTIATE_TEST_SUITE_P(Stubs, ZipPrefixed, ::testing::Values(
    Prefixed{"ours_1_byte", 1, true, ""},
    Prefixed{"ours_stub", 40000, true, ""},
    Prefixed{"by_hand_stub", 4096, false, ""},
    Prefixed{"by_hand_stub_and_comment", 777, false, "self-extracting"}),
    [](const auto& info) { return std::string(info.param.name); });

// The ZIP64 records as other tools write them, also with a stub in front.
TEST_F(Zip, Zip64RecordsAreRead) {
  writeFile(source + "/first.txt", makeBytes(5000, 1, false));
  writeFile(source + "/second.txt", makeBytes(3000, 2, false));
  ZipEntry first{"first.txt", makeBytes(5000, 1, false)}, second{"second.txt", makeBytes(3000, 2, false)};
  ZipEntry wideFirst = first, wideSecond = second;
  wideFirst.zip64 = wideSecond.zip64 = true;
  // The cases are ZIP64 extra fields only, ZIP64 end records only, a mix per entry, and both
  // together behind a 3000-byte stub with a comment.
  struct { const char* name; std::string archive; } cases[] = {
      {"fields", makeZip({wideFirst, wideSecond})},
      {"end_records", makeZip({first, second}, "", true)},
      {"both", makeZip({wideFirst, second}, "", true)},
      {"both_with_stub", makeBytes(3000, 4, true) + makeZip({wideFirst, wideSecond}, "comment", true)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // dest is emptied for each case, so files left by one case cannot satisfy the next case's
    // comparison.
    std::filesystem::remove_all(dest);
    std::filesystem::create_directory(dest);
    writeFile(zipfile, c.archive);
    ASSERT_TRUE(unpack(zipfile)) << log.text();
    EXPECT_EQ(listTree(source), listTree(dest));
  }
}

// The comment_280 case in ZipHostile is refused as format incorrect, so 279 bytes is the longest
// comment these tests accept.
TEST_F(Zip, CommentOf279BytesIsAccepted) {
  writeFile(zipfile, makeZip({{"a.txt", "b", 0}}, std::string(279, 'c')));
  EXPECT_TRUE(unpack(zipfile));
  EXPECT_EQ("b", readFile(dest + "/a.txt"));
}

// ---- extraction on several threads ----

std::string numbered(int i) {
  // For i below 100 this gives three characters, such as f07 for 7.
  char name[16];
  snprintf(name, sizeof name, "f%02d", i);
  return name;
}

// count entries f00, f01, ... of assorted sizes, stored and deflated, some noise.
std::vector<ZipEntry> files(int count) {
  std::vector<ZipEntry> entries;
  for (int i = 0; i < count; ++i) {
    // For i = 3, the size is 3 * 997 % 20000 = 2991, the bytes are noise because 3 % 3 == 0, and
    // the method is 8 because 3 % 4 != 0. For i = 0, the entry is empty and stored.
    entries.emplace_back(numbered(i), makeBytes(i * 997 % 20000, i, i % 3 == 0), i % 4 == 0 ? 0 : 8);
  }
  return entries;
}

// Five small entries with a damaged one of 1 MiB, above the work area, in the middle.
std::vector<ZipEntry> withLarge(const std::function<void(ZipEntry&)>& damage) {
  auto e = files(5);
  // Inserted at index 2, so damage(e[2]) hits large, and the order is f00, f01, large, f02, f03,
  // f04.
  e.emplace(e.begin() + 2, "large", makeBytes(1 << 20, 3, false));
  damage(e[2]);
  return e;
}

// One extraction case, run with each worker count.
struct ParallelCase {
  const char* name;
  std::function<std::vector<ZipEntry>()> entries;
  const char* logText;                      // null when the extraction succeeds
  std::map<std::string, std::string> wins;  // files whose bytes are not their entry's own
  bool nothingWritten;                      // a refusal found before any file is written
};

std::ostream& operator<<(std::ostream& os, const ParallelCase& c) { return os << c.name; }

#ifdef _WIN32
// Windows names ignore case, so F03 replaces f03's file with "upper case". Elsewhere both files
// keep their own bytes.
const std::map<std::string, std::string> caseTwins{{"f03", "upper case"}};
#else
const std::map<std::string, std::string> caseTwins;
#endif

class ZipParallel : public Zip, public ::testing::WithParamInterface<std::tuple<ParallelCase, int>> {};

// The same outcome, files, messages and progress order with 1, 2 or 4 threads.
TEST_P(ZipParallel, SameOutcomeWhateverTheThreads) {
  const ParallelCase& c = std::get<0>(GetParam());
  const int workers = std::get<1>(GetParam());
  std::vector<ZipEntry> entries = c.entries();
  FXArchiveStream in;
  FXArchiveZip archive;
  // openMade uses ASSERT, which returns only from the helper; ASSERT_NO_FATAL_FAILURE stops this
  // test as well if opening failed.
  ASSERT_NO_FATAL_FAILURE(openMade(entries, in, archive, workers));
  std::vector<FXlong> progress;
  // Records each size reported by toDir, so the order and count can be compared with the archive's
  // entries.
  archive.setWritten([&](FXlong size) { progress.push_back(size); });
  EXPECT_EQ(c.logText == nullptr, archive.toDir(dest.c_str()));
  if (c.logText) {
    EXPECT_TRUE(log.contains(c.logText)) << log.text();
  }
  for (auto& [path, bytes] : listTree(dir.path())) {
    EXPECT_TRUE(path.rfind("out/", 0) == 0 || path == "pack.zip" || path == "test.log") << path;
  }
  // The unsafe path is the last entry, yet no file may be written, so the refusal must come before
  // extraction starts.
  if (c.nothingWritten) {
    EXPECT_TRUE(listTree(dest).empty());
  }
  // Each file reported once it is whole, in the archive's order, up to a failure.
  std::vector<FXlong> sizes;
  for (const ZipEntry& e : entries) {
    // Folder entries end in '/', carry no file and report no size.
    if (e.name.back() != '/') sizes.push_back(static_cast<FXlong>(e.data.size()));
  }
  ASSERT_LE(progress.size(), sizes.size());
  // Whatever the thread count, the reports must be a prefix of the entries' sizes in archive
  // order, cut off at a failure.
  EXPECT_EQ(std::vector<FXlong>(sizes.begin(), sizes.begin() + progress.size()), progress);
  if (c.logText) return;
  EXPECT_EQ(sizes.size(), progress.size());
  for (const ZipEntry& e : entries) {
    if (e.name.back() == '/') continue;
    auto win = c.wins.find(e.name);
    // A case's wins give the bytes expected in place of the entry's own when a later entry wrote
    // the same file.
    EXPECT_EQ(win == c.wins.end() ? e.data : win->second, readFile(dest + "/" + e.name)) << e.name;
  }
}

// Each case runs with 1, 2 and 4 workers, and the test is named after both, as in many_files_4.
INSTANTIATE_TEST_SUITE_P(Cases, ZipParallel, ::testing::Combine(::testing::Values(
    ParallelCase{"many_files", [] { return files(60); }, nullptr, {}, false},
    ParallelCase{"crc_in_the_middle", [] {
                   auto e = files(41);
                   // f20 is the middle entry of 41, so earlier entries may already be written when
                   // the CRC error appears.
                   e[20].crc = 1234;
                   return e;
                 }, "FXArchiveZIPItem : CRC error 'f20'", {}, false},
    ParallelCase{"path_refused_last", [] {
                   auto e = files(30);
                   e.emplace_back("../evil.txt", "evil");
                   return e;
                 }, "FXArchive::toDir : unsafe path '../'", {}, true},
    ParallelCase{"same_path_twice", [] {
                   auto e = files(10);
                   // f03 appears twice, and the second entry's bytes must end up in the file, as
                   // on one thread.
                   e.emplace_back("f03", "the last one wins");
                   return e;
                 }, nullptr, {{"f03", "the last one wins"}}, false},
    // Windows names ignore case: there the later entry replaces the file, as on one thread.
    ParallelCase{"names_differing_in_case", [] {
                   auto e = files(10);
                   e.emplace_back("F03", "upper case");
                   return e;
                 }, nullptr, caseTwins, false},
    ParallelCase{"folder_entry_then_file", [] {
                   auto e = files(10);
                   e.emplace_back("d/", "", 0);
                   e.emplace_back("d/f", "inside");
                   return e;
                 }, nullptr, {}, false},
    // Around the work area (256 KiB) and the 4 MiB inflated in one piece.
    ParallelCase{"entries_around_the_limits", [] {
                   std::vector<ZipEntry> e;
                   // 262144 bytes (256 KiB) fall between 200000 and 300000. 4 << 20 is 4194304, so
                   // the second entry is one byte over it, and 9 << 20 spans more than two such
                   // pieces.
                   for (size_t n : {100000, 200000, 300000, 4 << 20, (4 << 20) + 1, 9 << 20}) {
                     e.emplace_back("n" + std::to_string(n), makeBytes(n, static_cast<unsigned>(n % 251), false));
                   }
                   e.emplace_back("noise", makeBytes(3 << 20, 8, true));
                   return e;
                 }, nullptr, {}, false},
    ParallelCase{"crc_in_a_large_entry", [] { return withLarge([](ZipEntry& e) { e.crc = 77; }); },
                 "FXArchiveZIPItem : CRC error 'large'", {}, false},
    ParallelCase{"size_below_the_data_in_a_large_entry",
                 [] { return withLarge([](ZipEntry& e) { e.uncompressed = 300000; }); },
                 "FXArchiveZIPItem : size error 'large'", {}, false},
    ParallelCase{"file_then_folder_entry", [] {
                   auto e = files(10);
                   e.emplace_back("d/f", "inside");
                   // The folder entry comes after a file already written inside it, and d/f must
                   // survive it.
                   e.emplace_back("d/", "", 0);
                   return e;
                 }, nullptr, {}, false}),
    ::testing::Values(1, 2, 4)),
    [](const auto& info) { return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)); });

class ZipStopped : public Zip, public ::testing::WithParamInterface<int> {};

// A stop asked once the fourth file is written: no file is reported after
// it, and each large entry that follows is either never started or cut at
// its next piece, however many threads had taken one.
TEST_P(ZipStopped, EndsAtTheNextPiece) {
  const int workers = GetParam();
  std::vector<ZipEntry> entries = files(4);
  // Three entries of 24 MiB follow the four small ones, so the stop lands while large data is
  // still being extracted.
  for (unsigned i = 0; i < 3; ++i) entries.emplace_back("large" + std::to_string(i), makeBytes(24 << 20, i, false));
  FXArchiveStream in;
  FXArchiveZip archive;
  ASSERT_NO_FATAL_FAILURE(openMade(entries, in, archive, workers));
  std::atomic<bool> stop{false};
  // The archive reads this flag; it is set from the progress callback as the fourth file is
  // reported.
  archive.setStop(&stop);
  size_t reported = 0;
  archive.setWritten([&](FXlong) {
    if (++reported == 4) stop = true;
  });
  EXPECT_FALSE(archive.toDir(dest.c_str()));
  // Exactly four reports: no file is reported after the stop.
  EXPECT_EQ(4u, reported);
  EXPECT_TRUE(log.contains("FXArchive::toDir : stopped at '")) << log.text();
  for (auto& [path, bytes] : listTree(dest)) {
    if (path.rfind("large", 0) == 0) {
      // A large file present in the output must be shorter than its 24 MiB, since it was cut at
      // the stop.
      EXPECT_LT(bytes.size(), size_t(24 << 20)) << path;
    }
  }
  for (auto& [path, bytes] : listTree(dir.path())) {
    EXPECT_TRUE(path.rfind("out/", 0) == 0 || path == "pack.zip" || path == "test.log") << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Workers, ZipStopped, ::testing::Values(1, 2, 4));

namespace {

// The archive's bytes with every DOS date and time set to zero, since the
// clock may tick between two runs.
std::string withoutTimes(std::string zip) {
  // rfind takes the last end record signature in the bytes, so a match inside earlier data is
  // skipped.
  size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos) return zip;
  size_t at = le32(zip, end + 16);
  // Stops at the recorded count, or earlier if a header would run past the bytes.
  for (uint16_t i = 0, n = le16(zip, end + 10); i < n && at + 46 <= zip.size(); ++i) {
    // Central header offset 12 holds the modification time then the date, two bytes each. The
    // local header keeps the same pair at offset 10.
    zip.replace(at + 12, 4, 4, '\0');
    size_t local = le32(zip, at + 42);
    if (local + 14 <= zip.size()) zip.replace(local + 10, 4, 4, '\0');
    // The next central header follows the 46 fixed bytes and the name, extra and comment lengths
    // found at 28, 30 and 32.
    at += 46 + le16(zip, at + 28) + le16(zip, at + 30) + le16(zip, at + 32);
  }
  return zip;
}

}  // namespace

// Packing on threads writes the bytes of packing on one: entries in listing
// order, a file above the in-memory limit streamed in its place.
TEST_F(Zip, PackingGivesTheSameBytesWhateverTheThreads) {
  makeSample(source);
  for (int i = 0; i < 24; ++i) {
    // Sizes spread below 70000: for i = 10, 79190 % 70000 = 9190.
    size_t n = static_cast<size_t>(i) * 7919 % 70000;
    writeFile(source + "/many/f" + std::to_string(i), makeBytes(n, static_cast<unsigned>(i), i % 3 == 0));
  }
  // Above the limit, deflated in pieces of 1 MiB: text, and noise that stays stored in its blocks.
  writeFile(source + "/many/large", makeBytes(static_cast<size_t>(FXArchive::packLimit) + 1, 9, false));
  writeFile(source + "/many/noise", makeBytes(static_cast<size_t>(FXArchive::packLimit) + 300000, 10, true));
  std::map<int, std::string> packed;
  for (int workers : {1, 2, 4}) {
    std::string path = dir.file("pack" + std::to_string(workers) + ".zip");
    {
      FXFileStream out;
      ASSERT_TRUE(out.open(path.c_str(), FXStreamSave));
      FXArchiveZip archive;
      ASSERT_TRUE(archive.open(&out));
      archive.setWorkers(workers);
      ASSERT_TRUE(archive.fromDir(source.c_str(), "*")) << log.text();
      EXPECT_NE(nullptr, archive.find("large"));
      archive.close();
    }
    // Times are cleared before comparing, since archives packed at different moments may differ
    // only there.
    packed[workers] = withoutTimes(readFile(path));
    // Another inflater than ours, where there is one.
    if (haveTool("unzip")) {
      // unzip -tq tests every entry quietly, and exit status 0 means all of them passed.
      EXPECT_EQ(0, run("unzip -tq " + quote(path) + " >/dev/null")) << workers << " threads";
    }
    std::string out = dir.file("out" + std::to_string(workers));
    std::filesystem::create_directory(out);
    EXPECT_TRUE(unpackInto<FXArchiveZip>(path, out)) << log.text();
    EXPECT_EQ(listTree(source), listTree(out)) << workers << " threads";
  }
  // Comparing sizes first shows a length difference on its own line before the full byte
  // comparison.
  EXPECT_EQ(packed[1].size(), packed[2].size());
  EXPECT_TRUE(packed[1] == packed[2]);
  EXPECT_TRUE(packed[1] == packed[4]);
}

// A system that lets no thread start: packing and extraction asked for four
// workers still give the bytes and files of one, done on the calling thread.
TEST_F(Zip, NoThreadStartingStillPacksAndUnpacksEverything) {
  makeSample(source);
  for (int i = 0; i < 6; ++i) {
    writeFile(source + "/many/f" + std::to_string(i), makeBytes(static_cast<size_t>(i) * 5000 + 1, 3, i % 2 == 0));
  }
  writeFile(source + "/many/large", makeBytes(static_cast<size_t>(FXArchive::packLimit) + 1, 9, false));
  // While a Refused object lives, limitStarts(0) lets no worker thread start. Its destructor calls
  // limitStarts(-1) at the end of each pass.
  struct Refused {
    Refused() { WorkerPool::limitStarts(0); }
    ~Refused() { WorkerPool::limitStarts(-1); }
  };
  std::map<int, std::string> packed;
  for (int workers : {1, 4}) {
    // Only the four-worker pass is refused. The one-worker pass gives the bytes it must match.
    std::unique_ptr<Refused> refused(workers > 1 ? new Refused : nullptr);
    std::string path = dir.file("pack" + std::to_string(workers) + ".zip");
    {
      FXFileStream out;
      ASSERT_TRUE(out.open(path.c_str(), FXStreamSave));
      FXArchiveZip archive;
      ASSERT_TRUE(archive.open(&out));
      archive.setWorkers(workers);
      ASSERT_TRUE(archive.fromDir(source.c_str(), "*")) << log.text();
      archive.close();
    }
    packed[workers] = withoutTimes(readFile(path));
    std::string out = dir.file("out" + std::to_string(workers));
    std::filesystem::create_directory(out);
    FXArchiveStream in;
    ASSERT_TRUE(in.open(path.c_str(), FXStreamLoad));
    FXArchiveZip archive;
    ASSERT_TRUE(archive.open(&in)) << log.text();
    archive.setWorkers(workers);
    EXPECT_TRUE(archive.toDir(out.c_str())) << log.text();
    EXPECT_EQ(listTree(source), listTree(out)) << workers << " workers";
  }
  EXPECT_TRUE(packed[1] == packed[4]);
}

TEST(DosTime, FieldsOfDateAndTime) {
  // The year less 1980 fills bits 9 to 15, the month bits 5 to 8 and the day bits 0 to 4: 43 * 512
  // + 384 + 31 = 22431.
  EXPECT_EQ((2023 - 1980) * 512 + 12 * 32 + 31, dosDate(2023, 12, 31));
  EXPECT_EQ(12, (dosDate(2023, 12, 31) >> 5) & 15);
  // Seconds are stored in two-second units, so 59 becomes 29, below hours shifted by 11 and
  // minutes by 5.
  EXPECT_EQ(23 * 2048 + 59 * 32 + 29, dosTime(23, 59, 59));
}

// ---- the extraction thread ----

bool ends(FXUncompress& worker) {
  // True once the worker's thread has stopped running; false if waitUntil gives up after 60000
  // while it still runs.
  return waitUntil([&] { return !worker.running(); }, 60000);
}

TEST_F(Zip, ExtractionThreadUnpacksAnIntactPackage) {
  makeSample(source);
  pack();
  FXUncompress worker(zipfile.c_str(), dest.c_str());
  ASSERT_TRUE(ends(worker));
  // An empty error text means the extraction succeeded.
  EXPECT_EQ("", std::string(worker.getError().text()));
  EXPECT_FALSE(worker.isAlive());
  EXPECT_EQ(listTree(source), listTree(dest));
}

// The format is the one the file's first bytes show, whatever its name says;
// bytes of neither format are refused, and the log says so.
TEST_F(Zip, ExtractionThreadTellsTheFormatByTheFirstBytes) {
  makeSample(source);
  pack();
  const std::map<std::string, std::string> sample = listTree(source);
  // The installer's own format, built with the CustomWriter helpers. The maison.zip case gives it
  // a .zip name to show that the name is not what decides the format.
  const std::string custom = header() + record("a.txt", "du format maison") + endMarker();
  // Each case has a file name, its bytes, the expected error text (empty on success) and the files
  // the folder must hold afterwards.
  struct {
    const char* name;
    std::string bytes;
    const char* error;
    std::map<std::string, std::string> files;
  } cases[] = {
      {"upper.ZIP", readFile(zipfile), "", sample},
      {"maison.zip", custom, "", {{"a.txt", "du format maison"}}},
      {"sans-entree.sva", makeZip({}), "", {}},
      {"apres-lanceur.sva", std::string(5000, '\x90') + readFile(zipfile), "", sample},  // as a self-extractor
      {"fin-zip.sva", "MZ" + makeZip({}).substr(0, 20) + "\x05", "FXUncompress : format incorrect", {}},
      {"texte.zip", "PK, mais du texte", "FXUncompress : format incorrect", {}},
      {"trois.zip", "PK\3", "FXUncompress : format incorrect", {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case extracts into its own folder, so the cases' files are compared separately.
    const std::string package = dir.file(c.name), folder = dir.file(std::string(c.name) + ".out");
    writeFile(package, c.bytes);
    std::filesystem::create_directory(folder);
    FXUncompress worker(package.c_str(), folder.c_str());
    ASSERT_TRUE(ends(worker));
    EXPECT_EQ(c.error, std::string(worker.getError().text()));
    EXPECT_EQ(c.files, listTree(folder));
  }
  // The file of text after PK is named in the log as being of neither format.
  EXPECT_TRUE(log.contains("'" + dir.file("texte.zip") + "' is neither a ZIP archive nor one of the installer's own format"))
      << log.text();
}

TEST_F(Zip, ExtractionThreadReportsItsFailures) {
  makeSample(source);
  pack();
  std::string broken = dir.file("broken.zip");
  std::string z = makeZip({{"a.txt", "first"}, {"b.txt", "second"}});
  // The last central header signature is the second entry's header.
  size_t second = z.rfind("PK\x01\x02");
  // The end record is kept unchanged, so it points to a directory that stops 10 bytes into b.txt's
  // header.
  writeFile(broken, z.substr(0, second + 10) + z.substr(z.size() - 22));  // directory stops inside b.txt
  struct { std::string package, folder, error; } cases[] = {
      {broken, dest, "FXUncompress : format incorrect"},
      {zipfile, dir.file("missing"), "FXUncompress : échec d'extraction"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.package + " -> " + c.folder);
    FXUncompress worker(c.package.c_str(), c.folder.c_str());
    ASSERT_TRUE(ends(worker));
    EXPECT_EQ(c.error, std::string(worker.getError().text()));
  }
  // All or nothing: not even the entry read before the break is installed.
  EXPECT_FALSE(std::filesystem::exists(dest + "/a.txt"));
  // The output folder named missing is never created, even though extraction into it was
  // attempted.
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  EXPECT_TRUE(log.contains("FXUncompress : échec d'extraction"));
}

}  // namespace
