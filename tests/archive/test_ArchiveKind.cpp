/*
 * Checks, path by path, which kind archiveKindOf picks under each ZipSuffix rule, and that
 * newArchiveFor builds an FXArchiveZip exactly when that kind is Zip and an FXArchiveCustom
 * otherwise.
 */
#include "archive/ArchiveKind.h"
#include "archive/FXArchiveCustom.h"
#include "archive/FXArchiveZip.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct KindCase {
  const char* path;
  ArchiveKind lowerCase;         // under ZipSuffix::LowerCase
  ArchiveKind lowerOrUpperCase;  // under ZipSuffix::LowerOrUpperCase
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << '"' << c.path << '"'; }

class ArchiveKindOf : public ::testing::TestWithParam<KindCase> {};

TEST_P(ArchiveKindOf, FollowsTheSuffixRule) {
  const KindCase& c = GetParam();
  EXPECT_EQ(c.lowerCase, archiveKindOf(c.path, ZipSuffix::LowerCase));
  EXPECT_EQ(c.lowerOrUpperCase, archiveKindOf(c.path, ZipSuffix::LowerOrUpperCase));
  for (ZipSuffix rule : {ZipSuffix::LowerCase, ZipSuffix::LowerOrUpperCase}) {
    std::unique_ptr<FXArchive> archive = newArchiveFor(c.path, rule);
    // Exactly one of the two casts succeeds, and the zip one must match the kind picked under the
    // same rule.
    bool zip = dynamic_cast<FXArchiveZip*>(archive.get()) != nullptr;
    bool custom = dynamic_cast<FXArchiveCustom*>(archive.get()) != nullptr;
    EXPECT_EQ(archiveKindOf(c.path, rule) == ArchiveKind::Zip, zip);
    EXPECT_NE(zip, custom);
  }
}

const ArchiveKind Z = ArchiveKind::Zip;
const ArchiveKind C = ArchiveKind::Custom;

// Only a lower-case "zip" ending passes LowerCase; LowerOrUpperCase also takes "ZIP" but not
// "Zip"; a trailing slash or fewer than three characters gives Custom.
INSTANTIATE_TEST_SUITE_P(Names, ArchiveKindOf, ::testing::Values(
    KindCase{"/tmp/pack.zip", Z, Z},
    KindCase{"/tmp/pack.ZIP", C, Z},
    KindCase{"/tmp/pack.Zip", C, C},
    KindCase{"/tmp/packzip", Z, Z},  // the last three characters decide, not an extension
    KindCase{"zip", Z, Z},
    KindCase{"ip", C, C},
    KindCase{"", C, C},
    KindCase{"/theme/widget.z", C, C},
    KindCase{"/tmp/pack.zip/", C, C}));

}  // namespace
