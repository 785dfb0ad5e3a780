#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"

using namespace FX;

namespace {

// Colours of the built-in scheme, as its table gives them.
const FXColor arrowColor = FXRGB(0x46, 0x54, 0x59);
const FXColor arrowEndColor = FXRGB(0xA3, 0x9C, 0xAA);
const FXColor edgeColor = FXRGB(0xC6, 0xC6, 0xC6);
const FXColor thumbFrameColor = FXRGB(0x5E, 0x7E, 0xA5);
// Worked by hand for a bar 15 pixels thick. Track and buttons (gradient 12:
// 30, 30, 30 percent and the rest) get bands of 4, 4, 4 and 3 pixels; the
// third, from 8 to 11, is flat #F9F9F9. The thumb (gradient 2: 12, 40, 38
// percent and the rest) gets 1, 6, 5 and 3; the second, from 1 to 6, is
// flat #A6CADE.
const FXint thickness = 15;
const FXint flatTrackAcross = 9;
const FXColor flatTrack = FXRGB(0xF9, 0xF9, 0xF9);
const FXint flatThumbAcross = 4;
const FXColor flatThumb = FXRGB(0xA6, 0xCA, 0xDE);
const FXint length = 200;

// A bar in a window, read back in its own terms: "along" runs from the
// first arrow to the second, "across" from the edge line inwards.
class ScrollBarView : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    applyScheme("Standard", app);
    window = new FXMainWindow(app, "Barres", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 260, 0, 0, 0, 0);
  }
  void TearDown() override { delete window; }

  ThemeScrollBar* makeBar(bool horizontal, FXint range, FXint page, FXint pos) {
    const FXuint fix = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;
    bar = horizontal ? new ThemeScrollBar(window, nullptr, 0, SCROLLBAR_HORIZONTAL | fix, 0, 0, length, thickness)
                     : new ThemeScrollBar(window, nullptr, 0, SCROLLBAR_VERTICAL | fix, 0, 0, thickness, length);
    vertical = !horizontal;
    bar->setRange(range);
    bar->setPage(page);
    bar->setPosition(pos);
    return bar;
  }

  void show() {
    showAndPaint(window);
    ASSERT_EQ(bar->getWidth(), vertical ? thickness : length);
    shown = readWidget(bar);
  }

  void repaint() {
    bar->update();
    app->repaint();
    shown = readWidget(bar);
  }

  FXColor at(FXint along, FXint across) const {
    return vertical ? shown->at(across, along) : shown->at(along, across);
  }

  // How many pixels of a colour the button square starting at "along" holds.
  int countInSquare(FXint start, FXColor color) const {
    int n = 0;
    for (FXint a = start; a < start + thickness; ++a) {
      for (FXint c = 0; c < thickness; ++c) n += at(a, c) == color;
    }
    return n;
  }

  // Rows (along the bar) where the thumb's frame crosses the middle line.
  void thumbEdges(FXint& first, FXint& last) const {
    first = last = -1;
    for (FXint a = 0; a < length; ++a) {
      if (at(a, thickness / 2) == thumbFrameColor) {
        if (first < 0) first = a;
        last = a;
      }
    }
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  ThemeScrollBar* bar = nullptr;
  bool vertical = true;
  std::unique_ptr<PixelProbe> shown;
};

struct ArrowCase {
  bool horizontal;
  bool atFirst, atLast;
};

std::ostream& operator<<(std::ostream& out, const ArrowCase& c) {
  return out << (c.horizontal ? "horizontal" : "vertical") << (c.atFirst ? " at first end" : "")
             << (c.atLast ? " at last end" : "") << (!c.atFirst && !c.atLast ? " in between" : "");
}

class ScrollBarArrows : public ScrollBarView, public ::testing::WithParamInterface<ArrowCase> {};

// The arrow of an end the view has reached takes the end colour, the
// other the plain arrow colour: in each button square only one of them.
TEST_P(ScrollBarArrows, ShowWhichEndTheViewHasReached) {
  const ArrowCase& c = GetParam();
  makeBar(c.horizontal, 1000, 100, 0);
  if (c.horizontal) {
    bar->setAtLeft(c.atFirst);
    bar->setAtRight(c.atLast);
  } else {
    bar->setAtTop(c.atFirst);
    bar->setAtBottom(c.atLast);
  }
  show();
  const FXColor first = c.atFirst ? arrowEndColor : arrowColor;
  const FXColor firstOther = c.atFirst ? arrowColor : arrowEndColor;
  const FXColor last = c.atLast ? arrowEndColor : arrowColor;
  const FXColor lastOther = c.atLast ? arrowColor : arrowEndColor;
  // A chevron of size 7 has two strokes of at least four pixels each side.
  EXPECT_GE(countInSquare(0, first), 12);
  EXPECT_EQ(countInSquare(0, firstOther), 0);
  EXPECT_GE(countInSquare(length - thickness, last), 12);
  EXPECT_EQ(countInSquare(length - thickness, lastOther), 0);
  // The first chevron's point: s = 7, e = 4 and f = 6 put it 6 pixels
  // along the bar and e + s / 2 = 7 across.
  EXPECT_EQ(hexColor(at(6, 7)), hexColor(first));
  // Buttons are shaded across the bar; the outer edge has its own line.
  EXPECT_EQ(hexColor(at(1, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(length - 2, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(length / 2, 0)), hexColor(edgeColor));
}

INSTANTIATE_TEST_SUITE_P(Ends, ScrollBarArrows, ::testing::Values(
    ArrowCase{false, true, false}, ArrowCase{false, false, false}, ArrowCase{false, false, true},
    ArrowCase{true, true, false}, ArrowCase{true, false, false}, ArrowCase{true, false, true}));

class ScrollBarThumb : public ScrollBarView, public ::testing::WithParamInterface<bool> {};

// A flag set after the bar is shown repaints it.
TEST_P(ScrollBarThumb, ArrowChangesColourWhenTheOwnerMovesTheFlag) {
  makeBar(GetParam(), 1000, 100, 900);
  show();
  EXPECT_GT(countInSquare(0, arrowEndColor), 0);
  EXPECT_EQ(countInSquare(length - thickness, arrowEndColor), 0);
  if (GetParam()) {
    bar->setAtLeft(FALSE);
    bar->setAtRight(TRUE);
  } else {
    bar->setAtTop(FALSE);
    bar->setAtBottom(TRUE);
  }
  app->repaint();
  shown = readWidget(bar);
  EXPECT_EQ(countInSquare(0, arrowEndColor), 0);
  EXPECT_GT(countInSquare(length - thickness, arrowEndColor), 0);
}

// Thumb against the first button: its frame starts right after it, the
// track shows only after it.
TEST_P(ScrollBarThumb, AtTheStartTouchesTheFirstButton) {
  makeBar(GetParam(), 1000, 100, 0);
  show();
  FXint first, last;
  thumbEdges(first, last);
  EXPECT_EQ(first, thickness);
  ASSERT_GT(last, first + 4);
  EXPECT_EQ(hexColor(at(first + 2, flatThumbAcross)), hexColor(flatThumb));
  EXPECT_EQ(hexColor(at(last + 1, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(length - thickness - 1, flatTrackAcross)), hexColor(flatTrack));
}

// Thumb against the second button: the track shows only before it.
TEST_P(ScrollBarThumb, AtTheEndTouchesTheSecondButton) {
  makeBar(GetParam(), 1000, 100, 900);
  show();
  FXint first, last;
  thumbEdges(first, last);
  EXPECT_EQ(last, length - thickness - 1);
  EXPECT_EQ(hexColor(at(first - 1, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(thickness, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(last - 2, flatThumbAcross)), hexColor(flatThumb));
}

// In between, the track shows on both sides of the thumb.
TEST_P(ScrollBarThumb, InTheMiddleHasTrackOnBothSides) {
  makeBar(GetParam(), 1000, 100, 450);
  show();
  FXint first, last;
  thumbEdges(first, last);
  EXPECT_GT(first, thickness + 10);
  EXPECT_LT(last, length - thickness - 10);
  EXPECT_EQ(hexColor(at(thickness, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(first - 1, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(last + 1, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_EQ(hexColor(at(length - thickness - 1, flatTrackAcross)), hexColor(flatTrack));
  EXPECT_NE(hexColor(at((first + last) / 2, flatTrackAcross)), hexColor(flatTrack));
}

// With nothing to scroll there is no thumb: the whole track shows.
TEST_P(ScrollBarThumb, WithNothingToScrollShowsTheBareTrack) {
  makeBar(GetParam(), 50, 100, 0);
  show();
  FXint first, last;
  thumbEdges(first, last);
  EXPECT_EQ(first, -1);
  for (FXint a = thickness; a < length - thickness; a += 7) {
    ASSERT_EQ(hexColor(at(a, flatTrackAcross)), hexColor(flatTrack)) << "at " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(BothWays, ScrollBarThumb, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Horizontal" : "Vertical";
                         });

struct ClassCase {
  const char* name;
  const FXMetaClass* base;
};

std::ostream& operator<<(std::ostream& out, const ClassCase& c) { return out << c.name; }

class ViewClasses : public ::testing::TestWithParam<ClassCase> {};

// Programs and the toolkit's own loading find the widgets by these names.
TEST_P(ViewClasses, AreRegisteredUnderTheirOwnNames) {
  const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(GetParam().name);
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->getBaseClass(), GetParam().base);
}

INSTANTIATE_TEST_SUITE_P(Registry, ViewClasses, ::testing::Values(
    ClassCase{"ThemeScrollBar", FXMETACLASS(FXScrollBar)}, ClassCase{"ThemeText", FXMETACLASS(FXText)},
    ClassCase{"ThemeCheckButton", FXMETACLASS(FXCheckButton)}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

}  // namespace
