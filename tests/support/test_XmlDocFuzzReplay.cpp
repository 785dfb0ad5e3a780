#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzXmlDoc.h"

namespace {

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too.
TEST(XmlDocFuzzReplay, SeedsAndRegressions) {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/fuzz/corpus/xmldoc", "/fuzz/regressions/xmldoc"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(SELVAR_SOURCE_DIR) + folder)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  ASSERT_GE(inputs.size(), 10u);
  std::sort(inputs.begin(), inputs.end());
  testing::internal::CaptureStdout();
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(fuzzXmlDoc(bytes.data(), bytes.size()), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // reasons go to the log only
}

}  // namespace
