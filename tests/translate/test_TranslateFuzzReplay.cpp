#include <gtest/gtest.h>

#include "common/FuzzInputs.h"
#include "fuzz/FuzzCatalogue.h"

namespace {

// Seeds and past findings of the catalogue fuzzer, replayed in every build.
TEST(CatalogueFuzzReplay, SeedsAndRegressions) {
  auto inputs = fuzzInputs("catalogue");
  ASSERT_GE(inputs.size(), 6u);
  for (const auto& [path, bytes] : inputs) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fuzzCatalogue(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
