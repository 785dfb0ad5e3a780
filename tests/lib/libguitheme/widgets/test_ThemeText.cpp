/*
 * Tests ThemeText, a multi-line text widget, against a real X display. A table of key cases checks
 * which keys the text keeps and which it returns unhandled so the window can move the focus on.
 * Further tests cover clearing, trimming and escaping, and the themed scroll bars with their end
 * arrows. Each fixture builds a window, creates and shows it before any check, and deletes it in
 * TearDown. TextForm sends keys straight to the text's handle so the return value is the text's
 * own, while the focus test goes through the window to see the whole chain.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/Recorder.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"
#include "lib/libguitheme/widgets/ThemeText.h"

using namespace FX;

namespace {

// A three-line text above a field, in a shown window with the text focused.
class TextForm : public ::testing::Test {
protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp also skips the body, so the pointers stay null and TearDown deletes a
    // null window, which does nothing.
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    applyScheme("Standard", app);
    window = new FXMainWindow(app, "Texte", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 200);
    FXVerticalFrame* frame = new FXVerticalFrame(window, LAYOUT_FILL);
    // The text sends its messages to the Recorder with id 3; the 200 by 100 size holds only
    // because of the two fixed-size layout flags.
    text = new ThemeText(frame, &target, 3, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 200, 100);
    after = new FXTextField(frame, 10);
    text->setText("un\ndeux\ntrois");
    window->create();
    window->show(PLACEMENT_SCREEN);
    // The window is activated before setFocus, so the focus the key tests and focusedWidget rely
    // on is a real one.
    activate(window);
    text->setFocus();
  }
  void TearDown() override { delete window; }

  // The cursor at the start of a line (0 to 2).
  void toRow(FXint row) {
    // Offsets of each line's first character in "un\ndeux\ntrois": "un" and its newline take 3
    // bytes and "deux" and its newline 5 more, so the rows start at 0, 3 and 8. A change to the
    // text in SetUp must change these too.
    const FXint starts[3] = {0, 3, 8};
    text->setCursorPos(starts[row]);
    // ASSERT only leaves this helper, not the test: the caller carries on even if the row is
    // wrong.
    ASSERT_EQ(text->getCursorRow(), row);
  }

  long pressOnText(FXuint code, const char* typed, FXuint state) {
    FXEvent event = keyEvent(code, typed, state);
    // The window is bypassed, so a nonzero result means the text itself kept the key.
    return text->handle(app, FXSEL(SEL_KEYPRESS, 0), &event);
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  ThemeText* text = nullptr;
  FXTextField* after = nullptr;
  Recorder target;
};

struct KeyCase {
  const char* name;
  FXuint code;
  const char* typed;
  FXuint state;
  FXint row;            // cursor row before the key
  bool handled;         // the text keeps the key
  // Whether the text differs from before the key.
  bool changesText;
  // Cursor row expected after the key.
  FXint rowAfter;
};

// Prints only the case name, so a failure names its row of the table.
std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class TextKeys : public TextForm, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TextKeys, AreKeptOrLeftToTheWindow) {
  const KeyCase& c = GetParam();
  toRow(c.row);
  const FXString before = text->getText();
  EXPECT_EQ(pressOnText(c.code, c.typed, c.state) != 0, c.handled);
  // On failure the streamed text shows what the key left in the widget.
  EXPECT_EQ(text->getText() != before, c.changesText) << text->getText().text();
  EXPECT_EQ(text->getCursorRow(), c.rowAfter);
}

// Backslash and bar are swallowed without being typed. Down, Up and Tab are kept while the cursor
// can still move inside the text and left on the edge row. Escape and the page keys are left in
// each row tried here.
INSTANTIATE_TEST_SUITE_P(Filter, TextKeys, ::testing::Values(
    KeyCase{"backslash refused", KEY_backslash, "\\", 0, 1, true, false, 1},
    KeyCase{"bar refused", KEY_bar, "|", 0, 1, true, false, 1},
    KeyCase{"letter typed", KEY_a, "a", 0, 1, true, true, 1},
    KeyCase{"down inside moves", KEY_Down, "", 0, 0, true, false, 1},
    KeyCase{"down on last line left", KEY_Down, "", 0, 2, false, false, 2},
    KeyCase{"tab inside typed", KEY_Tab, "\t", 0, 1, true, true, 1},
    KeyCase{"tab on last line left", KEY_Tab, "\t", 0, 2, false, false, 2},
    KeyCase{"up inside moves", KEY_Up, "", 0, 2, true, false, 1},
    KeyCase{"up on first row left", KEY_Up, "", 0, 0, false, false, 0},
    KeyCase{"escape left", KEY_Escape, "\033", 0, 1, false, false, 1},
    KeyCase{"page up left", KEY_Page_Up, "", 0, 2, false, false, 2},
    KeyCase{"page down left", KEY_Page_Down, "", 0, 0, false, false, 0},
    // With Control held every key is the toolkit text's.
    KeyCase{"control down on last line kept", KEY_Down, "", CONTROLMASK, 2, true, false, 2},
    KeyCase{"control up on first row kept", KEY_Up, "", CONTROLMASK, 0, true, false, 0},
    KeyCase{"control page down kept", KEY_Page_Down, "", CONTROLMASK, 0, true, false, 2}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // Test names may hold only letters, digits and underscores, so each space in a case name
      // becomes an underscore.
      std::string name = info.param.name;
      for (char& ch : name) if (ch == ' ') ch = '_';
      return name;
    });

// Through the window: a key the text leaves moves the focus on.
TEST_F(TextForm, DownOnTheLastLineMovesTheFocusToTheNextWidget) {
  // From row 1 the first Down stays in the text and reaches row 2. On the last line the second
  // Down is left by the text, and the window moves the focus to the field below.
  toRow(1);
  FXEvent down = keyEvent(KEY_Down);
  window->handle(app, FXSEL(SEL_KEYPRESS, 0), &down);
  EXPECT_EQ(focusedWidget(window), text);
  EXPECT_EQ(text->getCursorRow(), 2);
  window->handle(app, FXSEL(SEL_KEYPRESS, 0), &down);
  EXPECT_EQ(focusedWidget(window), after);
}

TEST_F(TextForm, ClearEmptiesWithoutTellingTheTarget) {
  // Emptying the recorder first means only messages sent by clear() itself are counted.
  target.received.clear();
  text->clear();
  EXPECT_EQ(text->getText(), FXString(""));
  EXPECT_TRUE(text->isEmpty());
  EXPECT_EQ(target.count(SEL_CHANGED), 0);
  EXPECT_EQ(target.count(SEL_COMMAND), 0);
}

struct TrimCase {
  const char* text;
  const char* trimmed;
  const char* escaped;
};

// The quotes make leading and trailing blanks visible in the printed parameter.
std::ostream& operator<<(std::ostream& out, const TrimCase& c) { return out << '"' << c.text << '"'; }

class TextTrim : public TextForm, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(TextTrim, WorksOnTheWholeText) {
  text->setText(GetParam().text);
  EXPECT_STREQ(text->getTrimmedText().text(), GetParam().trimmed);
  EXPECT_STREQ(text->getEscapedText().text(), GetParam().escaped);
  // isEmpty must agree with an empty trimmed text, so a text of blanks, tabs and newlines counts
  // as empty.
  EXPECT_EQ(text->isEmpty(), *GetParam().trimmed == '\0');
}

// Trimming removes blanks and newlines at both ends of the whole text but keeps the indentation of
// inner lines. Escaping doubles each single quote, so two quotes become four.
INSTANTIATE_TEST_SUITE_P(Texts, TextTrim, ::testing::Values(
    TrimCase{"  l'été\n  d'hiver \n\n", "l'été\n  d'hiver", "l''été\n  d''hiver"},
    TrimCase{" \n\t \n", "", ""},
    TrimCase{"''", "''", "''''"}));

// The themed bars replace the toolkit's, and their arrows follow the view.
class TextScrolling : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    applyScheme("Standard", app);
    // The four trailing zeros drop the window's padding, so the text sits in its corner.
    window = new FXMainWindow(app, "Texte", nullptr, nullptr, DECOR_ALL, 0, 0, 300, 200, 0, 0, 0, 0);
    text = new ThemeText(window, nullptr, 0, LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT, 0, 0, 200, 120);
    FXString content;
    // Sixty long lines plus a last one are meant to exceed the 200 by 120 area both ways, so both
    // bars are shown.
    for (int i = 0; i < 60; ++i) content.append("ligne assez longue pour passer le bord droit du texte\n");
    content.append("fin");
    text->setText(content);
    showAndPaint(window);
    // dynamic_cast gives null when a bar is not a ThemeScrollBar, and BarsAreThemed then stops on
    // its ASSERTs.
    vertical = dynamic_cast<ThemeScrollBar*>(text->verticalScrollBar());
    horizontal = dynamic_cast<ThemeScrollBar*>(text->horizontalScrollBar());
  }
  void TearDown() override { delete window; }

  // Pixels of the arrow colour in a bar's first and last button squares.
  void arrowCounts(ThemeScrollBar* bar, FXColor color, int& first, int& last) {
    auto shown = readWidget(bar);
    const bool isVertical = bar == vertical;
    const FXint thick = isVertical ? bar->getWidth() : bar->getHeight();
    const FXint length = isVertical ? bar->getHeight() : bar->getWidth();
    first = last = 0;
    for (FXint a = 0; a < thick; ++a) {
      for (FXint c = 0; c < thick; ++c) {
        // Position along the length inside the last square: length - thick + a.
        const FXint b = length - thick + a;
        first += (isVertical ? shown->at(c, a) : shown->at(a, c)) == color;
        last += (isVertical ? shown->at(c, b) : shown->at(b, c)) == color;
      }
    }
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  ThemeText* text = nullptr;
  ThemeScrollBar* vertical = nullptr;
  ThemeScrollBar* horizontal = nullptr;
};

TEST_F(TextScrolling, BarsAreThemed) {
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_TRUE(vertical->shown());
  EXPECT_TRUE(horizontal->shown());
  EXPECT_FALSE(vertical->getScrollBarStyle() & SCROLLBAR_HORIZONTAL);
  EXPECT_TRUE(horizontal->getScrollBarStyle() & SCROLLBAR_HORIZONTAL);
  EXPECT_EQ(vertical->getTarget(), text);
  // The bars must send the toolkit text's own scroll selectors, ID_VSCROLLED and ID_HSCROLLED, to
  // the text.
  EXPECT_EQ(vertical->getSelector(), static_cast<FXSelector>(FXText::ID_VSCROLLED));
  EXPECT_EQ(horizontal->getSelector(), static_cast<FXSelector>(FXText::ID_HSCROLLED));
}

TEST_F(TextScrolling, ArrowsFollowTheViewFromEndToEnd) {
  // Pixels of the arrow colour for a view at its end are counted in each arrow square. At the top
  // only the first arrow has them.
  const FXColor endColor = currentScheme->scrollArrowEndColor;
  int first, last;
  EXPECT_TRUE(vertical->getAtTop());
  EXPECT_FALSE(vertical->getAtBottom());
  arrowCounts(vertical, endColor, first, last);
  EXPECT_GT(first, 0);
  EXPECT_EQ(last, 0);

  // Positions are negative offsets. -20 scrolls a little down, so neither end is reached and
  // neither arrow has the end colour.
  text->setPosition(0, -20);
  app->repaint();
  EXPECT_FALSE(vertical->getAtTop());
  EXPECT_FALSE(vertical->getAtBottom());
  arrowCounts(vertical, endColor, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);

  // An offset far past the content is expected to end at the bottom, so only the last arrow takes
  // the end colour.
  text->setPosition(0, -100000);
  app->repaint();
  EXPECT_FALSE(vertical->getAtTop());
  EXPECT_TRUE(vertical->getAtBottom());
  arrowCounts(vertical, endColor, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_GT(last, 0);

  text->setPosition(-100000, -100000);
  app->repaint();
  EXPECT_FALSE(horizontal->getAtLeft());
  EXPECT_TRUE(horizontal->getAtRight());
  arrowCounts(horizontal, endColor, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_GT(last, 0);
}

// A drag of the bar itself reaches the text through its target.
TEST_F(TextScrolling, ScrollingByTheBarMovesTheFlagsToo) {
  // The largest bar position is range minus page. The bar is moved there, then the text gets the
  // SEL_CHANGED the bar would send, with the position passed as the data pointer.
  const FXint end = vertical->getRange() - vertical->getPage();
  vertical->setPosition(end);
  text->handle(vertical, FXSEL(SEL_CHANGED, FXText::ID_VSCROLLED), reinterpret_cast<void*>(static_cast<FXival>(end)));
  // The text's y position is negative when scrolled, hence the minus.
  EXPECT_EQ(-text->getYPosition(), end);
  EXPECT_TRUE(vertical->getAtBottom());
  EXPECT_FALSE(vertical->getAtTop());
}

}  // namespace
