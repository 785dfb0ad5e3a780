/*
 * Checks the theme drawing helpers, pixel by pixel where they paint. Blend checks blendColor's
 * colour mix. Drawing paints each frame, corner, line and chevron primitive into a PixelProbe and
 * compares it with a picture drawn as text. DigitRow checks how mapDigitRow rewrites typed text
 * for a key code. Only the Drawing suite needs a display and skips without one.
 */
#include <gtest/gtest.h>

#include <fox-1.6/fxkeys.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/widgets/DigitRow.h"

using namespace FX;

namespace {

// a is the colour under the frame, frame the frame colour, expected the mix that blendColor must
// return for them.
struct BlendCase {
  FXColor a, frame, expected;
};

// Only the two inputs are printed, as hex, so each instance names itself by what it mixes.
std::ostream& operator<<(std::ostream& out, const BlendCase& c) {
  return out << hexColor(c.a) << " with " << hexColor(c.frame);
}

class Blend : public ::testing::TestWithParam<BlendCase> {};

// Worked by hand: (darker + 4 * brighter) / 5 per channel, brightness being
// the channel sum, the frame counting as brighter on a tie.
TEST_P(Blend, MixesOneFifthDarkerFourFifthsBrighter) {
  // Comparing hex strings makes a failure show readable colours rather than raw integers.
  EXPECT_EQ(hexColor(blendColor(GetParam().a, GetParam().frame)), hexColor(GetParam().expected));
  // The third case gives a an alpha of 7 and still expects an opaque result.
  EXPECT_EQ(FXALPHAVAL(blendColor(GetParam().a, GetParam().frame)), 255u);
}

// The mix truncates: in the first case (20 + 4 * 156) / 5 = 128.8 gives 128. The last case shows
// that a colour mixed with itself gives itself: (7 + 4 * 7) / 5 = 7.
INSTANTIATE_TEST_SUITE_P(Colours, Blend, ::testing::Values(
    // frame #a39caa (sum 489) over a dark (10, 20, 30): (132, 128, 142)
    BlendCase{FXRGB(10, 20, 30), FXRGB(0xA3, 0x9C, 0xAA), FXRGB(132, 128, 142)},
    // white background is brighter: (163 + 1020) / 5 = 236, (156 + 1020) / 5 = 235, (170 + 1020) / 5 = 238
    BlendCase{FXRGB(255, 255, 255), FXRGB(0xA3, 0x9C, 0xAA), FXRGB(236, 235, 238)},
    // equal sums: the frame (0, 0, 90) is the brighter: (90 + 0) / 5, 0, (0 + 360) / 5
    BlendCase{FXRGBA(90, 0, 0, 7), FXRGB(0, 0, 90), FXRGB(18, 0, 72)},
    // the brighter colour's channel may be the smaller one: (200, 0, 0) vs (0, 100, 50)
    BlendCase{FXRGB(0, 100, 50), FXRGB(200, 0, 0), FXRGB(160, 20, 10)},
    BlendCase{FXRGB(7, 7, 7), FXRGB(7, 7, 7), FXRGB(7, 7, 7)}));

// Drawings checked against pictures drawn by hand: one character a pixel.
struct ArtCase {
  // The name also becomes the test's suffix through the name generator at the end of the suite.
  const char* name;
  // Receives a DC whose foreground has already been set to ink.
  void (*draw)(FXDC&);
  // One string per row, all of the same length: the row count is the picture's height and the
  // first row's length its width.
  std::vector<std::string> art;
};

std::ostream& operator<<(std::ostream& out, const ArtCase& c) { return out << c.name; }

// The colour painted over the whole probe before drawing; '.' in the pictures.
const FXColor background = FXRGB(1, 2, 3);
const FXColor frameColor = FXRGB(0xA3, 0x9C, 0xAA);
// Used as 'a', 'b', 'c' and 'e'; the round_frame picture puts them top-left, top-right,
// bottom-left and bottom-right.
const FXColor corners[4] = {FXRGB(200, 10, 10), FXRGB(10, 200, 10), FXRGB(10, 10, 200), FXRGB(240, 240, 0)};
// Only inner[0] and inner[2] have letters in the legend: 'i' along the upper inner edge, 'j' along
// the lower.
const FXColor inner[4] = {FXRGB(255, 255, 255), FXRGB(1, 1, 1), FXRGB(250, 240, 230), FXRGB(1, 1, 1)};
const FXColor ink = FXRGB(9, 99, 199);

// Maps each picture character to its colour. 't', 's', 'v' and 'u' are the corners blended with
// the frame, and 'i' and 'j' the inner colours blended with it. A character missing from the map
// makes colors.at throw, which fails the test.
std::map<char, FXColor> legend() {
  return {
    {'.', background}, {'#', ink}, {'F', frameColor},
    {'a', corners[0]}, {'b', corners[1]}, {'c', corners[2]}, {'e', corners[3]},
    {'t', blendColor(corners[0], frameColor)}, {'s', blendColor(corners[1], frameColor)},
    {'v', blendColor(corners[2], frameColor)}, {'u', blendColor(corners[3], frameColor)},
    {'i', blendColor(inner[0], frameColor)}, {'j', blendColor(inner[2], frameColor)},
  };
}

class Drawing : public ::testing::TestWithParam<ArtCase> {
protected:
  void SetUp() override {
    // Skipping rather than failing keeps headless runs green; the Blend and DigitRow suites still
    // run.
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
  }
};

TEST_P(Drawing, PaintsThePixelsDrawnByHand) {
  const ArtCase& c = GetParam();
  const FXint h = static_cast<FXint>(c.art.size());
  // Assumes a non-empty picture, as every case below has.
  const FXint w = static_cast<FXint>(c.art[0].size());
  // The probe is exactly the picture's size, so the untouched margin is compared too.
  PixelProbe probe(guiTestApp(), w, h);
  probe.fill(background);
  {
    // The DC lives only in this block, so drawing is ended before read() fetches the pixels.
    FXDCWindow dc(probe.target());
    dc.setForeground(ink);
    c.draw(dc);
  }
  probe.read();
  const std::map<char, FXColor> colors = legend();
  for (FXint y = 0; y < h; ++y) {
    for (FXint x = 0; x < w; ++x) {
      // The message locates each differing pixel.
      EXPECT_EQ(hexColor(probe.at(x, y)), hexColor(colors.at(c.art[y][x]))) << "at " << x << "," << y;
    }
  }
}

// Each case draws at (1, 1) inside a one-pixel margin of background, so any pixel drawn outside
// its box fails. Width and height are extents: round_frame's 8 x 7 covers columns 1 to 8 and rows
// 1 to 7. The top, left and right variants leave the other edge open, and bottom_corners paints
// only (x, y+h-1) and (x+w-1, y+h-1), here (1, 3) and (4, 3). drawLineInclusive paints both end
// points.
INSTANTIATE_TEST_SUITE_P(Primitives, Drawing, ::testing::Values(
    ArtCase{"round_frame", [](FXDC& dc) { drawRoundFrame(dc, 1, 1, 8, 7, corners, inner, frameColor); },
            {"..........",
             ".atFFFFtb.",
             ".tFi..iFt.",
             ".Fi....iF.",
             ".F......F.",
             ".Fj....jF.",
             ".uFj..jFu.",
             ".cuFFFFue.",
             ".........."}},
    ArtCase{"top_round_frame", [](FXDC& dc) { drawTopRoundFrame(dc, 1, 1, 8, 5, corners, inner, frameColor); },
            {"..........",
             ".atFFFFtb.",
             ".tFi..iFt.",
             ".Fi....iF.",
             ".F......F.",
             ".F......F.",
             ".........."}},
    ArtCase{"left_round_frame", [](FXDC& dc) { drawLeftRoundFrame(dc, 1, 1, 8, 6, corners, inner, frameColor); },
            {"..........",
             ".atFFFFFF.",
             ".tFi......",
             ".Fi.......",
             ".Fj.......",
             ".vFj......",
             ".cvFFFFFF.",
             ".........."}},
    ArtCase{"right_round_frame", [](FXDC& dc) { drawRightRoundFrame(dc, 1, 1, 8, 6, corners, inner, frameColor); },
            {"..........",
             ".FFFFFFsb.",
             "......iFs.",
             ".......iF.",
             ".......jF.",
             "......jFu.",
             ".FFFFFFue.",
             ".........."}},
    ArtCase{"bottom_corners", [](FXDC& dc) { drawBottomCorners(dc, 1, 1, 4, 3, corners); },
            {"......",
             "......",
             "......",
             ".c..e.",
             "......"}},
    ArtCase{"inclusive_line", [](FXDC& dc) { drawLineInclusive(dc, 1, 1, 4, 1); drawLineInclusive(dc, 4, 3, 1, 6); },
            {"......",
             ".####.",
             "......",
             "....#.",
             "...#..",
             "..#...",
             ".#....",
             "......"}},
    ArtCase{"chevron_down", [](FXDC& dc) { drawChevronDown(dc, 1, 1, 6); },
            {".........",
             ".##...##.",
             "..#####..",
             "...###...",
             "....#....",
             "........."}},
    // An odd size is taken down to the even one below.
    ArtCase{"chevron_down_odd", [](FXDC& dc) { drawChevronDown(dc, 1, 1, 7); },
            {".........",
             ".##...##.",
             "..#####..",
             "...###...",
             "....#....",
             "........."}},
    ArtCase{"chevron_up", [](FXDC& dc) { drawChevronUp(dc, 1, 1, 6); },
            {".........",
             "....#....",
             "...###...",
             "..#####..",
             ".##...##.",
             "........."}},
    ArtCase{"chevron_left", [](FXDC& dc) { drawChevronLeft(dc, 1, 1, 6); },
            {".......",
             "....#..",
             "...##..",
             "..##...",
             ".###...",
             "..##...",
             "...##..",
             "....#..",
             "......."}},
    ArtCase{"chevron_right", [](FXDC& dc) { drawChevronRight(dc, 1, 1, 6); },
            {".......",
             ".#.....",
             ".##....",
             "..##...",
             "..###..",
             "..##...",
             ".##....",
             ".#.....",
             "......."}}),
    [](const ::testing::TestParamInfo<ArtCase>& info) { return std::string(info.param.name); });

// typed is the text before the call, code the key, digit the expected return value, and result the
// text after the call.
struct DigitCase {
  const char* typed;
  FXuint code;
  bool digit;
  const char* result;
};

std::ostream& operator<<(std::ostream& out, const DigitCase& c) {
  return out << "'" << c.typed << "' key " << c.code;
}

class DigitRow : public ::testing::TestWithParam<DigitCase> {};

TEST_P(DigitRow, TurnsTheUnshiftedFrenchRowIntoDigits) {
  // mapDigitRow takes the text by reference; the cases expect it rewritten when the call returns
  // true and left as typed when it returns false.
  FXString text(GetParam().typed);
  EXPECT_EQ(mapDigitRow(text, GetParam().code), GetParam().digit);
  EXPECT_STREQ(text.text(), GetParam().result);
}

// Digit keys, on the main row and on the keypad, keep their text and return true. Each other key
// of the row, and the upper-case variants, becomes its digit. The call returns false for any other
// key, for keypad minus, for empty text, and when the text holds more than the key's own
// character, as in the last-but-one case.
INSTANTIATE_TEST_SUITE_P(Keys, DigitRow, ::testing::Values(
    DigitCase{"7", KEY_7, true, "7"}, DigitCase{"0", KEY_KP_0, true, "0"},
    DigitCase{"&", KEY_ampersand, true, "1"}, DigitCase{"\xC3\xA9", KEY_eacute, true, "2"},
    DigitCase{"\"", KEY_quotedbl, true, "3"}, DigitCase{"'", KEY_apostrophe, true, "4"},
    DigitCase{"(", KEY_parenleft, true, "5"}, DigitCase{"-", KEY_minus, true, "6"},
    DigitCase{"\xC3\xA8", KEY_egrave, true, "7"}, DigitCase{"_", KEY_underscore, true, "8"},
    DigitCase{"\xC3\xA7", KEY_ccedilla, true, "9"}, DigitCase{"\xC3\xA0", KEY_agrave, true, "0"},
    DigitCase{"\xC3\x89", KEY_Eacute, true, "2"}, DigitCase{"\xC3\x88", KEY_Egrave, true, "7"},
    DigitCase{"\xC3\x87", KEY_Ccedilla, true, "9"}, DigitCase{"\xC3\x80", KEY_Agrave, true, "0"},
    DigitCase{"a", KEY_a, false, "a"}, DigitCase{")", KEY_parenright, false, ")"},
    DigitCase{"-", KEY_KP_Subtract, false, "-"}, DigitCase{"", KEY_BackSpace, false, ""},
    DigitCase{"\xC3\xA9t", KEY_eacute, false, "\xC3\xA9t"}, DigitCase{",", KEY_comma, false, ","}));

}  // namespace
