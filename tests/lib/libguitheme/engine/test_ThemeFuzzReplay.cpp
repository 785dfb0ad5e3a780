#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/FuzzInputs.h"
#include "fuzz/FuzzThemeLoaders.h"
#include "fuzz/FuzzThemeMarks.h"
#include "fuzz/FuzzThemeTable.h"

namespace {

struct FuzzTarget {
  const char* corpus;
  FuzzFinding (*check)(const uint8_t*, size_t);
  size_t seeds;  // at least this many inputs are committed
};

std::ostream& operator<<(std::ostream& os, const FuzzTarget& t) {
  return os << t.corpus;
}

class ThemeFuzzReplay : public testing::TestWithParam<FuzzTarget> {};

// Every seed and every input the fuzzer once found goes through the fuzz
// checks in ordinary builds too; whatever they find wrong fails the test.
TEST_P(ThemeFuzzReplay, SeedsAndRegressions) {
  auto inputs = fuzzInputs(GetParam().corpus);
  ASSERT_GE(inputs.size(), GetParam().seeds);
  for (const auto& [path, bytes] : inputs) {
    SCOPED_TRACE(path);
    const FuzzFinding finding = GetParam().check(bytes.data(), bytes.size());
    EXPECT_EQ(std::string(finding ? finding : ""), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, ThemeFuzzReplay, testing::Values(
    FuzzTarget{"thememarks", checkThemeMarks, 8}, FuzzTarget{"themepng", checkThemePNG, 6},
    FuzzTarget{"themejpg", checkThemeJPG, 5}, FuzzTarget{"themetable", checkThemeTablePicture, 8}),
    [](const testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.corpus); });

// The loader check tells a load that went wrong from one that went right:
// the outcomes a faulty loader could give are each reported.
TEST(ThemeFuzzChecks, ReportWhatALoaderGotWrong) {
  FX::ThemeImageInfo declared;
  declared.width = 4;
  declared.height = 3;
  FX::ThemeImage asBuilt(fuzzThemeApp(), nullptr, 0, 1, 1);
  FX::ThemeImage right(fuzzThemeApp(), nullptr, FX::IMAGE_OWNED, 4, 3);
  FX::ThemeImage wrongSize(fuzzThemeApp(), nullptr, FX::IMAGE_OWNED, 4, 2);
  EXPECT_EQ(checkLoad(asBuilt, false, false, declared), nullptr);
  EXPECT_EQ(checkLoad(right, true, true, declared), nullptr);
  EXPECT_NE(checkLoad(right, false, true, declared), nullptr) << "a failed load that changed the image";
  EXPECT_NE(checkLoad(right, true, false, declared), nullptr) << "a load the header check refused";
  EXPECT_NE(checkLoad(wrongSize, true, true, declared), nullptr) << "a load of another size";
  EXPECT_NE(checkLoad(asBuilt, true, true, declared), nullptr) << "a load without pixels";
}

}  // namespace
