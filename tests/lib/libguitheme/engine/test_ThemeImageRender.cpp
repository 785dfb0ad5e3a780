#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Wait.h"
#include "common/gui/GuiTestApp.h"
#include "common/gui/ThemeImageTestKit.h"
#include "lib/libguitheme/engine/ThemeImage.h"

using namespace FX;

namespace {

// The composite worked out independently of the image code: the lowest
// opaque level's colour (or the back colour when none is), with every
// level below it blended over it by its own alpha.
FXColor expectedComposite(const std::vector<const ThemeImage*>& stack, FXint i, FXint j, FXColor back) {
  std::vector<FXColor> under;
  FXint dx = 0, dy = 0;
  for (const ThemeImage* level : stack) {
    under.push_back(level->getPixel(i + dx, j + dy));
    dx += level->getX();
    dy += level->getY();
  }
  size_t k = 0;
  while (k < under.size() && FXALPHAVAL(under[k]) != 255) ++k;
  FXint rgb[3] = {FXREDVAL(back), FXGREENVAL(back), FXBLUEVAL(back)};
  if (k < under.size()) {
    rgb[0] = FXREDVAL(under[k]);
    rgb[1] = FXGREENVAL(under[k]);
    rgb[2] = FXBLUEVAL(under[k]);
  }
  while (k-- > 0) {
    const FXint a = FXALPHAVAL(under[k]);
    const FXint p[3] = {FXREDVAL(under[k]), FXGREENVAL(under[k]), FXBLUEVAL(under[k])};
    for (int c = 0; c < 3; ++c) rgb[c] = (rgb[c] + ((p[c] - rgb[c]) * a) / 256 - ((p[c] - rgb[c]) * a % 256 < 0 ? 1 : 0)) & 0xFF;
  }
  return FXRGB(rgb[0], rgb[1], rgb[2]);
}

class ThemeImageRender : public testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    // Root 40 x 30: opaque on the left half, transparent on the right.
    root = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 40, 30);
    for (FXint j = 0; j < 30; ++j) {
      for (FXint i = 0; i < 40; ++i) root->setPixel(i, j, i < 20 ? FXRGBA(10 + i, 20 + j, 30, 255) : FXRGBA(255, 0, 255, 0));
    }
    // Middle 30 x 20 at (5, 5): opaque top rows, translucent below, transparent bottom right.
    middle = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 30, 20);
    for (FXint j = 0; j < 20; ++j) {
      for (FXint i = 0; i < 30; ++i) {
        middle->setPixel(i, j, j < 10 ? FXRGBA(100, i, j, 255) : i < 20 ? FXRGBA(0, 200, 100, 128) : FXRGBA(1, 1, 1, 0));
      }
    }
    // Leaf 20 x 12 at (4, 3): columns opaque, transparent and faint in turn.
    leaf = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 20, 12);
    for (FXint j = 0; j < 12; ++j) {
      for (FXint i = 0; i < 20; ++i) {
        const FXColor kinds[] = {FXRGBA(1, 2, 3, 255), FXRGBA(9, 9, 9, 0), FXRGBA(250, 40, 90, 64)};
        leaf->setPixel(i, j, kinds[i % 3]);
      }
    }
    middle->setParent(root.get());
    middle->setX(5);
    middle->setY(5);
    leaf->setBackColor(FXRGB(77, 88, 99));
    leaf->setParent(middle.get());
    leaf->setX(4);
    leaf->setY(3);
  }

  void TearDown() override {
    delete window;
    leaf.reset();
    middle.reset();
    root.reset();
  }

  // What a window of the test shows at (x, y, w, h), read back through a
  // toolkit image of its own.
  std::vector<FXColor> readWindow(FXint x, FXint y, FXint w, FXint h) {
    FXImage shot(app, nullptr, IMAGE_KEEP | IMAGE_OWNED, w, h);
    shot.create();
    {
      FXDCWindow dc(&shot);
      dc.drawArea(window, x, y, w, h, 0, 0);
    }
    shot.restore();
    return std::vector<FXColor>(shot.getData(), shot.getData() + w * h);
  }

  std::vector<FXColor> composite(const ThemeImage& image, const std::vector<const ThemeImage*>& stack) {
    std::vector<FXColor> expected;
    for (FXint j = 0; j < image.getHeight(); ++j) {
      for (FXint i = 0; i < image.getWidth(); ++i) expected.push_back(expectedComposite(stack, i, j, image.getBackColor()));
    }
    return expected;
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  std::unique_ptr<ThemeImage> root, middle, leaf;
};

TEST_F(ThemeImageRender, DrawAreaPutsTheCompositeOnTheWindow) {
  window = new FXMainWindow(app, "render", nullptr, nullptr, DECOR_NONE, 0, 0, 60, 40);
  window->setBackColor(FXRGB(255, 255, 255));
  window->create();
  window->show();
  leaf->create();
  ASSERT_NE(leaf->id(), 0u);
  const std::vector<FXColor> expected = composite(*leaf, {leaf.get(), middle.get(), root.get()});

  // The three cases by hand: an opaque leaf pixel, a transparent one over
  // the opaque middle (5+4+1, 5+3+0 -> middle (5, 3) = 100, 5, 3), and one
  // where every level is transparent (leaf (16, 8) -> middle (20, 11) ->
  // root (25, 16)).
  EXPECT_EQ(expected[0 * 20 + 0], FXRGB(1, 2, 3));
  EXPECT_EQ(expected[0 * 20 + 1], FXRGB(100, 5, 3));
  EXPECT_EQ(expected[8 * 20 + 16], FXRGB(77, 88, 99));

  // Paint until the window keeps what was drawn (it may still be exposed).
  std::vector<FXColor> shown;
  bool same = waitUntil([&] {
    app->runWhileEvents();
    {
      FXDCWindow dc(window);
      dc.drawArea(leaf.get(), 0, 0, 20, 12, 7, 9);
    }
    app->flush(true);
    shown = readWindow(7, 9, 20, 12);
    return shown == expected;
  }, 5000, 20);
  EXPECT_TRUE(same);
  for (size_t k = 0; k < expected.size() && k < shown.size(); ++k) {
    ASSERT_EQ(shown[k], expected[k]) << "pixel " << k % 20 << "," << k / 20;
  }

  // The middle image composited over the root only.
  middle->create();
  middle->restore();
  EXPECT_EQ(pixelsOf(*middle), composite(*middle, {middle.get(), root.get()}));
}

TEST_F(ThemeImageRender, RestoreReadsTheCompositeWithOpaqueAlpha) {
  leaf->create();
  const std::vector<FXColor> expected = composite(*leaf, {leaf.get(), middle.get(), root.get()});
  leaf->restore();
  EXPECT_EQ(pixelsOf(*leaf), expected);
}

TEST_F(ThemeImageRender, AnImageOutsideItsParentRendersNothing) {
  ThemeImage parent(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 100, 20);
  for (FXint j = 0; j < 20; ++j) {
    for (FXint i = 0; i < 100; ++i) parent.setPixel(i, j, FXRGBA(i, j, 50, 255));
  }
  auto child = plainImage(app, 10, 20, FXRGBA(0, 0, 0, 0));
  child->setParent(&parent);
  child->setX(95);
  testing::internal::CaptureStdout();
  child->create();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Débordement image du parent (105,100) (20,20)\n");

  // A bitmap that was rendered keeps what it held.
  child->setX(90);
  child->create();
  const std::vector<FXColor> before = composite(*child, {child.get(), &parent});
  parent.resize2(50, 40);
  testing::internal::CaptureStdout();
  child->render();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Débordement image du parent (100,50) (20,40)\n");
  child->restore();
  EXPECT_EQ(pixelsOf(*child), before);
}

TEST_F(ThemeImageRender, AnAncestorOutsideItsParentEndsTheStack) {
  // Leaf columns 25..29 of the middle image lie past the 20-wide root:
  // the root is left out and the transparent middle shows the back colour.
  ThemeImage small(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 20, 20);
  small.fill(FXRGBA(0, 0, 255, 255));
  auto wide = plainImage(app, 30, 10, FXRGBA(0, 0, 0, 0));
  auto child = plainImage(app, 5, 5, FXRGBA(0, 0, 0, 0));
  wide->setParent(&small);
  child->setParent(wide.get());
  child->setX(25);
  child->setBackColor(FXRGB(7, 7, 7));
  testing::internal::CaptureStdout();
  child->create();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Débordement image du parent (30,20) (5,20)\n");
  child->restore();
  for (FXColor p : pixelsOf(*child)) EXPECT_EQ(p, FXRGB(7, 7, 7));
  // Inside the root, the root shows through (restore took the composite
  // as the child's pixels: make it transparent again).
  child->fill(FXRGBA(0, 0, 0, 0));
  child->setX(10);
  child->create();
  child->restore();
  for (FXColor p : pixelsOf(*child)) EXPECT_EQ(p, FXRGB(0, 0, 255));
}

TEST_F(ThemeImageRender, OnlyChangesThatShowDropTheBitmap) {
  leaf->create();
  leaf->setParent(middle.get());
  leaf->setX(4);
  leaf->setBackColor(FXRGB(77, 88, 99));
  leaf->scalePixels(10, 6);
  EXPECT_NE(leaf->id(), 0u);
  leaf->setX(5);
  EXPECT_EQ(leaf->id(), 0u);
  leaf->create();
  leaf->setBackColor(FXRGB(1, 1, 1));
  EXPECT_EQ(leaf->id(), 0u);
  leaf->create();
  leaf->setParent(root.get());
  EXPECT_EQ(leaf->id(), 0u);
  leaf->create();
  leaf->fill(0);
  EXPECT_EQ(leaf->id(), 0u);
  leaf->create();
  leaf->scale(8, 4);
  EXPECT_EQ(leaf->id(), 0u);
}

TEST_F(ThemeImageRender, WithoutKeepThePixelsGoAfterCreate) {
  ThemeImage image(app, nullptr, IMAGE_OWNED, 4, 4);
  image.fill(FXRGBA(1, 2, 3, 255));
  image.create();
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_FALSE(image.getOptions() & IMAGE_OWNED);
  image.restore();
  ASSERT_NE(image.getData(), nullptr);
  EXPECT_EQ(image.getPixel(3, 3), FXRGB(1, 2, 3));
}

}  // namespace
