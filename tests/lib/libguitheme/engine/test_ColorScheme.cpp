/*
 * Checks the built-in "Standard" colour scheme record, what applying it does to the application,
 * and the ThemeGradient type behind its gradient table. Scheme fields are checked one test per
 * field by pairing each member pointer with its expected value. The SchemeGradients fixture
 * applies the scheme to a headless app before each test and releases the gradients after it, and
 * reads entries through currentScheme. RecordingDC turns painting into a list of filled
 * rectangles, so scaling, vertical and horizontal painting, per-row colour lookup and band copying
 * can be compared exactly against worked 16.16 fixed-point values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "common/gui/HeadlessApp.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"

using namespace FX;

namespace {

// Splits a 0xRRGGBB literal into channels, so 0xD7DBDF becomes FXRGB(0xD7, 0xDB, 0xDF) in FOX's
// own packing.
FXColor rgb(FXuint hex) {
  return FXRGB((hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF);
}

struct SchemeField {
  const char* name;
  FXuint ColorScheme::*field;  // every colour and index field is a 32-bit word
  FXuint value;                // colour as 0xRRGGBB, or an index
  // Chooses whether value goes through rgb() before the compare; index fields are compared as
  // plain numbers.
  bool colour;
};

std::ostream& operator<<(std::ostream& os, const SchemeField& f) {
  return os << f.name;
}

// The name is stringised for the printed test name, and the member pointer is cast so colour and
// index members share the one FXuint member-pointer type.
#define COLOUR(name, hex) SchemeField{#name, reinterpret_cast<FXuint ColorScheme::*>(&ColorScheme::name), hex, true}
#define INDEX(name, v) SchemeField{#name, reinterpret_cast<FXuint ColorScheme::*>(&ColorScheme::name), v, false}

class StandardScheme : public testing::TestWithParam<SchemeField> {};

TEST_P(StandardScheme, HoldsTheBuiltInValue) {
  const SchemeField& f = GetParam();
  FXuint expected = f.colour ? rgb(f.value) : f.value;
  EXPECT_EQ(standardScheme.*(f.field), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryField, StandardScheme, testing::Values(
    COLOUR(appBaseColor, 0xD7DBDF), COLOUR(labelTextColor, 0x141414), COLOUR(appBorderColor, 0xA39CAA),
    COLOUR(appBackColor, 0xFFFFFF), COLOUR(appForeColor, 0x000000), COLOUR(inactiveColor, 0x908B96),
    COLOUR(inactiveBackColor, 0xF0F0F0), COLOUR(focusColor, 0xFF0000), COLOUR(tableAltColor, 0xDBEDFF),
    COLOUR(inactiveTextColor, 0x282828), COLOUR(frameColor, 0xA39CAA), INDEX(comboGradient, 1),
    INDEX(comboHoverGradient, 2), COLOUR(buttonTextColor, 0x000000), COLOUR(buttonLineColor, 0xA39CAA),
    COLOUR(spareColor18, 0x6E7882), COLOUR(spareColor19, 0x9D9D9D), COLOUR(spareColor20, 0x9D9D9D),
    INDEX(spareIndex21, 0), INDEX(spareIndex22, 2), INDEX(spareIndex23, 13), INDEX(spareIndex24, 8),
    COLOUR(tabColor, 0x757185), INDEX(spareIndex26, 9), INDEX(spareIndex27, 11),
    COLOUR(headerTextColor, 0x282828), COLOUR(headerLineColor, 0xA39CAA), INDEX(headerGradient, 1),
    COLOUR(scrollEdgeColor, 0xC6C6C6), COLOUR(scrollThumbFrameColor, 0x5E7EA5),
    COLOUR(scrollArrowColor, 0x465459), COLOUR(scrollArrowEndColor, 0xA39CAA), INDEX(scrollTrackGradient, 12),
    INDEX(scrollThumbGradient, 2), INDEX(scrollButtonGradient, 12), COLOUR(appSelBackColor, 0x86ABD9),
    COLOUR(appSelForeColor, 0xFFFFFF), COLOUR(appTipBackColor, 0xF6F6B8), COLOUR(appTipForeColor, 0x15094B),
    COLOUR(spareColor42, 0xA39CAA), COLOUR(spareColor43, 0xD59100), INDEX(spareIndex44, 13),
    INDEX(spareIndex45, 14), COLOUR(startButtonTextColor, 0x323232), COLOUR(spareColor47, 0xAFAFAF),
    INDEX(spareIndex48, 3), COLOUR(spareColor49, 0xFFFFFF), COLOUR(spareColor50, 0x6B6B6B),
    INDEX(spareIndex51, 6), INDEX(spareIndex52, 4), COLOUR(spareColor53, 0xF5EEFD),
    COLOUR(tableGridColor, 0xBABABA)));

// Expects the record to carry its name and currentScheme to point at this same record.
TEST(StandardSchemeRecord, IsNamedAndCurrentWithoutTable) {
  EXPECT_STREQ(standardScheme.schemeName, "Standard");
  EXPECT_EQ(currentScheme, &standardScheme);
}

// Records what a gradient paints: one entry per filled rectangle.
struct Fill {
  FXint x, y, w, h;
  FXColor color;
  bool operator==(const Fill& o) const {
    return x == o.x && y == o.y && w == o.w && h == o.h && color == o.color;
  }
};

std::ostream& operator<<(std::ostream& os, const Fill& f) {
  return os << "(" << f.x << "," << f.y << " " << f.w << "x" << f.h << " #" << std::hex << f.color
            << std::dec << ")";
}

// Only setForeground and fillRectangle are overridden; each fill is stamped with the last
// foreground set, or 0 if none was set yet.
class RecordingDC : public FXDC {
  FXColor current = 0;
public:
  std::vector<Fill> fills;
  RecordingDC() : FXDC(headlessApp()) {}
  void setForeground(FXColor clr) override { current = clr; }
  void fillRectangle(FXint x, FXint y, FXint w, FXint h) override { fills.push_back({x, y, w, h, current}); }
};

FXColor grey(FXuint v) {
  return FXRGB(v, v, v);
}

class SchemeGradients : public testing::Test {
protected:
  void SetUp() override { applyScheme("Standard", headlessApp()); }
  void TearDown() override { releaseSchemeGradients(); }
  // Reads the live table through currentScheme, which applyScheme in SetUp has filled.
  const ThemeGradient& entry(FXint i) { return currentScheme->gradients[i]; }
};

TEST_F(SchemeGradients, ApplySetsTheApplicationColours) {
  FXApp* app = headlessApp();
  EXPECT_EQ(app->getBaseColor(), rgb(0xD7DBDF));
  EXPECT_EQ(app->getBackColor(), rgb(0xFFFFFF));
  EXPECT_EQ(app->getForeColor(), rgb(0x000000));
  EXPECT_EQ(app->getBorderColor(), rgb(0xA39CAA));
  EXPECT_EQ(app->getSelforeColor(), rgb(0xFFFFFF));
  EXPECT_EQ(app->getSelbackColor(), rgb(0x86ABD9));
  EXPECT_EQ(app->getTipforeColor(), rgb(0x15094B));
  EXPECT_EQ(app->getTipbackColor(), rgb(0xF6F6B8));
}

// The eight inclusive ranges hold 10+19+4+10+3+10+4+9 = 69 indices; every other index up to
// schemeGradientCount must have no bands and a plain colour of 0.
TEST_F(SchemeGradients, TableHasBandsExactlyAtTheDefinedEntries) {
  std::set<FXint> defined;
  const FXint ranges[][2] = {{0, 9}, {11, 29}, {31, 34}, {40, 49}, {51, 53}, {80, 89}, {91, 94}, {184, 192}};
  for (auto& r : ranges) {
    for (FXint i = r[0]; i <= r[1]; ++i) defined.insert(i);
  }
  ASSERT_EQ(defined.size(), 69u);
  for (FXint i = 0; i < schemeGradientCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entry(i).getBandCount() > 0, defined.count(i) == 1);
    if (!defined.count(i)) {
      EXPECT_EQ(entry(i).getPlainColor(), 0u);
    }
  }
}

TEST_F(SchemeGradients, NamedEntriesHoldTheirBands) {
  struct Expected {
    FXint index;
    std::vector<ThemeGradient::Band> bands;  // last length is a placeholder, not checked
  };
  const Expected table[] = {
      {0, {{rgb(0xF9F9F9), rgb(0xF9F9F9), 60}, {rgb(0xEFEFEF), rgb(0xD8D8D8), 30}, {rgb(0xD8D8D8), rgb(0xAAAAAA), 10}}},
      {1, {{rgb(0xF5F5F5), rgb(0xF5F5F5), 40}, {rgb(0xEFEFEF), rgb(0xD8D8D8), 0}}},
      {2, {{rgb(0xE3E7EA), rgb(0xA6CADE), 12}, {rgb(0xA6CADE), rgb(0xA6CADE), 40},
           {rgb(0xA1C5DB), rgb(0x6497B5), 38}, {rgb(0x6497B5), rgb(0xE3E7EA), 0}}},
      {12, {{rgb(0xD1D1D1), rgb(0xE4E4E4), 30}, {rgb(0xE8E8E8), rgb(0xF9F9F9), 30},
            {rgb(0xF9F9F9), rgb(0xF9F9F9), 30}, {rgb(0xF9F9F9), rgb(0xEBEBEB), 10}}},
      {13, {{rgb(0xEFEFEF), rgb(0xE6E6E6), 15}, {rgb(0xE6E6E6), rgb(0xE6E6E6), 70}, {rgb(0xE6E6E6), rgb(0xEFEFEF), 15}}},
      {14, {{rgb(0xFFF3D1), rgb(0xFFE6A0), 90}, {rgb(0xFFE6A0), rgb(0xFCD280), 0}}},
      {80, {{rgb(0xEFEFEF), rgb(0xEFEFEF), 30}}},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.index);
    const ThemeGradient& g = entry(e.index);
    ASSERT_EQ(g.getBandCount(), static_cast<FXint>(e.bands.size()));
    for (size_t k = 0; k < e.bands.size(); ++k) {
      EXPECT_EQ(g.getBand(k).topColor, e.bands[k].topColor);
      EXPECT_EQ(g.getBand(k).bottomColor, e.bands[k].bottomColor);
      // The last band's length is skipped because the table value there is a placeholder.
      if (k + 1 < e.bands.size()) {
        EXPECT_EQ(g.getBand(k).length, e.bands[k].length);
      }
    }
  }
}

struct ScaleCase {
  FXint index;
  FXint size;
  std::vector<FXint> lengths;
};

std::ostream& operator<<(std::ostream& os, const ScaleCase& c) {
  return os << "gradient " << c.index << " to " << c.size;
}

class GradientScale : public SchemeGradients, public testing::WithParamInterface<ScaleCase> {};

// Band lengths read as percentages of the size, truncated, with the last band taking what is left:
// gradient 0 (60,30,10) to 37 gives 22, 11, then 37-33 = 4; gradient 1 (40,0) to 20 gives 8 and
// 12; size 0 leaves the lengths as they were and unscaled.
TEST_P(GradientScale, GivesTheRemainderToTheLastBand) {
  // Works on a copy so the shared table entry is never scaled; the last check confirms this.
  ThemeGradient g(entry(GetParam().index));
  g.scaleTo(GetParam().size);
  EXPECT_EQ(g.isScaled(), GetParam().size > 0);
  std::vector<FXint> lengths;
  for (FXint k = 0; k < g.getBandCount(); ++k) lengths.push_back(g.getBand(k).length);
  EXPECT_EQ(lengths, GetParam().lengths);
  // The table entry stays a template.
  EXPECT_FALSE(entry(GetParam().index).isScaled());
}

INSTANTIATE_TEST_SUITE_P(Examples, GradientScale, testing::Values(
    ScaleCase{0, 20, {12, 6, 2}}, ScaleCase{0, 37, {22, 11, 4}}, ScaleCase{1, 20, {8, 12}},
    ScaleCase{80, 15, {15}}, ScaleCase{0, 0, {60, 30, 10}}));

// Gradient 0 scaled to 100: 60 rows of #F9F9F9, 30 rows stepping from
// #EFEFEF to #D8D8D8 (24 steps of 1.25 rows), 10 single-row steps from
// #D8D8D8 towards #AAAAAA. Worked with the 16.16 stepping: row accumulator
// from 32767 by 30*65536/24 = 81920, grey from 0xEF*65536+32767 by
// -23*65536/24 = -62805 (truncated); then by -46*65536/10 = -301465.
std::vector<Fill> gradientZeroRows(FXint x, FXint w) {
  std::vector<Fill> fills{{x, 0, w, 60, grey(0xF9)}};
  // Each triple is {first row, row count, grey level}; row counts follow the accumulator's whole
  // part, e.g. 32767, 114687, 196607, 278527 shift to 0, 1, 2, 4, so the heights are 1, 1, 2. Rows
  // 74 and 75 both read 228 after truncation but stay separate fills.
  const FXint band1[][3] = {{60, 1, 239}, {61, 1, 238}, {62, 2, 237}, {64, 1, 236}, {65, 1, 235}, {66, 1, 234},
                            {67, 2, 233}, {69, 1, 232}, {70, 1, 231}, {71, 1, 230}, {72, 2, 229}, {74, 1, 228},
                            {75, 1, 228}, {76, 1, 227}, {77, 2, 226}, {79, 1, 225}, {80, 1, 224}, {81, 1, 223},
                            {82, 2, 222}, {84, 1, 221}, {85, 1, 220}, {86, 1, 219}, {87, 2, 218}, {89, 1, 217}};
  for (auto& s : band1) fills.push_back({x, s[0], w, s[1], grey(s[2])});
  // One row each: 216*65536+32767 less 301465 per step gives 216, 211, 207 and so on.
  const FXint band2[] = {216, 211, 207, 202, 198, 193, 188, 184, 179, 175};
  for (FXint i = 0; i < 10; ++i) fills.push_back({x, 90 + i, w, 1, grey(band2[i])});
  return fills;
}

TEST_F(SchemeGradients, PaintsGradientZeroRowByRow) {
  ThemeGradient g(entry(0));
  g.scaleTo(100);
  RecordingDC dc;
  // The rectangle is 120 rows high but the gradient was scaled to 100, so the fills end at row 99.
  g.paintVertical(dc, 3, 0, 7, 120);
  EXPECT_EQ(dc.fills, gradientZeroRows(3, 7));  // rows 100-119 stay unpainted
}

TEST_F(SchemeGradients, PaintsOnlyTheRowsOfARectangleInsideABand) {
  ThemeGradient g(entry(0));
  g.scaleTo(100);
  RecordingDC dc;
  g.paintVertical(dc, 0, 70, 5, 16);  // rows 70-85 of the 30-row second band
  std::vector<FXint> painted(200, 0);
  for (const Fill& f : dc.fills) {
    for (FXint r = f.y; r < f.y + f.h; ++r) ++painted[r];
  }
  // Each row from 70 to 85 must be painted exactly once, with nothing painted above or below the
  // rectangle.
  for (FXint r = 0; r < 200; ++r) EXPECT_EQ(painted[r], r >= 70 && r < 86 ? 1 : 0) << "row " << r;
  // The run starts with the colour of the step under row 70 and ends on the colour under row 86.
  ASSERT_FALSE(dc.fills.empty());
  // Row 70 falls in the {70, 1, 231} step of the second band.
  EXPECT_EQ(dc.fills.front().color, grey(231));
  EXPECT_GE(dc.fills.back().color, grey(220));
}

TEST_F(SchemeGradients, PaintsHorizontallyAlongColumns) {
  ThemeGradient g(entry(0));
  g.scaleTo(100);
  RecordingDC dc;
  g.paintHorizontal(dc, 0, 4, 120, 9);
  std::vector<Fill> expected;
  // Horizontal painting must match the vertical one with x and y swapped and width and height
  // swapped.
  for (const Fill& f : gradientZeroRows(4, 9)) expected.push_back({f.y, f.x, f.h, f.w, f.color});
  EXPECT_EQ(dc.fills, expected);
}

// A gradient with no bands fills the whole rectangle in one fill of its plain colour and gives
// that colour for its first, last and any looked-up row.
TEST(ThemeGradientPaint, EmptyGradientPaintsItsPlainColour) {
  ThemeGradient g(rgb(0x123456));
  RecordingDC dc;
  g.paintVertical(dc, 2, 3, 40, 50);
  EXPECT_EQ(dc.fills, (std::vector<Fill>{{2, 3, 40, 50, rgb(0x123456)}}));
  EXPECT_EQ(g.firstColor(), rgb(0x123456));
  EXPECT_EQ(g.lastColor(), rgb(0x123456));
  EXPECT_EQ(g.colorAt(0, 0), rgb(0x123456));
}

TEST(ThemeGradientPaint, BandIsAtMost128Fills) {
  RecordingDC dc;
  // A 1000-row band is split into only 128 colour steps, yet their heights still add up to 1000.
  ThemeGradient::fillBandVertical(dc, FXRGB(0, 0, 0), FXRGB(255, 0, 0), 0, 0, 1, 1000);
  ASSERT_EQ(dc.fills.size(), 128u);
  FXint rows = 0;
  for (const Fill& f : dc.fills) rows += f.h;
  EXPECT_EQ(rows, 1000);
  EXPECT_EQ(dc.fills.front().color, FXRGB(0, 0, 0));
  // 255*65536/128 = 130560 per step: the last of 128 steps reads 0 + 127*130560 >> 16 = 253
  EXPECT_EQ(dc.fills.back().color, FXRGB(253, 0, 0));
  dc.fills.clear();
  // A width of 0 paints nothing, whichever way the band runs.
  ThemeGradient::fillBandVertical(dc, FXRGB(0, 0, 0), FXRGB(255, 0, 0), 0, 0, 0, 10);
  ThemeGradient::fillBandHorizontal(dc, FXRGB(0, 0, 0), FXRGB(255, 0, 0), 0, 0, 0, 10);
  EXPECT_TRUE(dc.fills.empty());
}

TEST(ThemeGradientColorAt, FollowsTheStepsOfTheBand) {
  ThemeGradient g;
  // The same band as the last 10 rows of gradient 0, so the expected levels match band2 above.
  g.appendBand(grey(0xD8), grey(0xAA), 10);
  const FXint steps[] = {216, 211, 207, 202, 198, 193, 188, 184, 179, 175};
  for (FXint i = 0; i < 10; ++i) EXPECT_EQ(g.colorAt(0, i), grey(steps[i])) << i;
  // A negative offset reads the band's first row.
  EXPECT_EQ(g.colorAt(0, -7), grey(216));
  testing::internal::CaptureStdout();
  // An offset past the band's end gives the bottom colour and prints a notice to stdout.
  EXPECT_EQ(g.colorAt(0, 10), grey(0xAA));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "   couleur pas trouvé\n");
  ThemeGradient negative;
  // A band with negative length gives 0 even at offset 0.
  negative.appendBand(grey(1), grey(2), -4);
  EXPECT_EQ(negative.colorAt(0, 0), 0u);
}

TEST(ThemeGradientBands, AppendPrependAndDeepCopy) {
  ThemeGradient g(rgb(0x010203));
  // Lengths 0 to 8 plus the prepended 100 sum to 136; by the percentage rule the copy's first band
  // becomes 100*1000/100 = 1000.
  for (FXint i = 0; i < 9; ++i) g.appendBand(grey(i), grey(i + 1), i);
  g.prependBand(grey(100), grey(101), 100);
  ASSERT_EQ(g.getBandCount(), 10);
  EXPECT_EQ(g.getBand(0).length, 100);
  for (FXint i = 0; i < 9; ++i) EXPECT_EQ(g.getBand(i + 1).length, i);
  // The first colour is the top of band 0 and the last is the bottom of the final band, grey(8+1).
  EXPECT_EQ(g.firstColor(), grey(100));
  EXPECT_EQ(g.lastColor(), grey(9));
  // Copy and assignment carry the bands, the plain colour and the scaled flag, while scaling the
  // copy leaves the source untouched.
  ThemeGradient copy(g);
  copy.scaleTo(1000);
  EXPECT_EQ(g.getBand(0).length, 100);
  EXPECT_FALSE(g.isScaled());
  EXPECT_EQ(copy.getBand(0).length, 1000);
  EXPECT_EQ(copy.getPlainColor(), rgb(0x010203));
  ThemeGradient assigned;
  assigned = copy;
  EXPECT_TRUE(assigned.isScaled());
  EXPECT_EQ(assigned.getBandCount(), 10);
}

}  // namespace
