/*
 * Tests for `FXArchiveCustom`, the custom binary format: the exact bytes it writes, what it
 * accepts and refuses when reading, and where extracted entries land. The `CustomFormat` fixture
 * writes raw bytes built with `header`, `record` and `endMarker` to a file and opens it for
 * loading. It keeps the stream and the archive as members, so items stay readable after `open`.
 * `entry` reads one item by key and returns its bytes, or a marker string when the item is missing
 * or the read fails. `LogCapture` collects the messages that the refusal tests look for.
 */
#include "archive/FXArchiveCustom.h"
#include "CustomWriter.h"

#include <gtest/gtest.h>

using namespace FX;
using namespace archivetest;

namespace {

class CustomFormat : public ::testing::Test {
protected:
  TempDir dir;
  LogCapture log{dir};
  std::string file = dir.file("a.z");
  std::string dest = dir.file("out");
  FXFileStream stream;
  FXArchiveCustom archive;

  void SetUp() override { std::filesystem::create_directory(dest); }
  bool openBytes(const std::string& bytes) {
    writeFile(file, bytes);
    stream.open(file.c_str(), FXStreamLoad);
    // The archive reads from `stream`, which must outlive it; both are fixture members for that
    // reason.
    return archive.open(&stream);
  }
  std::string entry(const char* key, FXuint flags = 0) {
    FXArchiveItem* item = archive.find(key);
    if (!item) return "<missing>";
    FXArchiveBuffer buffer;
    // `flags` is passed through to `read`; the test at 251 shows that flag 1 adds a trailing zero
    // byte.
    if (!item->read(buffer, flags)) return "<failed>";
    return std::string(reinterpret_cast<const char*>(buffer.bytes()), buffer.length());
  }
};

TEST_F(CustomFormat, WritesTheExactLayout) {
  writeFile(dir.file("src/d/x.txt"), "hello");
  {
    FXFileStream out;
    ASSERT_TRUE(out.open(file.c_str(), FXStreamSave));
    FXArchiveCustom writer;
    ASSERT_TRUE(writer.open(&out));
    EXPECT_EQ(0x1001, writer.getVersion());
    ASSERT_TRUE(writer.fromDir(dir.file("src").c_str(), "*"));
    EXPECT_TRUE(writer.close());
    FXArchiveItem* item = writer.find("x.txt");
    ASSERT_NE(nullptr, item);
    // The data starts after the 6-byte header, 22 fixed record bytes and the 7 bytes of the stored
    // name "d/x.txt".
    EXPECT_EQ(6 + 22 + 7, item->getPosition());
    EXPECT_EQ(5, item->getSize());
  }  // the destructor's close must not add a second end marker
  // Only the low 16 bits of the mode are expected in the record.
  FXuint mode = FXStat::mode(dir.file("src/d/x.txt").c_str()) & 0xFFFF;
  EXPECT_EQ(header() + record("d/x.txt", "hello", mode) + endMarker(), readFile(file));
}

TEST_F(CustomFormat, EmptyArchiveIsTenBytes) {
  {
    FXFileStream out;
    out.open(file.c_str(), FXStreamSave);
    FXArchiveCustom writer;
    writer.open(&out);
    std::filesystem::create_directory(dir.file("empty"));
    EXPECT_TRUE(writer.fromDir(dir.file("empty").c_str(), "*"));
    writer.close();
  }
  // The 6-byte header plus the 4-byte end marker.
  EXPECT_EQ(header() + endMarker(), readFile(file));
  EXPECT_TRUE(openBytes(readFile(file)));
  EXPECT_EQ(nullptr, archive.getRoot()->getFirst());
}

TEST_F(CustomFormat, ReadsWhatTheFormatAllows) {
  // Other version, another tag, a folder path without data, an empty entry.
  ASSERT_TRUE(openBytes(header(0x0777) + record("d/a.txt", "alpha") + record("skip/", "") +
                        record("b.txt", "beta", 0x9A4, 0xDEADBEEF) + record("e/empty", "") +
                        record("x/a.txt", "second") + endMarker()));
  EXPECT_EQ(0x0777, archive.getVersion());
  // Both "d/a.txt" and "x/a.txt" have the key "a.txt"; the first record keeps it.
  EXPECT_EQ("alpha", entry("a.txt"));  // the first of two same names
  EXPECT_EQ("beta", entry("b.txt"));
  EXPECT_EQ("", entry("empty"));
  EXPECT_EQ(std::string("beta\0", 5), entry("b.txt", 1));
  // A folder record without data creates no item that `find` can return.
  EXPECT_EQ(nullptr, archive.find("skip"));
  EXPECT_EQ(static_cast<FXuint>(0x9A4), archive.find("b.txt")->getMode());
  // 5 ("alpha") + 4 ("beta") + 0 ("empty") + 6 ("second") = 15; the folder record adds nothing.
  EXPECT_EQ(15, archive.totalSize(archive.getRoot()));
  ASSERT_TRUE(archive.toDir(dest.c_str()));
  EXPECT_EQ((std::map<std::string, std::string>{{"d/", ""}, {"d/a.txt", "alpha"}, {"b.txt", "beta"},
                                                {"e/", ""}, {"e/empty", ""}, {"x/", ""}, {"x/a.txt", "second"}}),
            listTree(dest));
  EXPECT_TRUE(archive.close());  // loading: writes nothing
  EXPECT_EQ(nullptr, archive.getStream() == nullptr ? nullptr : archive.find("zzz"));
}

TEST_F(CustomFormat, EntriesWithDataAreNeverDropped) {
  // Folder and file bits together: the data makes it a file. Without data, a folder bit is a folder.
  ASSERT_TRUE(openBytes(header() + record("d/both.bin", "payload", 0xDA4) + record("d/only", "bytes", 0x5ED) +
                        record("d/folder", "", 0x5ED) + endMarker()));
  ASSERT_TRUE(archive.toDir(dest.c_str()));
  EXPECT_EQ("payload", readFile(dest + "/d/both.bin"));
  EXPECT_EQ("bytes", readFile(dest + "/d/only"));
  EXPECT_TRUE(std::filesystem::is_directory(dest + "/d/folder"));
}

TEST_F(CustomFormat, FolderPathWithDataFailsTheOpen) {
  // A folder path that carries data stops the open at that record.
  EXPECT_FALSE(openBytes(header() + record("a.txt", "first") + record("skip/", "junk") + record("b.txt", "x") +
                         endMarker()));
  EXPECT_TRUE(log.contains("FXArchiveCustom::open : folder entry with data 'skip/'\n")) << log.text();
  EXPECT_EQ("first", entry("a.txt"));  // the entries before it stay
}

TEST_F(CustomFormat, BadInputFailsWithItsLogText) {
  EXPECT_FALSE(openBytes(Bytes().u32(0x12345678).u16(0x1001).str() + endMarker()));
  // Bytes with the wrong leading magic make `open` fail without logging anything.
  EXPECT_EQ("", log.text());  // wrong magic: no message

  FXArchiveCustom other;
  FXFileStream missing;
  missing.open(dir.file("nothing.z").c_str(), FXStreamLoad);
  EXPECT_FALSE(other.open(&missing));
  EXPECT_TRUE(log.contains("FXArchiveCustom::open : open failed\n"));
}

TEST_F(CustomFormat, TruncatedArchiveKeepsTheEntriesBeforeTheBreak) {
  std::string whole = header() + record("ok.txt", "fine") + record("cut.txt", std::string(100, 'c')) + endMarker();
  // Cutting 30 bytes removes the 4-byte end marker and the last 26 bytes of the 100-byte data, so
  // the cut record's header is still present but its data is not.
  EXPECT_FALSE(openBytes(whole.substr(0, whole.size() - 30)));
  EXPECT_TRUE(log.contains("FXArchiveCustom::open : open failed\n"));
  EXPECT_EQ("fine", entry("ok.txt"));
  // `toDir` writes "ok.txt" before it reaches the cut entry, so that file remains even though the
  // call fails.
  EXPECT_FALSE(archive.toDir(dest.c_str()));  // the cut entry's bytes are missing
  EXPECT_TRUE(log.contains("FXArchiveCustomItem::read : stream 'cut.txt' error 1\n"));
  EXPECT_EQ("fine", readFile(dest + "/ok.txt"));
}

struct HostileCase {
  const char* name;
  const char* stored;
  bool extracts;
  const char* landing;  // where the entry must land, below the destination
};

std::ostream& operator<<(std::ostream& os, const HostileCase& c) { return os << c.name; }

// Reuses the fixture's file, log and destination for each hostile name.
class CustomHostile : public CustomFormat, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(CustomHostile, NothingLandsOutsideTheDestination) {
  const HostileCase& c = GetParam();
  ASSERT_TRUE(openBytes(header() + record(c.stored, "payload") + endMarker()));
  EXPECT_EQ(c.extracts, archive.toDir(dest.c_str()));
  if (c.extracts) {
    EXPECT_EQ("payload", readFile(dest + "/" + c.landing));
  } else {
    EXPECT_TRUE(log.contains("FXArchive::toDir : unsafe path '")) << log.text();
  }
  // Scans the whole temporary folder so that a payload written anywhere outside "out/" is caught.
  for (auto& [path, bytes] : listTree(dir.path())) {
    if (bytes == "payload") {
      EXPECT_EQ(0u, path.rfind("out/", 0)) << path;
    }
  }
}

// Parent references are refused with a log message. Absolute paths, drive prefixes and backslashes
// are rewritten to land under the destination.
INSTANTIATE_TEST_SUITE_P(Paths, CustomHostile, ::testing::Values(
    HostileCase{"dot_dot", "../evil.txt", false, ""},
    HostileCase{"inner_dot_dot", "a/../../evil.txt", false, ""},
    HostileCase{"backslash_dot_dot", "..\\evil.txt", false, ""},
    HostileCase{"absolute", "/abs/evil.txt", true, "abs/evil.txt"},
    HostileCase{"drive", "C:/win/evil.txt", true, "win/evil.txt"},
    HostileCase{"backslashes", "w\\x\\evil.txt", true, "w/x/evil.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomFormat, UnrepresentableEntriesAreRefused) {
  FXFileStream out;
  out.open(file.c_str(), FXStreamSave);
  FXArchiveCustom writer;
  writer.open(&out);
  // A 70000-byte name is accepted into the tree but cannot be written as a record.
  FXArchiveItem* item = writer.addPath(std::string(70000, 'p').c_str(), 0x980);
  FXArchiveBuffer buffer;
  buffer.append("x", 1);
  FXlong before = out.position();
  EXPECT_FALSE(item->write(buffer));
  // The failed write leaves the stream where it was, so the file ends up as an empty archive.
  EXPECT_EQ(before, out.position());  // no record at all
  writer.close();
  out.close();
  EXPECT_EQ(header() + endMarker(), readFile(file));
}

}  // namespace
