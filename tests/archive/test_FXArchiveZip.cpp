#include "archive/DosTime.h"
#include "archive/FXArchiveZip.h"
#include "archive/FXUncompress.h"
#include "ZipWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace FX;
using namespace archivetest;

namespace {

uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8;
}

// A package tree with the sizes that matter: empty, 39 and 40 bytes, noise, nested and accented names.
void makeSample(const std::string& root) {
  writeFile(root + "/empty", "");
  writeFile(root + "/b39", makeBytes(39, 1, false));
  writeFile(root + "/b40", makeBytes(40, 2, false));
  writeFile(root + "/noise.bin", makeBytes(300000, 3, true));
  writeFile(root + "/docs/guide.txt", makeBytes(200000, 4, false));
  writeFile(root + "/docs/deep/caf\xc3\xa9.txt", "accent");
  writeFile(root + "/.hidden", "h");
}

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
    size_t local = item->getPosition() - 31;
    EXPECT_EQ(0x04034b50u, le32(bytes, local));
    EXPECT_EQ(20, le16(bytes, local + 4));
    EXPECT_EQ(0x0808, le16(bytes, local + 6));
    EXPECT_EQ(name[0] == 'd' ? 8 : 0, le16(bytes, local + 8));
    EXPECT_EQ(0u, le32(bytes, local + 14));
    EXPECT_EQ(0u, le32(bytes, local + 18));
    EXPECT_EQ(0u, le32(bytes, local + 22));
    size_t descriptor = item->getPosition() + item->getSize();
    EXPECT_EQ(0x08074b50u, le32(bytes, descriptor));
    EXPECT_EQ(item->getCRC(), le32(bytes, descriptor + 4));
    EXPECT_EQ(item->getSize(), le32(bytes, descriptor + 8));
    EXPECT_EQ(item->getUncompressedSize(), le32(bytes, descriptor + 12));
  }
  EXPECT_EQ(0u, static_cast<FXArchiveZipItem*>(archive.find("z"))->getCRC());
  size_t end = bytes.size() - 22;
  EXPECT_EQ(0x06054b50u, le32(bytes, end));
  EXPECT_EQ(3, le16(bytes, end + 10));
  uint32_t start = le32(bytes, end + 16);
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
    ASSERT_TRUE(item->write(buffer));
    archive.close();
  }
  out.close();
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip reader;
  ASSERT_TRUE(reader.open(&in));
  FXArchiveBuffer buffer;
  ASSERT_TRUE(reader.find("noise")->read(buffer, 1));
  ASSERT_EQ(70001, buffer.length());
  EXPECT_EQ(makeBytes(70000, 9, true) + std::string(1, '\0'), std::string(reinterpret_cast<const char*>(buffer.bytes()), 70001));
}

TEST_F(Zip, NamesFollowTheUtf8FlagAndTheHost) {
  std::string cp437 = "caf\x82";  // é in code page 437
  writeFile(zipfile, makeZip({{"dos/" + cp437, "1", 0, 0, 0x0014},
                              {"unix/" + cp437, "2", 0, 0, 0x0314},
                              {"utf8/caf\xc3\xa9", "3", 0, 0x800, 0x0014}}));
  ASSERT_TRUE(unpack(zipfile));
  EXPECT_EQ("1", readFile(dest + "/dos/caf\xc3\xa9"));
#ifndef _WIN32  // Windows names are UTF-16: there are no raw bytes to keep
  EXPECT_EQ("2", readFile(dest + "/unix/" + cp437));  // bytes kept, as unzip and bsdtar do
#endif
  EXPECT_EQ("3", readFile(dest + "/utf8/caf\xc3\xa9"));
}

TEST_F(Zip, DirectoryEntriesAddNoItems) {
  writeFile(zipfile, makeZip({{"d/", "", 0}, {"d/f", "content", 0}}));
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip archive;
  ASSERT_TRUE(archive.open(&in));
  EXPECT_EQ(2, archive.getRoot()->countBelow());  // d and d/f
  FXArchiveBuffer buffer;
  ASSERT_TRUE(archive.find("f")->read(buffer, 0));
  EXPECT_EQ(7, buffer.length());
}

struct HostileZip {
  const char* name;
  std::function<std::string()> make;
  bool opens;
  const char* logText;
};

std::ostream& operator<<(std::ostream& os, const HostileZip& c) { return os << c.name; }

std::string good() { return makeZip({{"first.txt", makeBytes(5000, 1, false)}, {"second.txt", makeBytes(3000, 2, false)}}); }

// The last 1000 bytes of the second entry's data are gone; the directory still declares them.
std::string truncatedData() {
  std::string z = makeZip({{"first.bin", makeBytes(5000, 1, true)}, {"second.bin", makeBytes(5000, 2, true)}});
  uint32_t start = le32(z, z.size() - 6);
  z.erase(start - 1000, 1000);
  Bytes patched;
  patched.u32(start - 1000);
  z.replace(z.size() - 6, 4, patched.str());
  return z;
}

class ZipHostile : public Zip, public ::testing::WithParamInterface<HostileZip> {};

TEST_P(ZipHostile, FailsClearlyAndWritesNothingOutside) {
  const HostileZip& c = GetParam();
  writeFile(zipfile, c.make());
  FXFileStream in;
  in.open(zipfile.c_str(), FXStreamLoad);
  FXArchiveZip archive;
  EXPECT_EQ(c.opens, archive.open(&in));
  bool extracted = archive.toDir(dest.c_str());
  EXPECT_FALSE(c.opens && extracted) << "hostile archive extracted as a success";
  EXPECT_TRUE(log.contains(c.logText)) << log.text();
  for (auto& [path, bytes] : listTree(dir.path())) {
    EXPECT_TRUE(path.rfind("out/", 0) == 0 || path == "out/" || path == "pack.zip" || path == "test.log") << path;
  }
}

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
    HostileZip{"truncated_data", [] { return truncatedData(); }, true, "FXArchiveCustomItem::read : stream error 1"},
    HostileZip{"encrypted", [] { return makeZip({{"e.txt", "secret", 0, 1}}); }, false,
               "FXArchiveZIP : encrypted file not supported"},
    HostileZip{"unsupported_method", [] { return makeZip({{"m.txt", "bzip", 12}}); }, false,
               "FXArchiveZIP : compress method not supported"},
    HostileZip{"comment_280", [] { return makeZip({{"a", "b", 0}}, std::string(280, 'c')); }, false,
               "FXArchiveZIP::open : format incorrect"},
    HostileZip{"not_a_zip", [] { return std::string(1000, 'x'); }, false, "FXArchiveZIP::open : format incorrect"},
    HostileZip{"tiny_file", [] { return std::string("PK"); }, false, "FXArchiveZIP::open : format incorrect"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Zip, CommentOf279BytesIsAccepted) {
  writeFile(zipfile, makeZip({{"a.txt", "b", 0}}, std::string(279, 'c')));
  EXPECT_TRUE(unpack(zipfile));
  EXPECT_EQ("b", readFile(dest + "/a.txt"));
}

TEST(DosTime, FieldsOfDateAndTime) {
  EXPECT_EQ((2023 - 1980) * 512 + 12 * 32 + 31, dosDate(2023, 12, 31));
  EXPECT_EQ(12, (dosDate(2023, 12, 31) >> 5) & 15);
  EXPECT_EQ(23 * 2048 + 59 * 32 + 29, dosTime(23, 59, 59));
}

// ---- the extraction thread ----

void waitEnd(FXUncompress& worker) {
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (worker.running() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST_F(Zip, ExtractionThreadUnpacksAnIntactPackage) {
  makeSample(source);
  pack();
  FXUncompress worker(zipfile.c_str(), dest.c_str());
  waitEnd(worker);
  EXPECT_EQ("", std::string(worker.getError().text()));
  EXPECT_FALSE(worker.isAlive());
  EXPECT_EQ(listTree(source), listTree(dest));
}

TEST_F(Zip, ExtractionThreadReportsItsFailures) {
  makeSample(source);
  pack();
  std::string upper = dir.file("upper.ZIP");  // another name: Windows names ignore case
  std::filesystem::copy_file(zipfile, upper);
  std::string broken = dir.file("broken.zip");
  std::string z = makeZip({{"a.txt", "first"}, {"b.txt", "second"}});
  size_t second = z.rfind("PK\x01\x02");
  writeFile(broken, z.substr(0, second + 10) + z.substr(z.size() - 22));  // directory stops inside b.txt
  struct { std::string package, folder, error; } cases[] = {
      {upper, dest, "FXUncompress : format incorrect"},
      {broken, dest, "FXUncompress : format incorrect"},
      {zipfile, dir.file("missing"), "FXUncompress : échec d'extraction"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.package + " -> " + c.folder);
    FXUncompress worker(c.package.c_str(), c.folder.c_str());
    waitEnd(worker);
    EXPECT_EQ(c.error, std::string(worker.getError().text()));
  }
  EXPECT_EQ("first", readFile(dest + "/a.txt"));  // read before the break
  EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
  EXPECT_TRUE(log.contains("FXUncompress : échec d'extraction"));
}

}  // namespace
