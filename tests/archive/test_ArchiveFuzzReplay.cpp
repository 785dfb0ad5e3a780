#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "common/FuzzInputs.h"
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
  auto inputs = fuzzInputs(c.corpus);
  ASSERT_GE(inputs.size(), c.minimum);
  TempDir work;
  for (const auto& [path, bytes] : inputs) {
    SCOPED_TRACE(path);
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
