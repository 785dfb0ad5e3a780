#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "fuzz/FuzzCustom.h"
#include "fuzz/FuzzDelta.h"
#include "fuzz/FuzzZip.h"

namespace {

struct ReplayCase {
  const char* corpus;
  int (*entry)(const uint8_t*, size_t, const std::string&);
  size_t minimum;  // seeds at least; guards against an emptied folder
};

std::ostream& operator<<(std::ostream& out, const ReplayCase& c) {
  return out << c.corpus;
}

class ArchiveFuzzReplay : public testing::TestWithParam<ReplayCase> {};

// Seeds and past findings of the archive fuzzers go through the same entry
// points in ordinary builds; the entry points abort on a broken invariant.
TEST_P(ArchiveFuzzReplay, SeedsAndRegressions) {
  const ReplayCase& c = GetParam();
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/fuzz/corpus/", "/fuzz/regressions/"}) {
    std::filesystem::path path = std::string(SELVAR_SOURCE_DIR) + folder + c.corpus;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  ASSERT_GE(inputs.size(), c.minimum);
  std::sort(inputs.begin(), inputs.end());
  TempDir work;
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(c.entry(bytes.data(), bytes.size(), work.path()), 0);
    // Each input's extraction folder is gone again, and nothing else was left.
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ArchiveFuzzReplay,
                         testing::Values(ReplayCase{"zip", fuzzZip, 13}, ReplayCase{"custom", fuzzCustom, 8},
                                         ReplayCase{"delta", fuzzDelta, 6}),
                         [](const testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.corpus); });

}  // namespace
