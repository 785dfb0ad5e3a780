#include <gtest/gtest.h>

#include "common/FuzzInputs.h"
#include "fuzz/FuzzLocation.h"

namespace {

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too; it aborts on a broken invariant.
TEST(LocationFuzzReplay, SeedsAndRegressions) {
  auto inputs = fuzzInputs("location");
  ASSERT_GE(inputs.size(), 6u);
  for (const auto& [path, bytes] : inputs) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fuzzLocation(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
