#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/Files.h"
#include "common/FuzzInputs.h"
#include "fuzz/FuzzSignature.h"

namespace {

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too.
TEST(PackageSignatureFuzzReplay, SeedsAndRegressions) {
  auto inputs = fuzzInputs("signature");
  ASSERT_GE(inputs.size(), 8u);
  testing::internal::CaptureStdout();
  for (const auto& [path, bytes] : inputs) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fuzzSignature(bytes.data(), bytes.size()), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // reasons go to the log only
}

// The good seeds really verify, so the fuzzer starts from inputs that reach
// the signature checks, not only the parser.
TEST(PackageSignatureFuzzReplay, GoodSeedsVerify) {
  for (const char* name : {"prehashed.txt", "legacy.txt", "crlf.txt", "altered_comment.txt"}) {
    SCOPED_TRACE(name);
    const std::string bytes = readFile(std::string(SELVAR_SOURCE_DIR) + "/fuzz/corpus/signature/" + name);
    auto newline = std::find(bytes.begin(), bytes.end(), '\n');
    ASSERT_NE(newline, bytes.end());
    PackageSignature verifier;
    ASSERT_TRUE(verifier.setKey(FX::FXString(bytes.data(), static_cast<FX::FXint>(newline - bytes.begin()))));
    size_t offset = static_cast<size_t>(newline - bytes.begin()) + 1;
    ASSERT_TRUE(verifier.parse(reinterpret_cast<const FX::FXuchar*>(bytes.data()) + offset,
                               static_cast<FX::FXival>(bytes.size() - offset)));
    const char* message = fuzzSignedMessage();
    EXPECT_EQ(verifier.verifyData(reinterpret_cast<const FX::FXuchar*>(message), static_cast<FX::FXival>(strlen(message))),
              std::strcmp(name, "altered_comment.txt") == 0 ? PackageSignature::CommentBad : PackageSignature::Verified);
  }
}

}  // namespace
