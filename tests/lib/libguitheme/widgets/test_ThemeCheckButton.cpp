/*
 * Tests the themed check button against the toolkit's own FXCheckButton, pixel by pixel. A plain
 * and a themed button get the same options, size, colours and state, and each is read back after
 * painting. Without a background picture the two must match exactly. Over a picture, the themed
 * button must show the picture wherever the plain one shows its background colour. The remaining
 * tests check the colours and kind the button takes on construction, and how its offset follows
 * nested container padding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeCheckButton.h"

using namespace FX;

namespace {

struct CheckCase {
  const char* name;
  FXuint options;
  const char* text;
  // Passed directly to setCheck.
  FXuchar state;   // FALSE, TRUE or MAYBE
  bool enabled;
  bool focused;
};

std::ostream& operator<<(std::ostream& out, const CheckCase& c) { return out << c.name; }

// Uses each case's name field as the test name, so names must stay unique and limited to letters,
// digits and underscores.
std::string caseName(const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; }

// Colours no picture pixel has, so that each part of the drawing is told
// apart from the background.
void giveColours(FXCheckButton* button, FXColor back) {
  button->setBackColor(back);
  button->setTextColor(FXRGB(0, 0, 200));
  button->setHiliteColor(FXRGB(0, 250, 0));
  button->setShadowColor(FXRGB(250, 0, 0));
  button->setBorderColor(FXRGB(0, 0, 0));
  button->setBaseColor(FXRGB(250, 250, 0));
  button->setBoxColor(FXRGB(250, 0, 250));
  button->setCheckColor(FXRGB(0, 250, 250));
}

// State is set before disabling, so disabled cases still show their check mark.
void giveState(FXCheckButton* button, const CheckCase& c) {
  button->setCheck(c.state);
  if (!c.enabled) button->disable();
}

// Without text: the box alone, in every state. Text edges are smoothed
// into what lies behind them, so only these compare over a picture.
const CheckCase boxCases[] = {
    CheckCase{"box_unchecked", CHECKBUTTON_NORMAL, "", FALSE, true, false},
    CheckCase{"box_checked", CHECKBUTTON_NORMAL, "", TRUE, true, false},
    CheckCase{"box_undecided", CHECKBUTTON_NORMAL, "", MAYBE, true, false},
    CheckCase{"box_disabled", CHECKBUTTON_NORMAL | FRAME_SUNKEN, "", TRUE, false, false},
    CheckCase{"box_plus_checked", CHECKBUTTON_PLUS, "", TRUE, true, false},
    CheckCase{"box_plus_unchecked", CHECKBUTTON_PLUS, "", FALSE, true, false}};

const CheckCase textCases[] = {
    CheckCase{"unchecked", CHECKBUTTON_NORMAL, "Caisse", FALSE, true, false},
    CheckCase{"checked", CHECKBUTTON_NORMAL, "Caisse", TRUE, true, false},
    CheckCase{"undecided", CHECKBUTTON_NORMAL, "Caisse", MAYBE, true, false},
    CheckCase{"disabled_checked", CHECKBUTTON_NORMAL, "Caisse", TRUE, false, false},
    CheckCase{"focused", CHECKBUTTON_NORMAL, "Caisse", TRUE, true, true},
    CheckCase{"text_first_raised", JUSTIFY_LEFT | ICON_AFTER_TEXT | FRAME_RAISED, "Caisse", TRUE, true, false},
    CheckCase{"plus_unchecked", CHECKBUTTON_PLUS, "Caisse", FALSE, true, false},
    CheckCase{"plus_checked", CHECKBUTTON_PLUS | JUSTIFY_LEFT, "Caisse", TRUE, true, false},
    CheckCase{"plus_undecided", CHECKBUTTON_PLUS, "Caisse", MAYBE, true, false},
    CheckCase{"plus_disabled", CHECKBUTTON_PLUS, "Caisse", FALSE, false, false},
    CheckCase{"plus_disabled_checked", CHECKBUTTON_PLUS, "Caisse", TRUE, false, false}};

// A fixed 300 by 240 window gives both buttons room to lay out at their fixed sizes.
class CheckWindow : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new FXMainWindow(app, "Cases", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 240);
  }
  void TearDown() override { delete window; }
  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
};

class CheckLook : public CheckWindow, public ::testing::WithParamInterface<CheckCase> {
protected:
  // Pixels of a button, drawn after giving it the focus when asked.
  std::unique_ptr<PixelProbe> look(FXCheckButton* button) {
    // Focus is given only for focused cases, after activating the window, so that the focus
    // drawing is what gets compared.
    if (GetParam().focused) {
      activate(window);
      button->setFocus();
    }
    // Forces an immediate repaint, so the read pixels reflect the state just set.
    button->update();
    app->repaint();
    return readWidget(button);
  }
};

// Without a picture the themed button is the toolkit's, pixel for pixel.
TEST_P(CheckLook, WithoutPictureDrawsAsTheToolkit) {
  const CheckCase& c = GetParam();
  const FXColor back = FXRGB(255, 255, 255);
  FXVerticalFrame* frame = new FXVerticalFrame(window, LAYOUT_FILL);
  const FXuint fix = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;
  ThemeCheckButton* themed = new ThemeCheckButton(frame, c.text, nullptr, 0, c.options | fix, 0, 0, 90, 26);
  FXCheckButton* plain = new FXCheckButton(frame, c.text, nullptr, 0, c.options | fix, 0, 0, 90, 26);
  // Cast to the base class so both buttons fit in one initializer list.
  for (FXCheckButton* b : {static_cast<FXCheckButton*>(themed), plain}) {
    giveColours(b, back);
    giveState(b, c);
  }
  showAndPaint(window);
  auto expected = look(plain);
  auto shown = look(themed);
  for (FXint y = 0; y < 26; ++y) {
    for (FXint x = 0; x < 90; ++x) {
      ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(expected->at(x, y))) << "at " << x << "," << y;
    }
  }
}

// Over a picture: where the toolkit shows its background colour, the
// themed button shows the picture at its place; elsewhere the same pixels.
// No text, whose smoothing would blend into the picture.
class CheckOverPicture : public CheckLook {};

TEST_P(CheckOverPicture, ShowsItBehindTheDrawing) {
  const CheckCase& c = GetParam();
  const FXColor sentinel = FXRGB(1, 2, 3);
  auto picture = placePicture(app, 200, 120);
  // The frame's left padding 9 and top padding 5 place the button at picture offset (9, 5), which
  // the offset checks below confirm.
  ThemeVerticalFrame* frame = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 200, 120,
                                                     9, 0, 5, 0, 0, 4);
  frame->setBack(picture.get());
  const FXuint fix = LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT;
  ThemeCheckButton* themed = new ThemeCheckButton(frame, c.text, nullptr, 0, c.options | fix, 0, 0, 40, 26);
  // The plain button sits in its own untextured frame, so where it draws its background it shows
  // the sentinel colour.
  FXVerticalFrame* plainFrame = new FXVerticalFrame(window, 0);
  FXCheckButton* plain = new FXCheckButton(plainFrame, c.text, nullptr, 0, c.options | fix, 0, 0, 40, 26);
  giveColours(themed, sentinel);
  giveColours(plain, sentinel);
  giveState(themed, c);
  giveState(plain, c);
  showAndPaint(window);
  EXPECT_EQ(themed->getOffsetX(), 9);
  EXPECT_EQ(themed->getOffsetY(), 5);
  auto expected = look(plain);
  auto shown = look(themed);
  int fromPicture = 0;
  for (FXint y = 0; y < 26; ++y) {
    for (FXint x = 0; x < 40; ++x) {
      // Where the plain button shows the sentinel, the themed one must show the picture pixel at
      // the button's offset plus (x, y), for example (9, 5) at its top-left corner. Elsewhere the
      // two pixels must be equal.
      const FXColor want = expected->at(x, y) == sentinel ? placeColor(9 + x, 5 + y) : expected->at(x, y);
      fromPicture += expected->at(x, y) == sentinel;
      ASSERT_EQ(hexColor(shown->at(x, y)), hexColor(want)) << "at " << x << "," << y;
    }
  }
  // More than half of the 1040 pixels, over 520, must come from the picture, so the test really
  // checks the picture path.
  EXPECT_GT(fromPicture, 40 * 26 / 2);
}

INSTANTIATE_TEST_SUITE_P(Boxes, CheckLook, ::testing::ValuesIn(boxCases), caseName);
INSTANTIATE_TEST_SUITE_P(Labelled, CheckLook, ::testing::ValuesIn(textCases), caseName);
// Only the boxes run over a picture, because text edges would blend into it.
INSTANTIATE_TEST_SUITE_P(Boxes, CheckOverPicture, ::testing::ValuesIn(boxCases), caseName);

using CheckPlace = CheckWindow;

// A button built under a frame takes that frame's back colour, the current scheme's label text
// colour, and the check-button kind.
TEST_F(CheckPlace, TakesSchemeTextParentBackgroundAndItsKind) {
  FXVerticalFrame* frame = new FXVerticalFrame(window);
  frame->setBackColor(FXRGB(9, 8, 7));
  ThemeCheckButton* button = new ThemeCheckButton(frame, "Caisse");
  EXPECT_EQ(button->getTextColor(), currentScheme->labelTextColor);
  EXPECT_EQ(button->getBackColor(), FXRGB(9, 8, 7));
  EXPECT_EQ(themeKind(button), KIND_CHECKBUTTON);
}

// Nested containers add up their places; moving the button repaints it
// from its new place.
TEST_F(CheckPlace, FollowsItsPlaceThroughNestedContainers) {
  auto picture = placePicture(app, 240, 160);
  ThemeVerticalFrame* outer = new ThemeVerticalFrame(window, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 240, 160,
                                                     11, 0, 17, 0, 0, 0);
  outer->setBack(picture.get());
  // The middle frame adds 6 on the left and 4 on top. Spacing is zero, so the 10-pixel spacer puts
  // the button at x = 11 + 6 + 10 = 27 and y = 17 + 4 = 21.
  ThemeHorizontalFrame* middle = new ThemeHorizontalFrame(outer, 0, 0, 0, 0, 0, 6, 0, 4, 0, 0, 0);
  FXFrame* spacer = new FXFrame(middle, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 10, 5);
  ThemeCheckButton* button = new ThemeCheckButton(middle, "", nullptr, 0,
                                                  CHECKBUTTON_NORMAL | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                                  0, 0, 30, 20);
  showAndPaint(window);
  EXPECT_EQ(button->getOffsetX(), 11 + 6 + 10);
  EXPECT_EQ(button->getOffsetY(), 17 + 4);
  auto shown = readWidget(button);
  // The button's corner pixels must be the picture's at (27, 21) and (56, 40).
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(placeColor(27, 21)));
  EXPECT_EQ(hexColor(shown->at(29, 19)), hexColor(placeColor(27 + 29, 21 + 19)));
  // Widening the spacer to 25 needs a recalc, pending events run and a repaint before the button
  // moves to x = 42 and redraws from there.
  spacer->setWidth(25);
  outer->recalc();
  app->runWhileEvents();
  app->repaint();
  EXPECT_EQ(button->getOffsetX(), 11 + 6 + 25);
  shown = readWidget(button);
  EXPECT_EQ(hexColor(shown->at(0, 0)), hexColor(placeColor(42, 21)));
}

}  // namespace
