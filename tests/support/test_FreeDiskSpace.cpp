#include "support/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/TempDir.h"

using namespace FX;
namespace fs = std::filesystem;

namespace {

// Other programs write on the same disk while the test runs: the two readings
// are taken back to back and may differ by what they wrote meanwhile.
const FXulong tolerance = FXulong(1) << 30;

TEST(FreeDiskSpace, MatchesTheStandardLibrarysReading) {
  TempDir dir;
  FXulong bytes = 0;
  ASSERT_TRUE(freeDiskSpace(dir.path().c_str(), bytes));
  const FXulong expected = fs::space(dir.path()).available;
  EXPECT_LE(bytes, fs::space(dir.path()).capacity);
  EXPECT_LT(bytes > expected ? bytes - expected : expected - bytes, tolerance)
      << bytes << " against " << expected;
}

TEST(FreeDiskSpace, FailsForAFolderThatDoesNotExist) {
  TempDir dir;
  FXulong bytes = 12345;
  EXPECT_FALSE(freeDiskSpace(dir.file("missing").c_str(), bytes));
  EXPECT_EQ(12345u, bytes);
}

}  // namespace
