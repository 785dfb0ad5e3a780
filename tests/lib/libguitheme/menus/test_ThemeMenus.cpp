/*
 * Pixel tests of the themed menu widgets under the "Standard" scheme. Each test builds a pane
 * item, a menu title, a menu button or a combo box in a 320 x 240 main window, paints it and reads
 * its pixels back with readWidget. Items and titles are checked idle and then active (by focus or
 * a posted ID_POST), and buttons closed, posted and disabled. halves gives two flat bands, so the
 * colour change falls at row h * 50 / 100, which the tests compute themselves. The combo's corners
 * are compared with the picture placed under them, and a last test checks that each menu class is
 * registered by name over the expected base class.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/menus/ThemeComboBox.h"
#include "lib/libguitheme/menus/ThemeMenuBar.h"
#include "lib/libguitheme/menus/ThemeMenuButton.h"
#include "lib/libguitheme/menus/ThemeMenuButton2.h"
#include "lib/libguitheme/menus/ThemeMenuCascade.h"
#include "lib/libguitheme/menus/ThemeMenuCommand.h"
#include "lib/libguitheme/menus/ThemeMenuPane.h"
#include "lib/libguitheme/menus/ThemeMenuTitle.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

// Each colour differs from the others and from the scheme's, so a read-back pixel equal to one of
// them tells which paint produced it.
const FXColor upper = FXRGB(200, 40, 40);
const FXColor lower = FXRGB(40, 40, 200);
const FXColor paneBack = FXRGB(250, 240, 210);
const FXColor itemText = FXRGB(0, 130, 0);
const FXColor itemSelText = FXRGB(170, 0, 170);

// Two flat bands: the top half (rounded down) in one colour, the rest in
// the other, whatever the size it is scaled to.
ThemeGradient* halves(FXColor top, FXColor bottom) {
  // Both ends of each band are the same colour, so no row holds a blend; the tests expect the
  // first band to fill rows below h * 50 / 100, e.g. rows 0 to 10 of a 23-row item (23 * 50 / 100
  // = 11) and rows 11 to 22 in the second colour.
  ThemeGradient* g = new ThemeGradient;
  g->appendBand(top, top, 50);
  g->appendBand(bottom, bottom, 0);
  return g;
}

// Scans every pixel of the w by h area and stops at the first exact match, so a single pixel of
// the colour is enough; the tests use it to see whether a label was drawn in a given text colour
// anywhere.
bool holdsColor(const PixelProbe& shown, FXint w, FXint h, FXColor color) {
  for (FXint y = 0; y < h; ++y) {
    for (FXint x = 0; x < w; ++x) {
      if (shown.at(x, y) == color) return true;
    }
  }
  return false;
}

// Shared fixture: the app, the scheme and the main window are made in SetUp, while pane stays null
// until makePane, so TearDown only touches a pane that a test built.
class ThemedMenus : public ::testing::Test {
protected:
  void SetUp() override {
    // Without a display every test of the suite is skipped, not failed; derived fixtures must
    // check IsSkipped before using app.
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    applyScheme("Standard", app);
    window = new FXMainWindow(app, "Menus", nullptr, nullptr, DECOR_ALL, 0, 0, 320, 240, 0, 0, 0, 0);
  }
  void TearDown() override {
    // A pane that was popped up is taken down before the window and then the pane are deleted.
    if (pane) pane->popdown();
    delete window;
    delete pane;
  }

  // Flushes pending requests, handles every queued event and then the outstanding repaints, so a
  // readWidget that follows sees the state just set.
  void repaint() {
    app->flush(TRUE);
    app->runWhileEvents();
    app->repaint();
  }

  // A pane popped up at a fixed place, its items built with its look.
  ThemeMenuPane* makePane(bool gradient) {
    // The back colour, item colours and optional gradient are set before any item is added,
    // because items take their colours from the pane when they are built: the item test checks
    // them right after construction, before create.
    pane = new ThemeMenuPane(window);
    pane->setBackColor(paneBack);
    pane->setItemColors(itemText, itemSelText);
    if (gradient) pane->setItemGradient(halves(upper, lower));
    return pane;
  }

  // The window is created before the pane, then the pane pops up at (40, 40) with no owner window;
  // repaint makes its pixels ready for reading.
  void popUp() {
    window->create();
    pane->create();
    pane->popup(nullptr, 40, 40);
    repaint();
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  ThemeMenuPane* pane = nullptr;
};

// One item case: cascade picks a ThemeMenuCascade over a ThemeMenuCommand, gradient whether the
// pane gets the two-band gradient; name names the instantiated test.
struct ItemCase {
  const char* name;
  bool cascade;
  bool gradient;
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const ItemCase& c) {
  return out << c.name;
}

class MenuItemLook : public ThemedMenus, public ::testing::WithParamInterface<ItemCase> {};

// Highlighted, an item shows the pane's gradient when the pane has one
// (top half one colour, bottom half the other) and keeps its background
// otherwise; its label switches to the highlighted text colour either way.
TEST_P(MenuItemLook, HighlightPaintsTheGradientOrNothing) {
  const ItemCase& c = GetParam();
  makePane(c.gradient);
  // Both kinds are used through FXMenuCaption, their common base, so the colour getters below
  // apply to either; only the command item gets an accelerator text.
  FXMenuCaption* item = c.cascade ? static_cast<FXMenuCaption*>(new ThemeMenuCascade(pane, "IIIIHHHH"))
                                  : static_cast<FXMenuCaption*>(new ThemeMenuCommand(pane, "IIIIHHHH"));
  if (!c.cascade) static_cast<ThemeMenuCommand*>(item)->setAccelText("Ctrl-HH");
  // Checked before create and popup: the colours came from the pane at construction.
  EXPECT_EQ(item->getBackColor(), paneBack);
  EXPECT_EQ(item->getTextColor(), itemText);
  EXPECT_EQ(item->getSelTextColor(), itemSelText);
  popUp();
  const FXint w = item->getWidth(), h = item->getHeight();
  // The row checks below read row 0, row h - 1 and every row in between; an item too short fails
  // here rather than in a misleading colour comparison.
  ASSERT_GT(h, 6);
  auto idle = readWidget(item);
  // Column 1 on the top and bottom rows lies outside the label, so while idle it must show the
  // pane's back colour, and the label must use only the normal text colour.
  EXPECT_EQ(hexColor(idle->at(1, 0)), hexColor(paneBack));
  EXPECT_EQ(hexColor(idle->at(1, h - 1)), hexColor(paneBack));
  EXPECT_TRUE(holdsColor(*idle, w, h, itemText));
  EXPECT_FALSE(holdsColor(*idle, w, h, itemSelText));

  // Focus makes the item active without any pointer event; it is asserted before painting so a
  // failure is not blamed on the pixels.
  item->setFocus();
  ASSERT_TRUE(item->isActive());
  repaint();
  auto active = readWidget(item);
  // For h = 21, split = 10: rows 0 to 9 must show the upper colour and rows 10 to 20 the lower, in
  // both column 1 and column w - 2.
  const FXint split = h * 50 / 100;
  if (c.gradient) {
    for (FXint y = 0; y < h; ++y) {
      // ASSERT stops at the first wrong row, whose number the message gives.
      ASSERT_EQ(hexColor(active->at(1, y)), hexColor(y < split ? upper : lower)) << "row " << y;
      ASSERT_EQ(hexColor(active->at(w - 2, y)), hexColor(y < split ? upper : lower)) << "row " << y;
    }
  } else {
    EXPECT_EQ(hexColor(active->at(1, 0)), hexColor(paneBack));
    EXPECT_EQ(hexColor(active->at(1, h - 1)), hexColor(paneBack));
  }
  // Active, the label switches wholly: no pixel of the normal text colour remains.
  EXPECT_TRUE(holdsColor(*active, w, h, itemSelText));
  EXPECT_FALSE(holdsColor(*active, w, h, itemText));
}

// Each item kind with and without a pane gradient; the lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(Items, MenuItemLook, ::testing::Values(
    ItemCase{"CommandWithGradient", false, true}, ItemCase{"CommandWithoutGradient", false, false},
    ItemCase{"CascadeWithGradient", true, true}, ItemCase{"CascadeWithoutGradient", true, false}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST_F(ThemedMenus, DisabledItemShowsItsLabelOnceInTheShadowColour) {
  // The pane has a gradient, but a disabled item is not active, so its top row still shows the
  // pane colour; its label appears only in the shadow colour, never in the hilite or normal text
  // colour.
  makePane(true);
  ThemeMenuCommand* item = new ThemeMenuCommand(pane, "IIIIHHHH");
  item->disable();
  popUp();
  auto shown = readWidget(item);
  const FXint w = item->getWidth(), h = item->getHeight();
  EXPECT_EQ(hexColor(shown->at(1, 0)), hexColor(paneBack));
  EXPECT_TRUE(holdsColor(*shown, w, h, item->getShadowColor()));
  EXPECT_FALSE(holdsColor(*shown, w, h, item->getHiliteColor()));
  EXPECT_FALSE(holdsColor(*shown, w, h, itemText));
}

TEST_F(ThemedMenus, ItemsOutsideAThemedPaneKeepTheToolkitColours) {
  // An item in a plain toolkit pane gets no gradient and copies that pane's colours; plain is
  // deleted here since the fixture's pane stays null.
  FXMenuPane* plain = new FXMenuPane(window);
  ThemeMenuCommand* item = new ThemeMenuCommand(plain, "Ouvrir");
  EXPECT_EQ(item->getActiveGradient(), nullptr);
  EXPECT_EQ(item->getBackColor(), plain->getBackColor());
  EXPECT_EQ(item->getShadowColor(), plain->getShadowColor());
  delete plain;
}

// The open title: the gradient from row 3 down, between columns 1 and
// width - 2, and two rows above it narrowing by one pixel each side.
TEST_F(ThemedMenus, OpenTitleHasARoundedGradientTop) {
  // A bar colour unlike the scheme's, so the title's unpainted columns can be recognised; the
  // third title colour is read back as the spare colour.
  const FXColor barBack = FXRGB(215, 219, 223);
  ThemeMenuBar* bar = new ThemeMenuBar(window, LAYOUT_FILL_X);
  bar->setBackColor(barBack);
  bar->setTitleGradient(halves(upper, lower));
  bar->setTitleColors(itemText, itemSelText, FXRGB(1, 2, 3));
  makePane(false);
  new ThemeMenuCommand(pane, "Ouvrir");
  ThemeMenuTitle* title = new ThemeMenuTitle(bar, "Fichier", nullptr, pane);
  EXPECT_EQ(title->getTextColor(), itemText);
  EXPECT_EQ(title->getSpareColor(), FXRGB(1, 2, 3));
  // Closed, the title's column 1 shows the bar colour on every row, and its label is in the normal
  // text colour.
  showAndPaint(window);
  const FXint w = title->getWidth(), h = title->getHeight();
  ASSERT_GT(h, 8);
  auto closed = readWidget(title);
  for (FXint y = 0; y < h; ++y) ASSERT_EQ(hexColor(closed->at(1, y)), hexColor(barBack)) << "row " << y;
  EXPECT_TRUE(holdsColor(*closed, w, h, itemText));

  // The title is opened by sending it ID_POST directly, then asserted active before painting.
  title->handle(title, FXSEL(SEL_COMMAND, FXWindow::ID_POST), nullptr);
  ASSERT_TRUE(title->isActive());
  repaint();
  auto open = readWidget(title);
  const FXint split = h * 50 / 100;
  // From row 3 down the gradient spans columns 1 to w - 2 and column 0 keeps the bar colour; rows
  // 1 and 2 lie above the split, so their gradient pixels are the upper colour.
  for (FXint y = 3; y < h; ++y) {
    ASSERT_EQ(hexColor(open->at(1, y)), hexColor(y < split ? upper : lower)) << "row " << y;
    ASSERT_EQ(hexColor(open->at(w - 2, y)), hexColor(y < split ? upper : lower)) << "row " << y;
    ASSERT_EQ(hexColor(open->at(0, y)), hexColor(barBack)) << "row " << y;
  }
  // The rounded top worked out: row 1 holds the gradient from column 3 to w - 4 (columns 2 and w -
  // 3 are bar colour), row 2 from column 2 to w - 3 (column 1 is bar colour), and row 0 has none
  // at column 3.
  EXPECT_EQ(hexColor(open->at(2, 1)), hexColor(barBack));
  EXPECT_EQ(hexColor(open->at(3, 1)), hexColor(upper));
  EXPECT_EQ(hexColor(open->at(w - 4, 1)), hexColor(upper));
  EXPECT_EQ(hexColor(open->at(w - 3, 1)), hexColor(barBack));
  EXPECT_EQ(hexColor(open->at(1, 2)), hexColor(barBack));
  EXPECT_EQ(hexColor(open->at(2, 2)), hexColor(upper));
  EXPECT_EQ(hexColor(open->at(w - 3, 2)), hexColor(upper));
  EXPECT_EQ(hexColor(open->at(3, 0)), hexColor(barBack));
  EXPECT_TRUE(holdsColor(*open, w, h, itemSelText));
  // Unposting takes the pane down before TearDown deletes anything.
  title->handle(title, FXSEL(SEL_COMMAND, FXWindow::ID_UNPOST), nullptr);
}

// A menu button over a picture, with its normal and posted gradients.
class MenuButtonLook : public ThemedMenus {
protected:
  // Returns at once on a skip, since app would be null; the frame, fixed at the picture's 240 x
  // 160, has left padding 13 and top padding 9, which put its first child at (13, 9) as the button
  // tests assert.
  void SetUp() override {
    ThemedMenus::SetUp();
    if (IsSkipped()) return;
    // The fixture keeps ownership of the picture through the unique_ptr; the frame is only handed
    // its pointer.
    picture = placePicture(app, 240, 160);
    frame = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 240, 160,
                                   13, 0, 9, 0, 0, 0);
    frame->setBack(picture.get());
    makePane(false);
    new ThemeMenuCommand(pane, "Ouvrir");
  }
  // A fixed size makes the corner coordinates known in advance; the first gradient is for the
  // normal state, the second for the posted one.
  ThemeMenuButton* makeButton(FXuint opts, FXint w, FXint h) {
    ThemeMenuButton* button = new ThemeMenuButton(frame, "", nullptr, pane,
                                                  opts | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, w, h);
    button->setGradients(halves(upper, lower), halves(FXRGB(250, 250, 0), FXRGB(0, 160, 160)));
    return button;
  }
  std::unique_ptr<ThemeImage> picture;
  ThemeVerticalFrame* frame = nullptr;
};

// Corners take the picture under them, the pixels beside them the blend
// with the frame colour (the scheme's inactive colour while enabled); the
// frame's inside pixels at the corners blend with the gradient's first
// colour at the top and its last colour at the bottom.
TEST_F(MenuButtonLook, FrameCornersBlendIntoThePictureAndTheGradient) {
  // No arrows, so nothing is drawn over the gradient checked below.
  ThemeMenuButton* button = makeButton(FRAME_RAISED | MENUBUTTON_NOARROWS, 60, 24);
  showAndPaint(window);
  // Called after the first paint, once the button's place in the frame is settled; the
  // bottom-right corner colour must then be the picture's colour at that place.
  button->adaptToBackground(frame);
  repaint();
  const FXint bx = button->getX(), by = button->getY();
  ASSERT_EQ(bx, 13);
  ASSERT_EQ(by, 9);
  // The button's last column and last row: 60 - 1 and 24 - 1.
  const FXint r = 59, d = 23;
  EXPECT_EQ(button->getCornerColor(CORNER_BOTTOMRIGHT), placeColor(bx + r, by + d));
  auto shown = readWidget(button);
  // While enabled the frame line uses the scheme's inactive colour; disabled, the last check
  // expects the scheme's frame colour.
  const FXColor frameColor = standardScheme.inactiveColor;
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(placeColor(bx, by)));
  EXPECT_EQ(hexColor(shown->at(r, 0)), hexColor(placeColor(bx + r, by)));
  EXPECT_EQ(hexColor(shown->at(0, d)), hexColor(placeColor(bx, by + d)));
  EXPECT_EQ(hexColor(shown->at(r, d)), hexColor(placeColor(bx + r, by + d)));
  // Beside a corner the pixel is the picture's colour blended with the frame colour; two pixels in
  // (column 2 of row 0) the frame line is unblended.
  EXPECT_EQ(hexColor(shown->at(1, 0)), hexColor(blendColor(placeColor(bx, by), frameColor)));
  EXPECT_EQ(hexColor(shown->at(r, d - 1)), hexColor(blendColor(placeColor(bx + r, by + d), frameColor)));
  EXPECT_EQ(hexColor(shown->at(2, 0)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(0, 12)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(r, 12)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(1, 1)), hexColor(frameColor));
  // The frame's inside pixels at the corners blend the frame colour with the gradient's first
  // colour at the top left and its last colour at the bottom right.
  EXPECT_EQ(hexColor(shown->at(2, 1)), hexColor(blendColor(upper, frameColor)));
  EXPECT_EQ(hexColor(shown->at(r - 2, d - 1)), hexColor(blendColor(lower, frameColor)));
  // Gradient rows 1 to 22 across columns 1 to width - 3: 12 rows of the
  // upper colour (rows 1 to 11 shown), then the lower one.
  EXPECT_EQ(hexColor(shown->at(5, 2)), hexColor(upper));
  EXPECT_EQ(hexColor(shown->at(5, 11)), hexColor(upper));
  EXPECT_EQ(hexColor(shown->at(5, 12)), hexColor(lower));
  EXPECT_EQ(hexColor(shown->at(r - 2, 11)), hexColor(upper));
  // The column beside the right frame line is the last colour all along.
  EXPECT_EQ(hexColor(shown->at(r - 1, 5)), hexColor(lower));

  // Posted: the second gradient.
  button->handle(button, FXSEL(SEL_COMMAND, FXMenuButton::ID_POST), nullptr);
  ASSERT_TRUE(button->isPosted());
  repaint();
  auto posted = readWidget(button);
  EXPECT_EQ(hexColor(posted->at(5, 2)), hexColor(FXRGB(250, 250, 0)));
  EXPECT_EQ(hexColor(posted->at(5, 12)), hexColor(FXRGB(0, 160, 160)));
  button->handle(button, FXSEL(SEL_COMMAND, FXMenuButton::ID_UNPOST), nullptr);
  EXPECT_FALSE(button->isPosted());

  // Disabled, the frame line at (2, 0) turns from the inactive colour to the scheme's frame
  // colour.
  button->disable();
  repaint();
  auto disabled = readWidget(button);
  EXPECT_EQ(hexColor(disabled->at(2, 0)), hexColor(standardScheme.frameColor));
}

// The container hands the combo box its place: the field and the arrow
// sample the picture under their corners at their own places in it.
TEST_F(MenuButtonLook, ComboPartsSampleThePictureAtTheirPlaces) {
  // A 160-pixel combo in the frame: it lands at x 13 by the frame's padding, over the picture.
  ThemeComboBox* combo = new ThemeComboBox(frame, 12, nullptr, 0, COMBOBOX_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 160);
  showAndPaint(window);
  const FXint cx = combo->getX(), cy = combo->getY();
  ASSERT_EQ(cx, 13);
  const ThemeTextField* field = combo->getField();
  ThemeMenuButton* arrow = combo->getButton();
  ASSERT_GT(arrow->getX(), field->getX());
  // Field and arrow positions are relative to the combo, so the combo's place plus the part's own
  // offset gives the frame position whose picture colour each corner must hold.
  EXPECT_EQ(hexColor(field->getCornerColor(CORNER_TOPLEFT)), hexColor(placeColor(cx + field->getX(), cy + field->getY())));
  EXPECT_EQ(hexColor(field->getCornerColor(CORNER_BOTTOMLEFT)),
            hexColor(placeColor(cx + field->getX(), cy + field->getY() + field->getHeight() - 1)));
  // ar and ad are the arrow's last column and last row in combo coordinates.
  const FXint ar = arrow->getX() + arrow->getWidth() - 1, ad = arrow->getY() + arrow->getHeight() - 1;
  EXPECT_EQ(hexColor(arrow->getCornerColor(CORNER_TOPRIGHT)), hexColor(placeColor(cx + ar, cy + arrow->getY())));
  EXPECT_EQ(hexColor(arrow->getCornerColor(CORNER_BOTTOMRIGHT)), hexColor(placeColor(cx + ar, cy + ad)));
  auto shown = readWidget(arrow);
  // The painted top-right pixel of the arrow matches the picture at that place, not only the
  // stored corner colour.
  EXPECT_EQ(hexColor(shown->at(arrow->getWidth() - 1, 0)), hexColor(placeColor(cx + ar, cy + arrow->getY())));
}

TEST_F(MenuButtonLook, ResizingRescalesTheGradientAtTheNextLayout) {
  // At height 20 the split is 20 * 50 / 100 = 10: row 9 is the upper colour and row 10 the lower
  // one.
  ThemeMenuButton* button = makeButton(FRAME_RAISED | MENUBUTTON_NOARROWS, 60, 20);
  showAndPaint(window);
  auto small = readWidget(button);
  EXPECT_EQ(hexColor(small->at(5, 9)), hexColor(upper));
  EXPECT_EQ(hexColor(small->at(5, 10)), hexColor(lower));
  // setHeight alone does not repaint the new size; the gradient is checked after window->layout,
  // when the split moves to 40 * 50 / 100 = 20.
  button->setHeight(40);
  window->layout();
  repaint();
  ASSERT_EQ(button->getHeight(), 40);
  auto tall = readWidget(button);
  EXPECT_EQ(hexColor(tall->at(5, 19)), hexColor(upper));
  EXPECT_EQ(hexColor(tall->at(5, 20)), hexColor(lower));
}

// Without an icon the chevron points where the popup opens; with
// MENUBUTTON_NOARROWS there is none. Found as pixels of the button text
// colour, their extent telling the chevron's direction.
struct ChevronCase {
  // wide and high are the expected bounding box of button-text-colour pixels in the 40 x 30
  // button, both 0 when no chevron is drawn.
  const char* name;
  FXuint option;
  FXint wide;
  FXint high;
};

std::ostream& operator<<(std::ostream& out, const ChevronCase& c) {
  return out << c.name;
}

class MenuButtonChevron : public MenuButtonLook, public ::testing::WithParamInterface<ChevronCase> {};

TEST_P(MenuButtonChevron, PointsByThePopupDirection) {
  const ChevronCase& c = GetParam();
  ThemeMenuButton* button = makeButton(FRAME_RAISED | c.option, 40, 30);
  showAndPaint(window);
  auto shown = readWidget(button);
  // The bounds start just outside the button so the first match sets them all; found counts
  // matching pixels.
  FXint left = 40, right = -1, top = 30, bottom = -1, found = 0;
  for (FXint y = 0; y < 30; ++y) {
    for (FXint x = 0; x < 40; ++x) {
      if (shown->at(x, y) != standardScheme.buttonTextColor) continue;
      ++found;
      left = FXMIN(left, x);
      right = FXMAX(right, x);
      top = FXMIN(top, y);
      bottom = FXMAX(bottom, y);
    }
  }
  // The box width is right - left + 1, e.g. left 15 and right 23 give 9; with nothing found both
  // sizes count as 0.
  EXPECT_EQ(found ? right - left + 1 : 0, c.wide);
  EXPECT_EQ(found ? bottom - top + 1 : 0, c.high);
}

// Down and up chevrons are 9 wide and 5 high, left and right ones 5 by 9, and MENUBUTTON_NOARROWS
// draws none.
INSTANTIATE_TEST_SUITE_P(Directions, MenuButtonChevron, ::testing::Values(
    ChevronCase{"Down", MENUBUTTON_DOWN, 9, 5}, ChevronCase{"Up", MENUBUTTON_UP, 9, 5},
    ChevronCase{"Left", MENUBUTTON_LEFT, 5, 9}, ChevronCase{"Right", MENUBUTTON_RIGHT, 5, 9},
    ChevronCase{"None", MENUBUTTON_NOARROWS, 0, 0}),
    [](const ::testing::TestParamInfo<ChevronCase>& info) { return std::string(info.param.name); });

// The combo box's arrow: no frame line on the left, where the text field's
// frame (open on the right) joins it; the top and bottom lines run on.
TEST_F(ThemedMenus, ComboArrowIsOpenOnTheLeftWhereTheFieldIsOpenOnTheRight) {
  // The combo sits straight in the window, without a picture behind it, so its colours are the
  // scheme's alone.
  ThemeComboBox* combo = new ThemeComboBox(window, 12, nullptr, 0, COMBOBOX_NORMAL | LAYOUT_FIX_WIDTH,
                                           0, 0, 160);
  showAndPaint(window);
  ThemeMenuButton* arrow = combo->getButton();
  EXPECT_EQ(arrow->getBorderMask(), 48u);
  EXPECT_EQ(combo->getField()->getBorderMask(), static_cast<FXuint>(ThemeTextField::BORDER_OPEN_RIGHT));
  const FXint h = arrow->getHeight(), r = arrow->getWidth() - 1;
  ASSERT_GT(h, 8);
  auto shown = readWidget(arrow);
  // Gradient 1 of the scheme ends in #D8D8D8; the frame is the inactive colour.
  const FXColor last = FXRGB(0xD8, 0xD8, 0xD8);
  const FXColor frameColor = standardScheme.inactiveColor;
  // Column 0 from row 1 to h - 2 shows the gradient's last colour, with no frame line; only rows 0
  // and h - 1 there carry the frame colour, as the top and bottom lines run on to the edge.
  for (FXint y = 1; y < h - 1; ++y) ASSERT_EQ(hexColor(shown->at(0, y)), hexColor(last)) << "row " << y;
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(0, h - 1)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(r, h / 2)), hexColor(frameColor));
  EXPECT_EQ(hexColor(shown->at(2, 2)), hexColor(FXRGB(0xF5, 0xF5, 0xF5)));
  auto field = readWidget(combo->getField());
  const FXint fr = combo->getField()->getWidth() - 1;
  // The field's right column: its top pixel is the scheme's frame colour where the top line runs
  // on, its middle is the application background as no right line is drawn.
  EXPECT_EQ(hexColor(field->at(fr, 0)), hexColor(standardScheme.frameColor));
  EXPECT_EQ(hexColor(field->at(fr, h / 2)), hexColor(standardScheme.appBackColor));
}

// Six classes derive from their toolkit counterparts, while ThemeMenuButton2 derives from
// ThemeMenuButton; the base is compared by metaclass pointer.
TEST(MenuRegistry, ClassesAreRegisteredUnderTheirNames) {
  const struct {
    const char* name;
    const FXMetaClass* base;
  } classes[] = {
    {"ThemeMenuBar", FXMETACLASS(FXMenuBar)},       {"ThemeMenuPane", FXMETACLASS(FXMenuPane)},
    {"ThemeMenuTitle", FXMETACLASS(FXMenuTitle)},   {"ThemeMenuCommand", FXMETACLASS(FXMenuCommand)},
    {"ThemeMenuCascade", FXMETACLASS(FXMenuCascade)}, {"ThemeMenuButton", FXMETACLASS(FXMenuButton)},
    {"ThemeMenuButton2", FXMETACLASS(ThemeMenuButton)},
  };
  for (const auto& c : classes) {
    const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(c.name);
    // ASSERT stops the test on a missing class before getBaseClass would be called on null.
    ASSERT_NE(meta, nullptr) << c.name;
    EXPECT_EQ(meta->getBaseClass(), c.base) << c.name;
  }
}

}  // namespace
