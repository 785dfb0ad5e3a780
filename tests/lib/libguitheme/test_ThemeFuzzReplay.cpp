/*
 * Replays the committed fuzz inputs of the theme loaders through their fuzz entry points as
 * ordinary parameterised tests, with one instance per target. For each target, the files in its
 * corpus and regressions folders are gathered, checked against a minimum count, sorted, and fed in
 * turn. Every call must return 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/Files.h"
#include "fuzz/FuzzThemeLoaders.h"
#include "fuzz/FuzzThemeMarks.h"

namespace {

// One loader to replay: the subfolder name used in both input folders, its entry point, and a
// minimum number of inputs.
struct FuzzTarget {
  const char* corpus;
  int (*entry)(const uint8_t*, size_t);
  size_t seeds;  // at least this many inputs are committed
};

// Lets failure output name an instance by its corpus folder.
std::ostream& operator<<(std::ostream& os, const FuzzTarget& t) {
  return os << t.corpus;
}

class ThemeFuzzReplay : public testing::TestWithParam<FuzzTarget> {};

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too.
TEST_P(ThemeFuzzReplay, SeedsAndRegressions) {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/fuzz/corpus/", "/fuzz/regressions/"}) {
    const std::filesystem::path dir = std::string(SELVAR_SOURCE_DIR) + folder + GetParam().corpus;
    // A missing folder is skipped here; the count check below still catches it.
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  ASSERT_GE(inputs.size(), GetParam().seeds);
  // Directory iteration order is unspecified, so sorting keeps each run in the same order.
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    const std::string bytes = readFile(path.string());
    EXPECT_EQ(GetParam().entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ThemeFuzzReplay, testing::Values(
    FuzzTarget{"thememarks", fuzzThemeMarks, 8}, FuzzTarget{"themepng", fuzzThemePNG, 6},
    FuzzTarget{"themejpg", fuzzThemeJPG, 5}));

}  // namespace
