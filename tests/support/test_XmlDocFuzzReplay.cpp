#include <gtest/gtest.h>

#include "common/FuzzInputs.h"
#include "fuzz/FuzzXmlDoc.h"

namespace {

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too.
TEST(XmlDocFuzzReplay, SeedsAndRegressions) {
  auto inputs = fuzzInputs("xmldoc");
  ASSERT_GE(inputs.size(), 10u);
  testing::internal::CaptureStdout();
  for (const auto& [path, bytes] : inputs) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fuzzXmlDoc(bytes.data(), bytes.size()), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // reasons go to the log only
}

}  // namespace
