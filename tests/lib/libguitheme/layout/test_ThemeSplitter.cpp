/*
 * Checks how ThemeSplitter sizes and paints itself. It compares the splitter's default size with
 * FXSplitter's, then reads back painted pixels: plain grey without a picture, the picture's own
 * pixels wherever a part is exposed, and grey where the picture does not reach. It also checks
 * that marked pictures are copied and stretched at each layout, and that the splitter passes its
 * place in an ancestor's picture on to the containers inside it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemeSplitter.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

namespace {

// The grey the splitter paints where no picture covers it; checked pixel for pixel.
const FXColor splitterGrey = FXRGB(0xB4, 0xB4, 0xB4);

class SplitterView : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    // With no padding, the splitter sits at the window's origin; the dark back colour differs from
    // both the grey and the picture.
    window = new FXMainWindow(app, "Separateur", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 200, 0, 0, 0, 0);
    window->setBackColor(FXRGB(20, 40, 60));
  }
  void TearDown() override { delete window; }

  // A horizontal splitter of fixed size, so the areas checked below have known bounds.
  ThemeSplitter* makeSplitter(FXComposite* parent, FXint w, FXint h) {
    return new ThemeSplitter(parent, nullptr, 0, SPLITTER_HORIZONTAL | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                             0, 0, w, h);
  }

  // Every pixel of a rectangle of what the splitter shows.
  template <typename Expected>
  void expectArea(ThemeSplitter* splitter, FXint x, FXint y, FXint w, FXint h, Expected expected) {
    // Reads the splitter once, and stops at the first wrong pixel, naming its coordinates.
    auto shown = readWidget(splitter);
    for (FXint j = y; j < y + h; ++j) {
      for (FXint i = x; i < x + w; ++i) {
        ASSERT_EQ(hexColor(shown->at(i, j)), hexColor(expected(i, j))) << "at " << i << "," << j;
      }
    }
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
};

TEST_F(SplitterView, AsksForNoWidthAndTakesItsParentsColour) {
  ThemeSplitter* splitter = new ThemeSplitter(window);
  FXSplitter* plain = new FXSplitter(window);
  for (FXSplitter* s : {static_cast<FXSplitter*>(splitter), plain}) {
    new FXLabel(s, "gauche assez longue");
    new FXLabel(s, "droite");
  }
  // The plain splitter asks for the labels' width, the themed one for none, and both ask for the
  // same height.
  EXPECT_GT(plain->getDefaultWidth(), 20);
  EXPECT_EQ(splitter->getDefaultWidth(), 0);
  EXPECT_EQ(splitter->getDefaultHeight(), plain->getDefaultHeight());
  EXPECT_EQ(themeKind(splitter), KIND_SPLITTER);
  EXPECT_EQ(splitter->getBackColor(), FXRGB(20, 40, 60));
  EXPECT_EQ(splitter->getBackImage(), nullptr);
}

// The bar between the panes, and everything when there are none, is grey.
TEST_F(SplitterView, WithoutPicturePaintsPlainGrey) {
  ThemeSplitter* splitter = makeSplitter(window, 120, 50);
  // A fixed 40-wide left pane puts the bar at x = 40, spanning getBarSize columns.
  FXFrame* left = new FXFrame(splitter, LAYOUT_FIX_WIDTH, 0, 0, 40);
  new FXFrame(splitter);
  // A splitter with no panes must be grey all over.
  ThemeSplitter* empty = makeSplitter(window, 30, 20);
  showAndPaint(window);
  ASSERT_EQ(left->getWidth(), 40);
  expectArea(splitter, 40, 0, splitter->getBarSize(), 50, [](FXint, FXint) { return splitterGrey; });
  expectArea(empty, 0, 0, 30, 20, [](FXint, FXint) { return splitterGrey; });
}

// Whatever part is exposed shows the picture's pixels at the same place.
TEST_F(SplitterView, WithPicturePaintsItsPixelsWhereverExposed) {
  auto picture = placePicture(app, 120, 50);
  ThemeSplitter* splitter = makeSplitter(window, 120, 50);
  splitter->setImages(picture.get(), nullptr);
  ASSERT_NE(splitter->getBackImage(), nullptr);
  // The splitter keeps a copy of the picture, and that copy takes the splitter's back colour.
  EXPECT_NE(splitter->getBackImage(), picture.get());
  EXPECT_EQ(splitter->getBackImage()->getBackColor(), splitter->getBackColor());
  showAndPaint(window);
  expectArea(splitter, 0, 0, 120, 50, placeColor);
  // Scribble over the window, then expose a part of it only.
  {
    // Drawing red directly on the window bypasses the splitter's own painting; the block ends the
    // drawing before the repaint.
    FXDCWindow dc(splitter);
    dc.setForeground(FXRGB(255, 0, 0));
    dc.fillRectangle(0, 0, 120, 50);
  }
  // Only the 25-by-15 area at (30, 10) is marked for repainting, so red must remain outside it.
  splitter->update(30, 10, 25, 15);
  app->repaint();
  expectArea(splitter, 30, 10, 25, 15, placeColor);
  expectArea(splitter, 0, 0, 30, 10, [](FXint, FXint) { return FXRGB(255, 0, 0); });
  expectArea(splitter, 55, 25, 65, 25, [](FXint, FXint) { return FXRGB(255, 0, 0); });
}

// A picture without marks keeps its size: grey where it does not reach.
TEST_F(SplitterView, PictureSmallerThanTheSplitterLeavesGreyBeyondIt) {
  auto picture = placePicture(app, 50, 30);
  ThemeSplitter* splitter = makeSplitter(window, 80, 40);
  splitter->setImages(picture.get(), nullptr);
  showAndPaint(window);
  // In the 80-by-40 splitter, pixel (10, 10) shows the picture and pixel (60, 10) shows grey,
  // because the picture is only 50 by 30.
  expectArea(splitter, 0, 0, 80, 40, [](FXint x, FXint y) {
    return x < 50 && y < 30 ? placeColor(x, y) : splitterGrey;
  });
}

// Pictures with marks follow the splitter's size; both are copies.
TEST_F(SplitterView, MarkedPicturesAreStretchedAtEachLayout) {
  auto first = placePicture(app, 20, 10);
  first->decode("fond.H5.H15.V3.V7.png");
  auto second = placePicture(app, 20, 10);
  second->decode("autre.H5.H15.V3.V7.png");
  ThemeSplitter* splitter = makeSplitter(window, 90, 40);
  splitter->setImages(first.get(), second.get());
  showAndPaint(window);
  // Both copies are stretched to 90 by 40, while the original stays 20 wide.
  EXPECT_EQ(splitter->getBackImage()->getWidth(), 90);
  EXPECT_EQ(splitter->getBackImage()->getHeight(), 40);
  EXPECT_EQ(splitter->getSecondImage()->getWidth(), 90);
  EXPECT_EQ(first->getWidth(), 20);
  // Widening the splitter to 120 and laying out again stretches both copies again.
  splitter->setWidth(120);
  window->layout();
  EXPECT_EQ(splitter->getBackImage()->getWidth(), 120);
  EXPECT_EQ(splitter->getSecondImage()->getWidth(), 120);
  // Passing two nulls removes both pictures.
  splitter->setImages(nullptr, nullptr);
  EXPECT_EQ(splitter->getBackImage(), nullptr);
  EXPECT_EQ(splitter->getSecondImage(), nullptr);
}

// A container in a splitter in a container with a picture: the label in it
// shows the picture at the sum of the places on the way.
TEST_F(SplitterView, PassesItsPlaceInThePictureOnToItsContainers) {
  auto picture = placePicture(app, 240, 160);
  // A left padding of 13 and a top padding of 7 put the splitter at (13, 7) in the picture.
  ThemeVerticalFrame* outer = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 240, 160,
                                                     13, 0, 7, 0, 0, 0);
  outer->setBack(picture.get());
  ThemeSplitter* splitter = makeSplitter(outer, 200, 100);
  // A fixed 30-wide first pane pushes inner past that pane and the bar; inner's x is read below
  // rather than assumed.
  new FXFrame(splitter, LAYOUT_FIX_WIDTH, 0, 0, 30);
  // Inner has a left padding of 5 and a top padding of 3.
  ThemeVerticalFrame* inner = new ThemeVerticalFrame(splitter, 0, 0, 0, 0, 0, 5, 0, 3, 0, 0, 0);
  // An empty label, so its whole area shows the background picture.
  ThemeLabel* label = new ThemeLabel(inner, "", nullptr, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 30, 20);
  showAndPaint(window);
  EXPECT_EQ(splitter->getOffsetX(), 13);
  EXPECT_EQ(splitter->getOffsetY(), 7);
  // The label's origin in the picture is the splitter's place, plus inner's place in the splitter,
  // plus inner's padding.
  const FXint x = 13 + inner->getX() + 5;
  const FXint y = 7 + inner->getY() + 3;
  EXPECT_EQ(inner->getOffsetX(), 13 + inner->getX());
  EXPECT_EQ(label->getOffsetX(), x);
  EXPECT_EQ(label->getOffsetY(), y);
  auto shown = readWidget(label);
  for (FXint j = 0; j < 20; j += 3) {
    for (FXint i = 0; i < 30; i += 3) {
      ASSERT_EQ(hexColor(shown->at(i, j)), hexColor(placeColor(x + i, y + j))) << "at " << i << "," << j;
    }
  }
}

}  // namespace
