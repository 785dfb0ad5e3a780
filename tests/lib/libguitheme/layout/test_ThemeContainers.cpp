/*
 * Checks the themed containers against the toolkit's own and on their own. A parameterised suite
 * builds each themed frame and switcher next to its toolkit twin with the same options, size,
 * padding, spacing and children, lays both out, and compares every child's place, size and
 * visibility. The Containers fixture paints themed frames over pictures from placePicture and
 * reads pixels back. Those tests check how a frame's place in a picture passes to nested
 * containers, when a border is drawn and how a moved container repaints. Further tests cover
 * disabling, kind tags, class registration, switcher index rules and matrix count checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "common/gui/GuiTestApp.h"
#include "common/gui/Recorder.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemeSplitter.h"
#include "lib/libguitheme/layout/ThemeSwitcher.h"
#include "lib/libguitheme/layout/ThemeTabBook.h"
#include "lib/libguitheme/layout/ThemeTabItem.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themematrix.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

// One parameter set: options given to all six containers, and one layout hint for each of the four
// children that populate adds.
struct FrameCase {
  const char* name;
  FXuint options;
  FXuint hints[4];
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const FrameCase& c) { return out << c.name; }

class FrameLayout : public ::testing::TestWithParam<FrameCase> {
protected:
  void SetUp() override {
    // Skipping in SetUp ends the test before its body runs, so the body needs no display check of
    // its own.
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
  }
};

// Four children of different sizes with the case's hints; the third is a
// fixed-size one when its hints ask for it.
void populate(FXComposite* frame, const FXuint (&hints)[4]) {
  // Texts of different lengths, one of them on two lines, so no two children have the same default
  // size.
  const char* texts[] = {"Nom du magasin", "x", "Dossier\nd'installation", "yy"};
  for (int i = 0; i < 4; ++i) {
    // The fixed place and size come from the index: child i is at (3i, 5i) and measures 40+i by
    // 17+i, so the third child (i = 2) is at (6, 10) and measures 42 by 19.
    FXLabel* label = new FXLabel(frame, texts[i], nullptr, LABEL_NORMAL | hints[i], 3 * i, 5 * i, 40 + i, 17 + i);
    // A left padding of 0 to 3 makes the default widths differ further.
    label->setPadLeft(i);
  }
}

// Compares the containers' default and actual sizes, then walks both child lists in step,
// comparing each child's place, size and visibility until either list ends.
void expectSamePlaces(FXComposite* themed, FXComposite* plain) {
  EXPECT_EQ(themed->getDefaultWidth(), plain->getDefaultWidth());
  EXPECT_EQ(themed->getDefaultHeight(), plain->getDefaultHeight());
  // ASSERT returns from this helper only: if the container sizes differ, the child comparison is
  // skipped for this pair.
  ASSERT_EQ(themed->getWidth(), plain->getWidth());
  ASSERT_EQ(themed->getHeight(), plain->getHeight());
  int i = 0;
  for (FXWindow *a = themed->getFirst(), *b = plain->getFirst(); a && b; a = a->getNext(), b = b->getNext(), ++i) {
    EXPECT_EQ(a->getX(), b->getX()) << "child " << i;
    EXPECT_EQ(a->getY(), b->getY()) << "child " << i;
    EXPECT_EQ(a->getWidth(), b->getWidth()) << "child " << i;
    EXPECT_EQ(a->getHeight(), b->getHeight()) << "child " << i;
    // Visibility matters for the switcher, which shows only its current child.
    EXPECT_EQ(a->shown(), b->shown()) << "child " << i;
  }
}

// Each themed frame beside the toolkit frame of the same role, both given
// the same children and the same size.
TEST_P(FrameLayout, PlacesChildrenAsTheToolkitFrames) {
  const FrameCase& c = GetParam();
  // Large enough for three pairs in a two-column grid: the widest row is 400 + 400, and the rows
  // are 200 + 90 + 80 high.
  FXMainWindow* window = new FXMainWindow(guiTestApp(), "Frames", nullptr, nullptr, DECOR_ALL, 0, 0, 900, 700);
  FXMatrix* grid = new FXMatrix(window, 2, MATRIX_BY_COLUMNS | LAYOUT_FILL);
  // Fixed width and height give both twins the same outer size, so their children's places can be
  // compared directly.
  const FXuint outer = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;
  // After the size come the left, right, top and bottom padding, then the horizontal and vertical
  // spacing, the same for both twins; the switchers take no spacing.
  FXComposite* themed[3] = {
      new ThemeVerticalFrame(grid, c.options | outer, 0, 0, 300, 200, 3, 5, 7, 9, 4, 11),
      new ThemeHorizontalFrame(grid, c.options | outer, 0, 0, 400, 90, 3, 5, 7, 9, 4, 11),
      new ThemeSwitcher(grid, c.options | outer, 0, 0, 150, 80, 3, 5, 7, 9)};
  FXComposite* plain[3] = {
      new FXVerticalFrame(grid, c.options | outer, 0, 0, 300, 200, 3, 5, 7, 9, 4, 11),
      new FXHorizontalFrame(grid, c.options | outer, 0, 0, 400, 90, 3, 5, 7, 9, 4, 11),
      new FXSwitcher(grid, c.options | outer, 0, 0, 150, 80, 3, 5, 7, 9)};
  for (int k = 0; k < 3; ++k) {
    populate(themed[k], c.hints);
    populate(plain[k], c.hints);
  }
  // Reorder so that each themed frame sits beside its toolkit twin.
  for (int k = 0; k < 3; ++k) plain[k]->reparent(grid, themed[k]->getNext());
  window->create();
  window->show(PLACEMENT_SCREEN);
  // Layout goes from the top down, so each container has its final size before it places its own
  // children.
  window->layout();
  grid->layout();
  for (int k = 0; k < 3; ++k) {
    themed[k]->layout();
    plain[k]->layout();
    // Tags any failure in this pair with the themed class's name.
    SCOPED_TRACE(themed[k]->getClassName());
    expectSamePlaces(themed[k], plain[k]);
  }
  // Showing the third child, which has a fixed place and size in some cases, and laying out again
  // checks that both switchers place a newly shown child alike.
  static_cast<ThemeSwitcher*>(themed[2])->setCurrent(2);
  static_cast<FXSwitcher*>(plain[2])->setCurrent(2);
  themed[2]->layout();
  plain[2]->layout();
  expectSamePlaces(themed[2], plain[2]);
  // Deleting the main window deletes the grid and every container and label in it.
  delete window;
}

// Each case's options go to all six containers, so flags such as the switcher's collapse flags
// reach the frames as well. The name generator at the end uses each case's name as the test
// suffix.
INSTANTIATE_TEST_SUITE_P(Hints, FrameLayout, ::testing::Values(
    FrameCase{"plain", 0, {0, 0, 0, 0}},
    FrameCase{"fill_proportional", FRAME_THICK,
              {LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, LAYOUT_FILL_X | LAYOUT_FILL_Y, LAYOUT_FILL_Y}},
    FrameCase{"centred_and_far", FRAME_LINE,
              {LAYOUT_CENTER_X | LAYOUT_CENTER_Y, LAYOUT_RIGHT | LAYOUT_BOTTOM, LAYOUT_CENTER_Y, LAYOUT_RIGHT}},
    FrameCase{"fixed_place_and_size", 0,
              {LAYOUT_FIX_X | LAYOUT_FIX_Y, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT | LAYOUT_FILL,
               LAYOUT_FIX_X | LAYOUT_FIX_Y | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, LAYOUT_FILL}},
    FrameCase{"uniform", PACK_UNIFORM_WIDTH | PACK_UNIFORM_HEIGHT, {LAYOUT_FILL_X, 0, LAYOUT_RIGHT, LAYOUT_FILL_Y}},
    FrameCase{"collapsed_switcher", SWITCHER_HCOLLAPSE | SWITCHER_VCOLLAPSE,
              {0, LAYOUT_FILL, LAYOUT_CENTER_X, LAYOUT_BOTTOM | LAYOUT_RIGHT}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

class Containers : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new FXMainWindow(app, "Containers", nullptr, nullptr, DECOR_ALL, 0, 0, 400, 300);
    // A distinct back colour, so tests can check that themed containers inherit it.
    window->setBackColor(FXRGB(200, 100, 50));
  }
  void TearDown() override { delete window; }
  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
};

// An inner frame without a picture shows the outer frame's picture behind
// it, shifted by its place, so that the two join without a seam.
TEST_F(Containers, InnerFrameShowsTheOuterPictureAtItsOffset) {
  // A picture whose pixel at (x, y) the tests compare with placeColor(x, y).
  auto picture = placePicture(app, 220, 160);
  // A left padding of 13 and a top padding of 21 put outer's first child at (13, 21), which
  // becomes middle's place in the picture.
  ThemeVerticalFrame* outer = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                     0, 0, 220, 160, 13, 0, 21, 0, 0, 0);
  outer->setBack(picture.get());
  ThemeHorizontalFrame* middle = new ThemeHorizontalFrame(outer, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                          0, 0, 150, 100, 7, 0, 5, 0, 0, 0);
  ThemeVerticalFrame* inner = new ThemeVerticalFrame(middle, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                     0, 0, 60, 40, 0, 0, 0, 0, 0, 0);
  showAndPaint(window);
  EXPECT_EQ(middle->getOffsetX(), 13);
  EXPECT_EQ(middle->getOffsetY(), 21);
  // Places add up along the chain: inner is at (7, 5) in middle, which is at (13, 21), so inner's
  // origin falls on picture point (20, 26).
  EXPECT_EQ(inner->getOffsetX(), 13 + 7);
  EXPECT_EQ(inner->getOffsetY(), 21 + 5);
  auto shown = readWidget(inner);
  for (FXint y = 0; y < 40; y += 3) {
    for (FXint x = 0; x < 60; x += 3) {
      // Every third pixel of inner must match the picture at (20 + x, 26 + y); for example, inner
      // pixel (3, 6) shows picture point (23, 32).
      ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(placeColor(20 + x, 26 + y))) << "at " << x << "," << y;
    }
  }
  auto around = readWidget(outer);
  // Just outside middle's corner and near the far corner, outer shows its picture unshifted.
  EXPECT_EQ(hexColor(around->at(12, 20)), hexColor(placeColor(12, 20)));
  EXPECT_EQ(hexColor(around->at(200, 150)), hexColor(placeColor(200, 150)));
}

// A picture with marks is stretched to the container and brings its own
// frame; one without marks gets the packer's frame drawn over it.
TEST_F(Containers, FrameDrawnOnlyOverPicturesWithoutMarks) {
  auto plain = placePicture(app, 50, 40);
  auto sliced = placePicture(app, 50, 40);
  sliced->decode("fond.H10.H40.V10.V30.png");
  ThemeHorizontalFrame* row = new ThemeHorizontalFrame(window, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Both frames ask for a line border in an unusual colour, so border pixels can be told apart
  // from picture pixels.
  ThemeVerticalFrame* framed = new ThemeVerticalFrame(row, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                      0, 0, 50, 40);
  ThemeVerticalFrame* stretched = new ThemeVerticalFrame(row, FRAME_LINE | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                         0, 0, 70, 40);
  framed->setBorderColor(FXRGB(1, 2, 3));
  stretched->setBorderColor(FXRGB(1, 2, 3));
  framed->setBack(plain.get());
  stretched->setBack(sliced.get());
  showAndPaint(window);
  auto a = readWidget(framed);
  // The corner and the middle of the bottom edge are border; the centre at 179 is picture.
  EXPECT_EQ(hexColor(a->at(0, 0)), hexColor(FXRGB(1, 2, 3)));
  EXPECT_EQ(hexColor(a->at(25, 39)), hexColor(FXRGB(1, 2, 3)));
  EXPECT_EQ(hexColor(a->at(25, 20)), hexColor(placeColor(25, 20)));
  // The 50-wide marked picture now spans the 70-wide frame.
  ASSERT_EQ(stretched->getBack()->getWidth(), 70);
  auto b = readWidget(stretched);
  // The corner shows the picture, not the border colour: no frame is drawn over a marked picture.
  EXPECT_EQ(hexColor(b->at(0, 0)), hexColor(placeColor(0, 0)));
  // The last band, kept as it is, now ends at the stretched width.
  EXPECT_EQ(hexColor(b->at(69, 39)), hexColor(placeColor(49, 39)));
  // A point near the origin stays where it is in the stretched picture.
  EXPECT_EQ(hexColor(b->at(5, 5)), hexColor(placeColor(5, 5)));
}

// A container with a transparent picture of its own, moved inside its
// parent, shows the parent's picture from its new place.
TEST_F(Containers, MovedContainerComposesItsPictureAgain) {
  auto picture = placePicture(app, 220, 160);
  auto clear = std::make_unique<ThemeImage>(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, 50, 30);
  for (FXint y = 0; y < 30; ++y) {
    // The left 25 columns are fully transparent and the rest opaque green, so one half shows what
    // lies behind the frame and the other what the frame's own picture draws.
    for (FXint x = 0; x < 50; ++x) clear->setPixel(x, y, x < 25 ? FXRGBA(0, 0, 0, 0) : FXRGB(5, 250, 5));
  }
  ThemeVerticalFrame* outer = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                     0, 0, 220, 160, 10, 0, 12, 0, 0, 0);
  outer->setBack(picture.get());
  ThemeVerticalFrame* inner = new ThemeVerticalFrame(outer, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                     0, 0, 50, 30, 0, 0, 0, 0, 0, 0);
  inner->setBack(clear.get());
  showAndPaint(window);
  auto before = readWidget(inner);
  // Through the transparent half, inner (3, 4) shows the outer picture at (10 + 3, 12 + 4).
  EXPECT_EQ(hexColor(before->at(3, 4)), hexColor(placeColor(13, 16)));
  EXPECT_EQ(hexColor(before->at(30, 4)), hexColor(FXRGB(5, 250, 5)));
  // The new padding moves inner to (40, 50) in the picture.
  outer->setPadLeft(40);
  outer->setPadTop(50);
  window->layout();
  // Flushing, handling pending events and repainting make the moved frame draw again before its
  // pixels are read.
  app->flush(TRUE);
  app->runWhileEvents();
  app->repaint();
  EXPECT_EQ(inner->getOffsetX(), 40);
  EXPECT_EQ(inner->getOffsetY(), 50);
  auto after = readWidget(inner);
  // The same pixel now shows picture point (43, 54), while the opaque half is unchanged.
  EXPECT_EQ(hexColor(after->at(3, 4)), hexColor(placeColor(43, 54)));
  EXPECT_EQ(hexColor(after->at(30, 4)), hexColor(FXRGB(5, 250, 5)));
}

TEST_F(Containers, DisableReachesButtonsAndFieldsNotLabelsNorTheFrame) {
  ThemeVerticalFrame* frame = new ThemeVerticalFrame(window);
  ThemeButton* button = new ThemeButton(frame, "Suivant");
  ThemeTextField* field = new ThemeTextField(frame, 10);
  ThemeLabel* label = new ThemeLabel(frame, "Nom");
  ThemeMatrix* grid = new ThemeMatrix(frame, 1);
  ThemeButton* deep = new ThemeButton(grid, "Annuler");
  // The frame's state is recorded first, so the check at 232 holds whatever the default is.
  const bool frameEnabled = frame->isEnabled();
  frame->disable();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(field->isEnabled());
  EXPECT_FALSE(deep->isEnabled());
  EXPECT_TRUE(label->isEnabled());
  EXPECT_EQ(frame->isEnabled(), frameEnabled);
  // Enabling again reaches the button inside the nested matrix as well.
  frame->enable();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(deep->isEnabled());
}

TEST_F(Containers, KindsAndRegistryNames) {
  ThemeVerticalFrame* frame = new ThemeVerticalFrame(window);
  // The back colour comes from the main window's colour set in SetUp.
  EXPECT_EQ(frame->getBackColor(), FXRGB(200, 100, 50));
  FXWindow* made[] = {new ThemePacker(frame), frame, new ThemeHorizontalFrame(frame), new ThemeMatrix(frame),
                      new ThemeSwitcher(frame)};
  for (FXWindow* w : made) {
    EXPECT_EQ(themeKind(w), KIND_CONTAINER) << w->getClassName();
    // Looking up the class name must give back the very metaclass the object reports.
    const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(w->getClassName());
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta, w->getMetaClass());
  }
  // ThemeMatrix derives from ThemePacker, not from FXMatrix.
  EXPECT_EQ(FXMETACLASS(ThemePacker)->getBaseClass(), FXMETACLASS(FXPacker));
  EXPECT_EQ(FXMETACLASS(ThemeMatrix)->getBaseClass(), FXMETACLASS(ThemePacker));
}

// Programs and the toolkit's own loading find the splitter, the tab book and
// its items by these names.
TEST(LayoutViews, AreRegisteredUnderTheirOwnNames) {
  // Each row gives a registered name, the metaclass it must resolve to and that class's expected
  // base. The test only reads the class registry, so it needs no display and has no skip.
  const struct {
    const char* name;
    const FXMetaClass* own;
    const FXMetaClass* base;
  } classes[] = {
    {"ThemeSplitter", FXMETACLASS(ThemeSplitter), FXMETACLASS(FXSplitter)},
    {"ThemeTabBook", FXMETACLASS(ThemeTabBook), FXMETACLASS(FXTabBook)},
    {"ThemeTabItem", FXMETACLASS(ThemeTabItem), FXMETACLASS(FXTabItem)},
  };
  for (const auto& c : classes) {
    EXPECT_EQ(FXMetaClass::getMetaClassFromName(c.name), c.own) << c.name;
    EXPECT_EQ(c.own->getBaseClass(), c.base) << c.name;
  }
}

TEST_F(Containers, SwitcherIgnoresOutOfRangeAndCurrentIndices) {
  // Recorder counts the messages the switcher sends to its target.
  Recorder target;
  ThemeSwitcher* switcher = new ThemeSwitcher(window);
  switcher->setTarget(&target);
  switcher->setSelector(4);
  new ThemeLabel(switcher, "un");
  new ThemeLabel(switcher, "deux");
  // Index 0 is already current, and -1 and 2 are out of range for two children, so none of these
  // three calls changes the child or sends a message.
  switcher->setCurrent(0, TRUE);
  switcher->setCurrent(-1, TRUE);
  switcher->setCurrent(2, TRUE);
  EXPECT_EQ(target.count(SEL_COMMAND), 0);
  EXPECT_EQ(switcher->getCurrent(), 0);
  // A real change sends exactly one SEL_COMMAND.
  switcher->setCurrent(1, TRUE);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
  // ID_OPEN_FIRST returns to child 0.
  switcher->handle(nullptr, FXSEL(SEL_COMMAND, ThemeSwitcher::ID_OPEN_FIRST), nullptr);
  EXPECT_EQ(switcher->getCurrent(), 0);
  // Starting at -1 shows that ID_GETINTVALUE really wrote the current index.
  FXint value = -1;
  switcher->handle(nullptr, FXSEL(SEL_COMMAND, FXWindow::ID_GETINTVALUE), &value);
  EXPECT_EQ(value, 0);
}

TEST_F(Containers, MatrixRejectsBadCounts) {
  ThemeMatrix* grid = new ThemeMatrix(window, 2, MATRIX_BY_COLUMNS);
  // EXPECT_DEATH runs the call in a child process and matches its message: the setters abort on a
  // bad count, whereas the constructor clamps (see CountIsClampedAndKindSet).
  EXPECT_DEATH(grid->setNumColumns(512), "ThemeMatrix::setNumColumns: bad number of columns specified");
  EXPECT_DEATH(grid->setNumRows(0), "ThemeMatrix::setNumRows: bad number of rows specified");
  grid->setNumColumns(3);
  EXPECT_EQ(grid->getNumColumns(), 3);
  grid->setNumRows(5);  // ordered by columns: the row count follows the children
  // The column count is left unchanged.
  EXPECT_EQ(grid->getNumColumns(), 3);
}

}  // namespace
