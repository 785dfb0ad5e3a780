/*
 * Tests for the themed list, its items and scroll bars, and the themed combo box, run in a main
 * window under the "Standard" scheme; they skip themselves when no X display is available. A
 * Journal object serves as the message target and records the type of each message it receives,
 * together with its data read as an index. Tests then compare the SEL_INSERTED, SEL_CHANGED,
 * SEL_DESELECTED and SEL_SELECTED indices with expected values. Table-driven suites cover the
 * current-item rules, the automatic scroll steps and the combo box's key handling. Other tests
 * read back painted pixels or look up the class registry by name.
 */
#include <gtest/gtest.h>

#include <fox-1.6/fxkeys.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/Recorder.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/menus/ThemeComboBox.h"
#include "lib/libguitheme/menus/ThemeList2.h"
#include "lib/libguitheme/menus/ThemeListItem.h"
#include "lib/libguitheme/menus/ThemeMenuButton.h"
#include "lib/libguitheme/menus/ThemePopup.h"
#include "lib/libguitheme/menus/themelist.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

// A target that keeps every message it gets with its data, as an index.
class Journal : public FXObject {
public:
  // One recorded message: type is FXSELTYPE of the selector, and index is the message data cast to
  // an integer. That value is only meaningful for messages whose data carries an item index.
  struct Entry {
    FXuint type;
    FXint index;
  };
  std::vector<Entry> entries;
  // Returns 1 for every message, so senders see it as handled. Each message is appended in arrival
  // order whatever its type, after its pointer is narrowed through FXival to FXint.
  long handle(FXObject*, FXSelector sel, void* ptr) override {
    entries.push_back({FXSELTYPE(sel), static_cast<FXint>(reinterpret_cast<FXival>(ptr))});
    return 1;
  }
  // Keeps the arrival order and any repeats, and gives an empty vector when nothing of that type
  // was sent. For example, two SEL_INSERTED messages for 0 and 2 give {0, 2}.
  std::vector<FXint> indices(FXuint type) const {
    std::vector<FXint> found;
    for (const Entry& e : entries) {
      if (e.type == type) found.push_back(e.index);
    }
    return found;
  }
};

// Lets a test start the automatic scrolling as a drag inside the view would.
class DragList : public ThemeList {
public:
  using ThemeList::ThemeList;
  // Sets or clears FLAG_SCROLLINSIDE in the protected flags. The AutoScroll cases use it to choose
  // the scaled scrolling inside the view or the unscaled scrolling from outside it.
  void scrollOnlyInside(bool inside) {
    if (inside) flags |= FLAG_SCROLLINSIDE;
    else flags &= ~FLAG_SCROLLINSIDE;
  }
};

class ThemedLists : public ::testing::Test {
protected:
  // The scheme is applied before any widget exists, so the widgets built later take the
  // standardScheme colours that the paint and combo tests compare against. The window has no
  // padding.
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    applyScheme("Standard", app);
    window = new FXMainWindow(app, "Listes", nullptr, nullptr, DECOR_ALL, 0, 0, 320, 300, 0, 0, 0, 0);
  }
  // Deleting the window also deletes every widget a test created on it, so the tests never delete
  // their lists or combo boxes themselves.
  void TearDown() override { delete window; }

  // Flushes to the display and waits, handles the pending events, and only then repaints. Running
  // the events first lets the layout queued by appends or by posting the drop-down happen before
  // anything is painted.
  void repaint() {
    app->flush(TRUE);
    app->runWhileEvents();
    app->repaint();
  }

  // Items are named "Article 0" to "Article count-1". The list is returned so the call can wrap
  // the new expression.
  ThemeList* fill(ThemeList* list, FXint count) {
    for (FXint i = 0; i < count; ++i) list->appendItem("Article " + FXStringVal(i));
    return list;
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
};

TEST_F(ThemedLists, ListTakesThemedScrollBarsItemsKindAndParentBackground) {
  window->setBackColor(FXRGB(10, 20, 30));
  ThemeList* list = new ThemeList(window);
  list->appendItem("un");
  EXPECT_NE(dynamic_cast<ThemeListItem*>(list->getItem(0)), nullptr);
  EXPECT_NE(dynamic_cast<ThemeScrollBar*>(list->verticalScrollBar()), nullptr);
  EXPECT_NE(dynamic_cast<ThemeScrollBar*>(list->horizontalScrollBar()), nullptr);
  EXPECT_TRUE(list->horizontalScrollBar()->getScrollBarStyle() & SCROLLBAR_HORIZONTAL);
  EXPECT_FALSE(list->verticalScrollBar()->getScrollBarStyle() & SCROLLBAR_HORIZONTAL);
  EXPECT_EQ(themeKind(list), KIND_LIST);
  // The list has no colour of its own and takes the window's background colour set above.
  EXPECT_EQ(list->getBackColor(), FXRGB(10, 20, 30));
}

TEST_F(ThemedLists, AppendReturnsTheNewIndexAndTellsTheTargetOnlyWhenAsked) {
  Journal target;
  ThemeList* list = new ThemeList(window, &target, 7, LIST_BROWSESELECT);
  // Index 0 is returned, and notify TRUE sends SEL_INSERTED with that index.
  EXPECT_EQ(list->appendItem("un", nullptr, nullptr, TRUE), 0);
  // Appending gives an empty list no current item.
  EXPECT_EQ(list->getCurrentItem(), -1);
  EXPECT_EQ(list->appendItem("deux", nullptr, nullptr, FALSE), 1);
  EXPECT_EQ(list->appendItem("trois", nullptr, nullptr, TRUE), 2);
  // Index 1 is missing because "deux" was appended with notify FALSE.
  EXPECT_EQ(target.indices(SEL_INSERTED), (std::vector<FXint>{0, 2}));
  list->setCurrentItem(1);
  list->setAnchorItem(1);
  // Appending after the current and anchor items leaves both at 1, and the existing texts keep
  // their indices.
  EXPECT_EQ(list->appendItem("quatre", nullptr, nullptr, TRUE), 3);
  EXPECT_EQ(list->getCurrentItem(), 1);
  EXPECT_EQ(list->getAnchorItem(), 1);
  EXPECT_EQ(list->getItemText(1), "deux");
  EXPECT_EQ(list->getItemText(3), "quatre");
  EXPECT_EQ(list->getNumItems(), 4);
}

TEST_F(ThemedLists, AppendLaysTheListOutAgain) {
  ThemeList* list = new ThemeList(window, nullptr, 0, LIST_NORMAL | LAYOUT_FIX_HEIGHT | LAYOUT_FILL_X, 0, 0, 0, 80);
  showAndPaint(window);
  const FXint empty = list->getContentHeight();
  fill(list, 10);
  repaint();
  // After ten items the content must grow by more than nine item heights. Because the check is a
  // strict greater-than, it does not pin the exact margin.
  EXPECT_GT(list->getContentHeight(), empty + 9 * list->getItemHeight(0));
  EXPECT_TRUE(list->verticalScrollBar()->shown());
}

// setCurrentItem: a new current item drops the whole selection (the target
// hears of each item deselected), SEL_CHANGED is sent only for a change
// and only with notify, and browse-select mode selects the new current
// item unless it is disabled. Items 1 and 4 are selected first (a browse
// list keeps only the last, 4).
struct CurrentCase {
  const char* name;
  FXuint mode;
  FXint from;
  FXint to;
  bool disableTarget;
  bool notify;
  // selectedAfter lists the selected indices in ascending order. changed and deselected are the
  // indices sent with SEL_CHANGED and SEL_DESELECTED, in the order they were sent.
  std::vector<FXint> selectedAfter;
  std::vector<FXint> changed;
  std::vector<FXint> deselected;
};

std::ostream& operator<<(std::ostream& out, const CurrentCase& c) {
  return out << c.name;
}

class CurrentItem : public ThemedLists, public ::testing::WithParamInterface<CurrentCase> {};

TEST_P(CurrentItem, FollowsTheListRules) {
  const CurrentCase& c = GetParam();
  Journal target;
  ThemeList* list = fill(new ThemeList(window, &target, 3, c.mode), 5);
  // from becomes current and selected, then item 4 is selected as well. In browse mode the second
  // selection drops from, which leaves only 4 selected.
  list->setCurrentItem(c.from);
  list->selectItem(c.from);
  list->selectItem(4);
  if (c.disableTarget) list->disableItem(c.to);
  // Clearing the journal means that only the messages sent by the setCurrentItem call under test
  // are checked.
  target.entries.clear();
  list->setCurrentItem(c.to, c.notify);
  EXPECT_EQ(list->getCurrentItem(), c.to);
  std::vector<FXint> selected;
  for (FXint i = 0; i < list->getNumItems(); ++i) {
    if (list->isItemSelected(i)) selected.push_back(i);
  }
  EXPECT_EQ(selected, c.selectedAfter);
  EXPECT_EQ(target.indices(SEL_CHANGED), c.changed);
  EXPECT_EQ(target.indices(SEL_DESELECTED), c.deselected);
  // Only the new current item holds the focus. When to is -1, no item does.
  for (FXint i = 0; i < list->getNumItems(); ++i) {
    EXPECT_EQ(list->getItem(i)->hasFocus(), i == c.to) << "item " << i;
  }
}

// Trace of the first case: items 1 and 4 are selected, the browse list keeps 4, and moving to 2
// deselects 4, selects 2 and sends SEL_CHANGED 2. In NoCurrentItem, -1 is itself sent as the
// change.
INSTANTIATE_TEST_SUITE_P(Rules, CurrentItem, ::testing::Values(
    CurrentCase{"BrowseSelectsTheNewItem", LIST_BROWSESELECT, 1, 2, false, true, {2}, {2}, {4}},
    CurrentCase{"BrowseLeavesADisabledItemUnselected", LIST_BROWSESELECT, 1, 2, true, true, {}, {2}, {4}},
    CurrentCase{"ExtendedOnlyDropsTheSelection", LIST_EXTENDEDSELECT, 1, 3, false, true, {}, {3}, {1, 4}},
    CurrentCase{"WithoutNotifyNoChangeIsSent", LIST_EXTENDEDSELECT, 1, 3, false, false, {}, {}, {1, 4}},
    CurrentCase{"SameItemKeepsTheSelection", LIST_EXTENDEDSELECT, 1, 1, false, true, {1, 4}, {}, {}},
    CurrentCase{"BrowseSameItemIsSelected", LIST_BROWSESELECT, 1, 1, false, true, {1}, {}, {4}},
    CurrentCase{"NoCurrentItem", LIST_BROWSESELECT, 1, -1, false, true, {}, {-1}, {4}}),
    [](const ::testing::TestParamInfo<CurrentCase>& info) { return std::string(info.param.name); });

// Index 3 is one past the last of three items, and -2 lies below -1, the value that means no
// current item. Both calls end the process with the quoted message.
TEST_F(ThemedLists, CurrentItemOutOfRangeStopsTheProgram) {
  ThemeList* list = fill(new ThemeList(window), 3);
  EXPECT_DEATH(list->setCurrentItem(3), "ThemeList::setCurrentItem: index out of range.");
  EXPECT_DEATH(list->setCurrentItem(-2), "ThemeList::setCurrentItem: index out of range.");
}

// Automatic scrolling of a list whose view is 100 pixels high, started
// from the middle of its contents: vertical only, by the pointer's
// distance from an 11-pixel band along the edge, multiplied by the speed
// table when scrolling only inside the view.
struct ScrollCase {
  const char* name;
  bool inside;
  FXint x;
  FXint y;
  // x and y give the pointer position in view coordinates. dy is the expected change in the
  // vertical scroll position.
  FXint dy;
};

std::ostream& operator<<(std::ostream& out, const ScrollCase& c) {
  return out << c.name;
}

class AutoScroll : public ThemedLists, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(AutoScroll, StepsByTheDistanceFromTheEdge) {
  const ScrollCase& c = GetParam();
  // The height is 115 so that, once the horizontal bar is shown, the view is 100 pixels high, as
  // the assertion below requires.
  DragList* list = new DragList(window, nullptr, 0, LIST_NORMAL | LAYOUT_FIX_WIDTH | LAYOUT_FIX_HEIGHT,
                                0, 0, 90, 100 + 15);
  for (FXint i = 0; i < 80; ++i) list->appendItem("Un article assez long " + FXStringVal(i));
  showAndPaint(window);
  // The horizontal bar, shown for the long items, takes the rest.
  ASSERT_TRUE(list->horizontalScrollBar()->shown());
  ASSERT_EQ(list->getHeight() - list->horizontalScrollBar()->getHeight(), 100);
  // Starting at -400 leaves room to scroll in both directions. The horizontal position -20 is
  // checked later to show it never moves.
  list->setPosition(-20, -400);
  ASSERT_EQ(list->getYPosition(), -400);
  list->scrollOnlyInside(c.inside);
  FXEvent event;
  event.type = SEL_MOTION;
  event.win_x = c.x;
  event.win_y = c.y;
  // The timeout is delivered directly with a motion event standing in for the last pointer
  // position, so one call makes exactly one scroll step.
  list->handle(app, FXSEL(SEL_TIMEOUT, FXWindow::ID_AUTOSCROLL), &event);
  EXPECT_EQ(list->getYPosition(), -400 + c.dy);
  EXPECT_EQ(list->getXPosition(), -20);
  // The timeout is set up again only when the step actually moved the view, and it is removed
  // afterwards so it cannot fire during later tests.
  EXPECT_EQ(app->hasTimeout(list, FXWindow::ID_AUTOSCROLL), c.dy != 0);
  app->removeTimeout(list, FXWindow::ID_AUTOSCROLL);
}

// The bottom band starts at 89 and the top band ends at 10, so the distance is 89 - y at the
// bottom and 11 - y at the top. For example, y = 95 gives -6, multiplied by 6 to give -36, and
// outside the view y = -20 gives 31 unscaled. With scrolling only inside, y = -4 and y = 100 lie
// outside the view and do not scroll.
INSTANTIATE_TEST_SUITE_P(Steps, AutoScroll, ::testing::Values(
    ScrollCase{"InsideNearTheBottom", true, 40, 95, (89 - 95) * 6},
    ScrollCase{"InsideLastRow", true, 40, 99, (89 - 99) * 32},
    ScrollCase{"InsideJustInTheBottomBand", true, 40, 90, -1},
    ScrollCase{"InsideNearTheTop", true, 40, 8, 3 * 2},
    ScrollCase{"InsideSecondRow", true, 40, 1, 10 * 32},
    ScrollCase{"InsideOutsideTheView", true, 40, -4, 0},
    ScrollCase{"InsideBelowTheView", true, 40, 100, 0},
    ScrollCase{"MiddleDoesNotScroll", true, 40, 50, 0},
    ScrollCase{"LeftOfTheViewScrollsNothingSideways", false, -30, 50, 0},
    ScrollCase{"OutsideAbove", false, 40, -20, 31},
    ScrollCase{"OutsideBelow", false, 200, 130, 89 - 130},
    ScrollCase{"OutsideNearTheBottomUnscaled", false, 40, 95, 89 - 95}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(ThemedLists, AutoScrollStopsAtTheTop) {
  DragList* list = new DragList(window, nullptr, 0, LIST_NORMAL | LAYOUT_FIX_HEIGHT | LAYOUT_FILL_X, 0, 0, 0, 100);
  fill(list, 40);
  showAndPaint(window);
  // From -5, pointer row 2 asks to scroll up past the first item, and the position is clamped at
  // 0. The first step still moved the view, so the timeout is set up again. The second step moves
  // nothing, and no timeout remains.
  list->setPosition(0, -5);
  FXEvent event;
  event.win_y = 2;
  list->handle(app, FXSEL(SEL_TIMEOUT, FXWindow::ID_AUTOSCROLL), &event);
  EXPECT_EQ(list->getYPosition(), 0);
  EXPECT_TRUE(app->hasTimeout(list, FXWindow::ID_AUTOSCROLL));
  app->removeTimeout(list, FXWindow::ID_AUTOSCROLL);
  list->handle(app, FXSEL(SEL_TIMEOUT, FXWindow::ID_AUTOSCROLL), &event);
  EXPECT_EQ(list->getYPosition(), 0);
  EXPECT_FALSE(app->hasTimeout(list, FXWindow::ID_AUTOSCROLL));
}

TEST_F(ThemedLists, VerticalBarArrowsShowTheEndsReached) {
  ThemeList* list = new ThemeList(window, nullptr, 0, LIST_NORMAL | LAYOUT_FIX_HEIGHT | LAYOUT_FILL_X, 0, 0, 0, 100);
  fill(list, 40);
  showAndPaint(window);
  ThemeScrollBar* bar = dynamic_cast<ThemeScrollBar*>(list->verticalScrollBar());
  ASSERT_NE(bar, nullptr);
  list->setPosition(0, -30);
  EXPECT_FALSE(bar->getAtTop());
  EXPECT_FALSE(bar->getAtBottom());
  // The lowest position is minus the content height above the viewport height. Here the bottom
  // arrow reports the end as reached and the top arrow does not.
  list->setPosition(0, -(list->getContentHeight() - list->getViewportHeight()));
  EXPECT_FALSE(bar->getAtTop());
  EXPECT_TRUE(bar->getAtBottom());
  list->setPosition(0, 0);
  EXPECT_TRUE(bar->getAtTop());
  EXPECT_FALSE(bar->getAtBottom());
}

// Items paint the scheme's field background, or its selection colour.
TEST_F(ThemedLists, ItemsPaintTheSchemeBackgrounds) {
  ThemeList* list = fill(new ThemeList(window, nullptr, 0, LIST_BROWSESELECT | LAYOUT_FILL), 4);
  // The list background is made black so that the expected colours can only come from the scheme's
  // item backgrounds.
  list->setBackColor(FXRGB(0, 0, 0));
  list->setCurrentItem(2);
  showAndPaint(window);
  auto shown = readWidget(list);
  const FXint h = list->getItemHeight(0);
  for (FXint i = 0; i < 4; ++i) {
    const FXColor expected = i == 2 ? standardScheme.appSelBackColor : standardScheme.appBackColor;
    EXPECT_EQ(hexColor(shown->at(2, i * h + h / 2)), hexColor(expected)) << "item " << i;
    // Column 0 on each item's first row is also checked, which shows that the item fills its whole
    // cell, edge included.
    EXPECT_EQ(hexColor(shown->at(0, i * h)), hexColor(expected)) << "item " << i;
  }
}

// A combo box with a few items, its drop-down posted or not.
struct KeyCase {
  const char* name;
  bool open;
  bool withTarget;
  FXuint code;
  const char* text;
  FXint startItem;
  long handled;
  FXint currentAfter;
  bool openAfter;
  const char* fieldAfter;
  // open says whether the drop-down is posted before the key is pressed, handled is the return
  // value expected from handle, fieldAfter is the expected field text, and selected holds the
  // expected SEL_SELECTED indices.
  std::vector<FXint> selected;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << c.name;
}

class ComboKeys : public ThemedLists, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ComboKeys, FollowTheDropDownState) {
  const KeyCase& c = GetParam();
  Journal target;
  ThemeComboBox* combo = new ThemeComboBox(window, 12, c.withTarget ? &target : nullptr, 5,
                                           COMBOBOX_NORMAL | LAYOUT_FIX_WIDTH, 0, 0, 160);
  for (const char* item : {"un", "deux", "trois"}) combo->appendItem(item);
  combo->setText("abc");
  showAndPaint(window);
  // The start item is set before posting so that the open cases move from a known row.
  combo->getList()->setCurrentItem(c.startItem);
  if (c.open) {
    combo->getButton()->handle(app, FXSEL(SEL_COMMAND, FXMenuButton::ID_POST), nullptr);
    repaint();
  }
  ASSERT_EQ(combo->isPaneShown(), c.open);
  // The cursor sits after "abc", so typed letters append, as in "abcd" and "abcx".
  combo->getField()->setCursorPos(3);
  target.entries.clear();
  FXEvent key = keyEvent(c.code, c.text);
  EXPECT_EQ(combo->handle(app, FXSEL(SEL_KEYPRESS, 0), &key), c.handled);
  EXPECT_EQ(combo->getList()->getCurrentItem(), c.currentAfter);
  EXPECT_EQ(combo->isPaneShown(), c.openAfter);
  EXPECT_EQ(combo->getText(), c.fieldAfter);
  EXPECT_EQ(target.indices(SEL_SELECTED), c.selected);
  // The drop-down is closed before the test ends, whatever the case left open.
  combo->getButton()->handle(app, FXSEL(SEL_COMMAND, FXMenuButton::ID_UNPOST), nullptr);
}

// Closed Up, Down, Enter and Escape return 0, which leaves them to the window. Semicolon and bar
// return 1 but change nothing in the field. Enter with a target sends SEL_SELECTED with the index,
// and without a target it copies the item text "deux" into the field.
INSTANTIATE_TEST_SUITE_P(Keys, ComboKeys, ::testing::Values(
    KeyCase{"OpenDownMovesToTheNextItem", true, true, KEY_Down, "", 0, 1, 1, true, "abc", {}},
    KeyCase{"OpenPageDownMovesOneItem", true, true, KEY_Page_Down, "", 0, 1, 1, true, "abc", {}},
    KeyCase{"OpenDownOnTheLastItemStays", true, true, KEY_Down, "", 2, 1, 2, true, "abc", {}},
    KeyCase{"OpenUpMovesToThePreviousItem", true, true, KEY_Up, "", 2, 1, 1, true, "abc", {}},
    KeyCase{"OpenPageUpMovesOneItem", true, true, KEY_Page_Up, "", 1, 1, 0, true, "abc", {}},
    KeyCase{"OpenUpOnTheFirstItemStays", true, true, KEY_Up, "", 0, 1, 0, true, "abc", {}},
    KeyCase{"OpenEnterSelectsForTheTarget", true, true, KEY_Return, "\r", 1, 1, 1, false, "abc", {1}},
    KeyCase{"OpenKeypadEnterSelectsForTheTarget", true, true, KEY_KP_Enter, "\r", 2, 1, 2, false, "abc", {2}},
    KeyCase{"OpenEnterWithoutTargetFillsTheField", true, false, KEY_Return, "\r", 1, 1, 1, false, "deux", {}},
    KeyCase{"OpenEscapeCloses", true, true, KEY_Escape, "\033", 1, 1, 1, false, "abc", {}},
    KeyCase{"OpenLetterGoesToTheField", true, true, KEY_d, "d", 1, 1, 1, true, "abcd", {}},
    KeyCase{"ClosedDownIsLeftForTheFocusMove", false, true, KEY_Down, "", 1, 0, 1, false, "abc", {}},
    KeyCase{"ClosedUpIsLeftForTheFocusMove", false, true, KEY_Up, "", 1, 0, 1, false, "abc", {}},
    KeyCase{"ClosedEnterIsLeftToTheWindow", false, true, KEY_Return, "\r", 1, 0, 1, false, "abc", {}},
    KeyCase{"ClosedEscapeChangesNothing", false, true, KEY_Escape, "\033", 1, 0, 1, false, "abc", {}},
    KeyCase{"ClosedSemicolonIsRefused", false, true, KEY_semicolon, ";", 1, 1, 1, false, "abc", {}},
    KeyCase{"ClosedBarIsRefused", false, true, KEY_bar, "|", 1, 1, 1, false, "abc", {}},
    KeyCase{"ClosedLetterIsTyped", false, true, KEY_x, "x", 1, 1, 1, false, "abcx", {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ThemedLists, ComboDownIsRewrittenAsTabForTheShell) {
  ThemeComboBox* combo = new ThemeComboBox(window, 12);
  showAndPaint(window);
  FXEvent down = keyEvent(KEY_Down);
  // Returning 0 with the event rewritten in place, Down becomes Tab and Up becomes Shift+Tab, so
  // the window moves the focus.
  EXPECT_EQ(combo->handle(app, FXSEL(SEL_KEYPRESS, 0), &down), 0);
  EXPECT_EQ(down.code, static_cast<FXuint>(KEY_Tab));
  FXEvent up = keyEvent(KEY_Up);
  EXPECT_EQ(combo->handle(app, FXSEL(SEL_KEYPRESS, 0), &up), 0);
  EXPECT_EQ(up.code, static_cast<FXuint>(KEY_Tab));
  EXPECT_TRUE(up.state & SHIFTMASK);
}

TEST_F(ThemedLists, ComboTypingStopsOneShortOfTheColumns) {
  ThemeComboBox* combo = new ThemeComboBox(window, 4);
  showAndPaint(window);
  for (const char* letter : {"a", "b", "c", "d", "e"}) {
    FXEvent key = keyEvent(static_cast<FXuint>(letter[0]), letter);
    combo->handle(app, FXSEL(SEL_KEYPRESS, 0), &key);
  }
  // With 4 columns, only three of the five letters typed are kept.
  EXPECT_EQ(combo->getText(), "abc");
}

// A click on an item in the list closes the drop-down and reports the item.
TEST_F(ThemedLists, ComboListClickReportsTheItem) {
  Journal target;
  ThemeComboBox* combo = new ThemeComboBox(window, 12, &target, 5);
  for (const char* item : {"un", "deux", "trois"}) combo->appendItem(item);
  showAndPaint(window);
  combo->getButton()->handle(app, FXSEL(SEL_COMMAND, FXMenuButton::ID_POST), nullptr);
  ASSERT_TRUE(combo->isPaneShown());
  combo->getList()->setCurrentItem(2);
  // The clicked item's index travels as the message data. The drop-down closes and the target
  // receives SEL_SELECTED 2.
  combo->handle(combo->getList(), FXSEL(SEL_CLICKED, FXComboBox::ID_LIST), reinterpret_cast<void*>(FXival(2)));
  EXPECT_FALSE(combo->isPaneShown());
  EXPECT_EQ(target.indices(SEL_SELECTED), std::vector<FXint>{2});
  // A command from the list only closes the drop-down.
  combo->getButton()->handle(app, FXSEL(SEL_COMMAND, FXMenuButton::ID_POST), nullptr);
  target.entries.clear();
  combo->handle(combo->getList(), FXSEL(SEL_COMMAND, FXComboBox::ID_LIST), reinterpret_cast<void*>(FXival(2)));
  EXPECT_FALSE(combo->isPaneShown());
  EXPECT_TRUE(target.entries.empty());
}

// The arrow: a press gives the combo box the focus, runs the hook before
// the drop-down opens, and a second press closes it.
class HookedCombo : public ThemeComboBox {
public:
  using ThemeComboBox::ThemeComboBox;
  // Counts the calls made before each drop-down opens.
  int hooks = 0;
  void aboutToDropDown() override {
    ++hooks;
    // Adds an item only while the list is empty, so the first opening finds exactly one item.
    if (getList()->getNumItems() == 0) appendItem("tardif");
  }
};

TEST_F(ThemedLists, ArrowPressOpensAfterTheHookAndClosesOnTheNextPress) {
  FXTextField* other = new FXTextField(window, 5);
  HookedCombo* combo = new HookedCombo(window, 12);
  showAndPaint(window);
  // Activating the window and focusing the other field makes the combo box's gain of focus on the
  // press observable.
  activate(window);
  other->setFocus();
  FXEvent press;
  press.type = SEL_LEFTBUTTONPRESS;
  EXPECT_EQ(combo->getButton()->handle(app, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press), 1);
  EXPECT_TRUE(combo->isPaneShown());
  EXPECT_EQ(combo->hooks, 1);
  EXPECT_EQ(combo->getList()->getNumItems(), 1);
  EXPECT_TRUE(combo->hasFocus());
  EXPECT_EQ(focusedWidget(window), combo->getField());
  // The second press closes the drop-down without running the hook again.
  EXPECT_EQ(combo->getButton()->handle(app, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press), 1);
  EXPECT_FALSE(combo->isPaneShown());
  EXPECT_EQ(combo->hooks, 1);
  combo->disable();
  // A disabled combo box ignores the press: handle returns 0, nothing opens and the hook is not
  // called.
  EXPECT_EQ(combo->getButton()->handle(app, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press), 0);
  EXPECT_FALSE(combo->isPaneShown());
  EXPECT_EQ(combo->hooks, 1);
}

TEST_F(ThemedLists, ComboIsBuiltFromThemedParts) {
  ThemeComboBox* combo = new ThemeComboBox(window, 12);
  EXPECT_EQ(themeKind(combo), KIND_COMBOBOX);
  EXPECT_EQ(combo->getFrameStyle(), static_cast<FXuint>(FRAME_NONE));
  EXPECT_NE(dynamic_cast<ThemePopup*>(combo->getPane()), nullptr);
  EXPECT_NE(dynamic_cast<ThemeList2*>(combo->getList()), nullptr);
  EXPECT_FALSE(combo->getList()->canFocus());
  EXPECT_FALSE(combo->getPane()->canFocus());
  EXPECT_EQ(combo->getList()->getNumVisible(), 7);
  // Masking with LIST_MULTIPLESELECT keeps only the selection-mode bits, which must equal browse
  // select.
  EXPECT_EQ(combo->getList()->getListStyle() & LIST_MULTIPLESELECT, static_cast<FXuint>(LIST_BROWSESELECT));
  EXPECT_EQ(combo->getField()->getMaxLength(), 12);
  EXPECT_EQ(combo->getPane()->getBackColor(), standardScheme.appBackColor);
  // The trimmed text drops the outer spaces. The escaped text also doubles the apostrophe, so
  // "l'été" becomes "l''été".
  combo->setText("  l'été  ");
  EXPECT_EQ(combo->getTrimmedText(), "l'été");
  EXPECT_EQ(combo->getEscapedText(), "l''été");
  combo->appendItem("un");
  combo->appendItem("deux");
  EXPECT_EQ(combo->getNumItems(), 2);
  combo->clearItems();
  EXPECT_EQ(combo->getNumItems(), 0);
}

TEST(ListRegistry, ClassesAreRegisteredUnderTheirNames) {
  // Each class name is paired with the metaclass that its registration must name as its base.
  const struct {
    const char* name;
    const FXMetaClass* base;
  } classes[] = {
    {"ThemeList", FXMETACLASS(FXList)}, {"ThemeList2", FXMETACLASS(ThemeList)},
    {"ThemeListItem", FXMETACLASS(FXListItem)}, {"ThemeComboBox", FXMETACLASS(FXComboBox)},
    {"ThemePopup", FXMETACLASS(FXPopup)},
  };
  for (const auto& c : classes) {
    // An unregistered name gives null, and ASSERT_NE then ends the test at that entry.
    const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(c.name);
    ASSERT_NE(meta, nullptr) << c.name;
    EXPECT_EQ(meta->getBaseClass(), c.base) << c.name;
  }
}

}  // namespace
