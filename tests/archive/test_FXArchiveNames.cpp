// The caps on stored names, the same in both formats: a package with one
// name past them is refused as it is opened, before anything is written;
// names right at them are listed and extracted as any other, where the
// system takes paths that long.
#include "archive/FXArchiveCustom.h"
#include "archive/FXArchiveZip.h"
#include "support/Platform.h"
#include "CustomWriter.h"
#include "ZipWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace FX;
using namespace archivetest;

namespace {

enum class Format { Custom, Zip };

struct NameCase {
  const char* name;
  std::string stored;
  FXArchive::NameFault fault;
};

std::string repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Four names and a last one, 1024 bytes with "last" of one byte.
std::string longPath(const std::string& last) {
  const std::string n(255, 'n');
  return n + "/" + n + "/" + n + "/" + std::string(254, 'n') + "/" + last;
}

class StoredNames : public ::testing::TestWithParam<std::tuple<Format, NameCase>> {
protected:
  TempDir dir;
  LogCapture log{dir};
};

TEST_P(StoredNames, PastACapTheArchiveIsRefusedElseListedAndExtracted) {
  const Format format = std::get<0>(GetParam());
  const NameCase& c = std::get<1>(GetParam());
  const std::string file = dir.file("paquet");
  writeFile(file, format == Format::Zip ? makeZip({ZipEntry(c.stored, "payload")})
                                        : header() + record(c.stored, "payload") + endMarker());
  FXFileStream stream;
  ASSERT_TRUE(stream.open(file.c_str(), FXStreamLoad));
  std::unique_ptr<FXArchive> archive;
  if (format == Format::Zip) {
    archive = std::make_unique<FXArchiveZip>();
  } else {
    archive = std::make_unique<FXArchiveCustom>();
  }
  const bool fine = c.fault == FXArchive::NameFine;
  EXPECT_EQ(fine, archive->open(&stream));
  EXPECT_EQ(c.fault, archive->getNameFault());
  if (!fine) {
    EXPECT_EQ(nullptr, archive->getRoot()->getFirst());
    EXPECT_TRUE(log.contains("FXArchive::open : entry refused, ")) << log.text();
    return;
  }
  const FXTreeItem2* entry = archive->getRoot();
  while (entry->getFirst()) entry = entry->getFirst();
  EXPECT_EQ(c.stored, static_cast<const FXArchiveItem*>(entry)->path().text());
  const std::string dest = dir.file("out");
  std::filesystem::create_directory(dest);
  // A whole path longer than the system's calls take (on Windows 259 bytes)
  // is refused before anything is written.
  const bool fits = dest.size() + 1 + c.stored.size() <= static_cast<size_t>(longestPath());
  EXPECT_EQ(fits, archive->toDir(dest.c_str())) << log.text();
  if (fits) {
    EXPECT_EQ("payload", readFile(dest + "/" + c.stored));
  } else {
    EXPECT_TRUE(log.contains("FXArchive::toDir : path too long '")) << log.text();
    EXPECT_TRUE(listTree(dest).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Caps, StoredNames,
    ::testing::Combine(
        ::testing::Values(Format::Custom, Format::Zip),
        ::testing::Values(NameCase{"levels_128", repeat("a/", 127) + "f", FXArchive::NameFine},
                          NameCase{"levels_129", repeat("a/", 128) + "f", FXArchive::TooDeep},
                          NameCase{"levels_129_backslashes", repeat("a\\", 128) + "f", FXArchive::TooDeep},
                          // The shape that took minutes to list: a 32 KB name, 16,000 levels deep.
                          NameCase{"levels_16000", repeat("a/", 16000) + "f", FXArchive::TooDeep},
                          NameCase{"name_of_255", "d/" + std::string(255, 'n'), FXArchive::NameFine},
                          NameCase{"name_of_256", "d/" + std::string(256, 'n'), FXArchive::SegmentTooLong},
                          NameCase{"folder_name_of_256", std::string(256, 'n') + "/f", FXArchive::SegmentTooLong},
                          NameCase{"bytes_1024", longPath("v"), FXArchive::NameFine},
                          NameCase{"bytes_1025", longPath("vw"), FXArchive::NameTooLong})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == Format::Zip ? "zip_" : "custom_") + std::get<1>(info.param).name;
    });

}  // namespace
