#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzSignature.h"

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every seed and every input the fuzzer once found goes through the fuzz
// entry point in ordinary builds too.
TEST(PackageSignatureFuzzReplay, SeedsAndRegressions) {
  std::vector<std::filesystem::path> inputs;
  for (const char* folder : {"/fuzz/corpus/signature", "/fuzz/regressions/signature"}) {
    std::filesystem::path dir = std::string(SELVAR_SOURCE_DIR) + folder;
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  ASSERT_GE(inputs.size(), 8u);
  std::sort(inputs.begin(), inputs.end());
  testing::internal::CaptureStdout();
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    std::vector<uint8_t> bytes = readBytes(path);
    EXPECT_EQ(fuzzSignature(bytes.data(), bytes.size()), 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // reasons go to the log only
}

// The good seeds really verify, so the fuzzer starts from inputs that reach
// the signature checks, not only the parser.
TEST(PackageSignatureFuzzReplay, GoodSeedsVerify) {
  for (const char* name : {"prehashed.txt", "legacy.txt", "crlf.txt", "altered_comment.txt"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = readBytes(std::string(SELVAR_SOURCE_DIR) + "/fuzz/corpus/signature/" + name);
    auto newline = std::find(bytes.begin(), bytes.end(), '\n');
    ASSERT_NE(newline, bytes.end());
    PackageSignature verifier;
    ASSERT_TRUE(verifier.setKey(FX::FXString(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<FX::FXint>(newline - bytes.begin()))));
    size_t offset = static_cast<size_t>(newline - bytes.begin()) + 1;
    ASSERT_TRUE(verifier.parse(bytes.data() + offset, static_cast<FX::FXival>(bytes.size() - offset)));
    const char* message = fuzzSignedMessage();
    EXPECT_EQ(verifier.verifyData(reinterpret_cast<const FX::FXuchar*>(message), static_cast<FX::FXival>(strlen(message))),
              std::strcmp(name, "altered_comment.txt") == 0 ? PackageSignature::CommentBad : PackageSignature::Verified);
  }
}

}  // namespace
