#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzLocation.h"

namespace {

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too; it aborts on a broken invariant.
TEST(LocationFuzzReplay, SeedsAndRegressions) {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/fuzz/corpus/location", "/fuzz/regressions/location"}) {
    std::filesystem::path path = std::string(SELVAR_SOURCE_DIR) + folder;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  ASSERT_GE(inputs.size(), 6u);
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fuzzLocation(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
