#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzCatalogue.h"

namespace {

// Seeds and past findings of the catalogue fuzzer, replayed in every build.
TEST(CatalogueFuzzReplay, SeedsAndRegressions) {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/fuzz/corpus/catalogue", "/fuzz/regressions/catalogue"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SELVAR_SOURCE_DIR) + folder)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  ASSERT_GE(inputs.size(), 6u);
  std::sort(inputs.begin(), inputs.end());
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fuzzCatalogue(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
