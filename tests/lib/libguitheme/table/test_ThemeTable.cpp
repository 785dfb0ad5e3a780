/*
 * Behaviour tests of ThemeTable driven by synthetic key, click and header events. TableFixture
 * puts the table between two text fields in a window and gives it a Recorder as target, so focus
 * leaving the table and each message the table sends can be checked. Parameterised suites cover
 * typing by column type, sorting by type with fixed first and last rows kept in place, and
 * unreadable picture cells; the other tests cover choice and check cells, hidden and deleted rows,
 * keyboard navigation, column definitions, widths kept in FXSettings, and painting checked through
 * read-back pixels. Tests needing geometry or focus call show first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include <fox-1.6/fx.h>
#include <fox-1.6/FXJPGImage.h>

#include "common/Files.h"
#include "common/TempDir.h"
#include "common/gui/GuardedBytes.h"
#include "common/gui/GuiTestApp.h"
#include "common/gui/PixelProbe.h"
#include "common/gui/Recorder.h"
#include "common/gui/ThemeWindowKit.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/table/ThemeHeader.h"
#include "lib/libguitheme/table/ThemeTableItem.h"
#include "lib/libguitheme/table/themetable.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"
#include "support/Log.h"

using namespace FX;

namespace {

// One key press: the key code and the text sent with it.
struct Key {
  FXuint code;
  std::string text;
};

// Keys as X reports them: digits and ASCII by their own code, the
// unshifted digit row of an AZERTY keyboard by the names given.
std::vector<Key> typed(const std::string& text) {
  // Each character becomes a key whose code is its byte value; casting through unsigned char keeps
  // bytes above 127 in 128 to 255 rather than negative. '1' gives code 49 with text "1".
  std::vector<Key> keys;
  for (char c : text) keys.push_back({static_cast<FXuint>(static_cast<unsigned char>(c)), std::string(1, c)});
  return keys;
}

// Three unshifted keys of the digit row; the typing cases expect the upper, integer and real
// columns to store them as "123".
const std::vector<Key> azertyOneTwoThree = {
  {KEY_ampersand, "&"}, {KEY_eacute, "\xC3\xA9"}, {KEY_quotedbl, "\""}};

// A table in a window between two text fields, so that focus moves out of
// it can be seen.
class TableFixture : public ::testing::Test {
protected:
  // The frame stacks before, the table and after, so focus leaving the table downwards reaches
  // after and upwards reaches before.
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    applyScheme("Standard", app);
    window = new FXMainWindow(app, "Tableau", nullptr, nullptr, DECOR_ALL, 0, 0, 420, 320, 0, 0, 0, 0);
    FXVerticalFrame* frame = new FXVerticalFrame(window, LAYOUT_FILL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    before = new FXTextField(frame, 10);
    table = new ThemeTable(frame, &target, 7, LAYOUT_FILL);
    after = new FXTextField(frame, 10);
  }
  // Deleting the window deletes the table and both fields with it.
  void TearDown() override { delete window; }

  // Sends the key straight to the table, whatever has the focus, and returns the handler's result:
  // the tests expect 1, handled, even for keys a disabled cell refuses.
  long press(FXuint code, const std::string& text = "", FXuint state = 0) {
    FXEvent event = keyEvent(code, text.c_str(), state);
    return table->handle(app, FXSEL(SEL_KEYPRESS, 0), &event);
  }

  void type(const std::vector<Key>& keys) {
    for (const Key& key : keys) press(key.code, key.text);
  }

  // A key given to the window, which hands it to the focused widget.
  void pressInWindow(FXuint code) {
    FXEvent event = keyEvent(code);
    window->handle(app, FXSEL(SEL_KEYPRESS, 0), &event);
  }

  void show() {
    showAndPaint(window);
    activate(window);
  }

  // The middle of a cell, in the table's own coordinates.
  FXint cellX(FXint col) const { return table->getColumnX(col) + table->getColumnWidth(col) / 2; }
  FXint cellY(FXint row) const { return table->getRowY(row) + table->getRowHeight(row) / 2; }

  // One left press and release at the same point, in table coordinates as cellX and cellY give
  // them; the table sees a single click.
  void click(FXint x, FXint y) {
    FXEvent event;
    event.type = SEL_LEFTBUTTONPRESS;
    event.win_x = x;
    event.win_y = y;
    event.click_count = 1;
    event.click_button = LEFTBUTTON;
    table->handle(app, FXSEL(SEL_LEFTBUTTONPRESS, 0), &event);
    event.type = SEL_LEFTBUTTONRELEASE;
    table->handle(app, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &event);
  }

  // A click on a column's header, as the header tells the table.
  void clickHeader(FXint col) {
    // Calls the header's target with the header's own selector and the column index carried in the
    // pointer, so no hit-testing is involved.
    FXHeader* header = table->getColumnHeader();
    header->getTarget()->handle(header, FXSEL(SEL_COMMAND, header->getSelector()),
                                reinterpret_cast<void*>(static_cast<FXival>(col)));
  }

  // Press the header at x and drag by dx, as the user does: the header
  // starts a resize at the first motion and follows the next ones.
  void dragHeader(FXint x, FXint dx) {
    // The press is at mid-height of the header; the drag is split into two motions, e.g. 25 as 12
    // then 13, each updating last_x first so every motion carries its own step.
    FXHeader* header = table->getColumnHeader();
    FXEvent event;
    event.type = SEL_LEFTBUTTONPRESS;
    event.win_x = x;
    event.win_y = header->getHeight() / 2;
    event.click_button = LEFTBUTTON;
    event.click_count = 1;
    header->handle(app, FXSEL(SEL_LEFTBUTTONPRESS, 0), &event);
    event.type = SEL_MOTION;
    event.state = LEFTBUTTONMASK;
    event.moved = TRUE;
    for (FXint step : {dx / 2, dx - dx / 2}) {
      event.last_x = event.win_x;
      event.win_x += step;
      header->handle(app, FXSEL(SEL_MOTION, 0), &event);
    }
    event.type = SEL_LEFTBUTTONRELEASE;
    header->handle(app, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &event);
  }

  // Null outside the table, as CellsOutsideTheTable checks.
  ThemeTableItem* item(FXint row, FXint col) { return table->itemAt(row, col); }

  // True while a cell editor (a text field in the table) is shown.
  bool editing() const {
    // Walks the table's direct children; a shown FXTextField among them is taken as an open cell
    // editor.
    for (FXWindow* child = table->getFirst(); child; child = child->getNext()) {
      if (dynamic_cast<FXTextField*>(child) && child->shown()) return true;
    }
    return false;
  }

  // Texts of one column in row order, fixed rows included.
  std::vector<std::string> column(FXint col) {
    std::vector<std::string> texts;
    for (FXint r = 0; r < table->getNumRows(); ++r) texts.push_back(table->getItemText(r, col).text());
    return texts;
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  FXTextField* before = nullptr;
  FXTextField* after = nullptr;
  ThemeTable* table = nullptr;
  // Records each message the table sends; tests count them by message type.
  Recorder target;
};

// ------------------------------------------------------------ typing rules

struct TypingCase {
  // editorOpen starts input on the cell before typing; expected is the text after acceptInput
  // commits the edit.
  const char* name;
  FXint type;
  const char* initial;
  bool editorOpen;
  std::vector<Key> keys;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const TypingCase& c) { return out << c.name; }

class TypingRules : public TableFixture, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingRules, KeysEnterTheCellByItsColumnType) {
  const TypingCase& c = GetParam();
  table->addCol(0, "Colonne", 12, c.type);
  table->setColumnChoices(0, ";Oui;Non;");
  table->appendRows(2);
  table->setItem(0, 0, c.initial);
  show();
  table->setFocus();
  table->setCurrentItem(0, 0);
  // The date cases open the editor first: without it a typed slash is refused, as
  // DateRefusesASlashWithoutEditor shows.
  if (c.editorOpen) table->startInput(0, 0);
  type(c.keys);
  // The edit is committed before the text is read.
  table->acceptInput(TRUE);
  EXPECT_EQ(std::string(table->getItemText(0, 0).text()), c.expected);
  // ROW_MODIFIED is checked only when the text changed; unchanged cases assert nothing about it.
  const bool changed = std::string(c.expected) != c.initial;
  if (changed) {
    EXPECT_TRUE(item(0, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  }
}

// Worked traces: "1,5,2.5" on a real column stores the comma as a point, then refuses the second
// comma and the point, giving "1.525"; "/0/1" on a date refuses the leading slash and the slash in
// the third place, giving "01"; space on a choice cell moves "Non" to the next choice, wrapping to
// "Oui", and text outside the list goes to the first choice. The case with a bare type number
// expects every key refused.
INSTANTIATE_TEST_SUITE_P(
    Columns, TypingRules,
    ::testing::Values(
        TypingCase{"UpperCasesLetters", ThemeTable::TYPE_UPPER, "", false, typed("ab c"), "AB C"},
        TypingCase{"UpperRefusesOtherPunctuation", ThemeTable::TYPE_UPPER, "", false, typed("a#;=b"), "AB"},
        TypingCase{"UpperTakesItsPunctuation", ThemeTable::TYPE_UPPER, "", false, typed("a/+*,.?!:%"), "A/+*,.?!:%"},
        TypingCase{"UpperTurnsTheDigitRowIntoDigits", ThemeTable::TYPE_UPPER, "", false, azertyOneTwoThree, "123"},
        TypingCase{"TextRefusesOnlyTheBackslash", ThemeTable::TYPE_TEXT, "", false, typed("a\\B;c"), "aB;c"},
        TypingCase{"IntegerTakesDigitsOnly", ThemeTable::TYPE_INTEGER, "", false, typed("1a2.3"), "123"},
        TypingCase{"IntegerTakesTheAzertyDigitRow", ThemeTable::TYPE_INTEGER, "", false, azertyOneTwoThree, "123"},
        TypingCase{"RealStoresTheCommaAsAPoint", ThemeTable::TYPE_REAL, "", false, typed("1,5"), "1.5"},
        TypingCase{"RealRefusesASecondSeparator", ThemeTable::TYPE_REAL, "", false, typed("1,5,2.5"), "1.525"},
        TypingCase{"RealRefusesLetters", ThemeTable::TYPE_REAL, "", false, typed("2x"), "2"},
        TypingCase{"RealTakesTheAzertyDigitRow", ThemeTable::TYPE_REAL, "", false, azertyOneTwoThree, "123"},
        TypingCase{"DateInsertsTheSlashes", ThemeTable::TYPE_DATE, "", true, typed("01022024"), "01/02/2024"},
        TypingCase{"DateTakesTypedSlashesInTheirPlace", ThemeTable::TYPE_DATE, "", true, typed("01/02/2024"),
                   "01/02/2024"},
        TypingCase{"DateRefusesMisplacedSlashes", ThemeTable::TYPE_DATE, "", true, typed("/0/1"), "01"},
        TypingCase{"DateRefusesLetters", ThemeTable::TYPE_DATE, "", true, typed("0a1"), "01"},
        TypingCase{"DateRefusesASlashWithoutEditor", ThemeTable::TYPE_DATE, "", false, typed("/"), ""},
        TypingCase{"ChoiceSpaceGoesToTheNextChoice", ThemeTable::TYPE_CHOICE, "Non", false, {{KEY_space, " "}},
                   "Oui"},
        TypingCase{"ChoiceTextOutsideTheListGoesToTheFirst", ThemeTable::TYPE_CHOICE, "Peut-être", false,
                   {{KEY_space, " "}}, "Oui"},
        TypingCase{"ChoiceRefusesTyping", ThemeTable::TYPE_CHOICE, "Oui", false, typed("Non"), "Oui"},
        TypingCase{"PictureRefusesTyping", ThemeTable::TYPE_PICTURE, "", false, typed("a1"), ""},
        TypingCase{"UnknownTypeRefusesTyping", 6, "", false, typed("a1"), ""}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// The last argument FALSE makes both columns disabled; the keys and the click are still reported
// handled, yet no text changes, no SEL_REPLACED is sent and the table stays unmodified.
TEST_F(TableFixture, DisabledCellTakesNoKey) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT, FXTableItem::LEFT, FALSE);
  table->addCol(1, "Choix", 10, ThemeTable::TYPE_CHOICE, FXTableItem::LEFT, FALSE);
  table->setColumnChoices(1, ";Oui;Non;");
  table->appendRows(1);
  table->setItem(0, 0, "fixe");
  table->setItem(0, 1, "Oui");
  show();
  table->setFocus();
  table->setCurrentItem(0, 0);
  EXPECT_EQ(press('x', "x"), 1);
  EXPECT_EQ(press(KEY_BackSpace), 1);
  table->setCurrentItem(0, 1);
  press(KEY_space, " ");
  click(cellX(1), cellY(0));
  EXPECT_EQ(table->getItemText(0, 0), "fixe");
  EXPECT_EQ(table->getItemText(0, 1), "Oui");
  EXPECT_FALSE(table->isModified());
  EXPECT_EQ(target.count(SEL_REPLACED), 0);
}

// BackSpace empties the current cell at once and sends SEL_REPLACED, flagging only that row;
// Delete removes nothing itself but is passed to the target as SEL_DELETED, and the row count
// stays 2.
TEST_F(TableFixture, BackSpaceEmptiesTheCellAndDeleteIsTheTargets) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(2);
  table->setItem(1, 0, "effacé");
  show();
  table->setFocus();
  table->setCurrentItem(1, 0);
  EXPECT_EQ(press(KEY_BackSpace), 1);
  EXPECT_EQ(table->getItemText(1, 0), "");
  EXPECT_EQ(target.count(SEL_REPLACED), 1);
  EXPECT_TRUE(item(1, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  EXPECT_FALSE(item(0, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  EXPECT_EQ(press(KEY_Delete), 1);
  EXPECT_EQ(target.count(SEL_DELETED), 1);
  EXPECT_EQ(table->getNumRows(), 2);
}

// --------------------------------------------------- choice and check cells

TEST_F(TableFixture, CheckCellTogglesBySpaceAndClick) {
  // Space on a check cell toggles its SHOW_ICON flag; the row flag ROW_MODIFIED is read back
  // through column 0's item of the same row. Two spaces send two SEL_REPLACED, the click below the
  // third.
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->addCol(1, "Coche", 6, ThemeTable::TYPE_CHECK);
  table->appendRows(3);
  show();
  table->setFocus();
  table->setCurrentItem(1, 1);
  press(KEY_space, " ");
  EXPECT_TRUE(item(1, 1)->hasRowFlag(ThemeTableItem::SHOW_ICON));
  EXPECT_FALSE(table->isCellEmpty(1, 1));
  EXPECT_TRUE(item(1, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  EXPECT_EQ(target.count(SEL_REPLACED), 1);
  press(KEY_space, " ");
  EXPECT_FALSE(item(1, 1)->hasRowFlag(ThemeTableItem::SHOW_ICON));
  EXPECT_TRUE(table->isCellEmpty(1, 1));

  // One click on row 2's check cell both makes row 2 current and toggles its check.
  click(cellX(1), cellY(2));
  EXPECT_EQ(table->getCurrentRow(), 2);
  EXPECT_TRUE(item(2, 1)->hasRowFlag(ThemeTableItem::SHOW_ICON));
  EXPECT_TRUE(item(2, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  EXPECT_EQ(target.count(SEL_REPLACED), 3);
  // The click was the table's: the target never heard of it.
  EXPECT_EQ(target.count(SEL_CLICKED), 0);
}

// The choice list "; ;A;B;" has a blank first entry, which new rows start on (row 0 reads " ");
// four clicks on row 1 go A, B, back to " ", then A, and only row 1 is flagged modified.
TEST_F(TableFixture, ChoiceCellCyclesByClickThroughABlankFirstChoice) {
  table->addCol(0, "Choix", 10, ThemeTable::TYPE_CHOICE);
  table->setColumnChoices(0, "; ;A;B;");
  table->appendRows(2);
  EXPECT_EQ(table->getItemText(0, 0), " ");
  show();
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    click(cellX(0), cellY(1));
    seen.push_back(table->getItemText(1, 0).text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", " ", "A"}));
  EXPECT_TRUE(item(1, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  EXPECT_FALSE(item(0, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
}

// A click on a cell sends one SEL_CLICKED and one SEL_COMMAND; clicks 20 pixels below the last row
// or right of the last column send neither.
TEST_F(TableFixture, ClicksOutsideTheCellsSendNothing) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(2);
  show();
  click(cellX(0), cellY(1));
  EXPECT_EQ(target.count(SEL_CLICKED), 1);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
  click(cellX(0), table->getRowY(1) + table->getRowHeight(1) + 20);
  click(table->getColumnX(0) + table->getColumnWidth(0) + 20, cellY(0));
  EXPECT_EQ(target.count(SEL_CLICKED), 1);
  EXPECT_EQ(target.count(SEL_COMMAND), 1);
}

// ------------------------------------------------------------------ sorting

struct SortCase {
  const char* name;
  FXint type;
  std::vector<std::string> data;        // The data rows, between two fixed rows
  std::vector<std::string> ascending;
  std::vector<std::string> descending;
};

std::ostream& operator<<(std::ostream& out, const SortCase& c) { return out << c.name; }

class Sorting : public TableFixture, public ::testing::WithParamInterface<SortCase> {
protected:
  // Column 0 holds the values ("x" checks a check cell), column 1 the
  // value too, so that whole rows are seen to move.
  void fill(const SortCase& c) {
    // Column 1 repeats each value as plain text, so order can read the row order whatever column
    // 0's type; the first and last rows are not data and hold "premier" and "total", which every
    // sort must leave in place.
    table->addCol(0, "Valeur", 12, c.type);
    table->addCol(1, "Témoin", 12, ThemeTable::TYPE_TEXT);
    table->setFirstRowIsData(FALSE);
    table->setLastRowIsData(FALSE);
    const FXint n = static_cast<FXint>(c.data.size());
    table->appendRows(n + 2);
    table->setItem(0, 1, "premier");
    table->setItem(n + 1, 1, "total");
    for (FXint i = 0; i < n; ++i) {
      // A check column takes its value as an icon, checked for "x"; the others take the text.
      if (c.type == ThemeTable::TYPE_CHECK) {
        table->setItemIcon(i + 1, 0, c.data[i] == "x");
      } else {
        table->setItem(i + 1, 0, c.data[i].c_str());
      }
      table->setItem(i + 1, 1, c.data[i].c_str());
    }
  }
  // Checks the fixed rows are still at both ends and returns the data rows between them.
  std::vector<std::string> order() {
    std::vector<std::string> texts = column(1);
    EXPECT_EQ(texts.front(), "premier");
    EXPECT_EQ(texts.back(), "total");
    return std::vector<std::string>(texts.begin() + 1, texts.end() - 1);
  }
};

// The header arrow reads FALSE after an ascending sort, TRUE after a descending one, and MAYBE on
// a column not sorted.
TEST_P(Sorting, BothDirectionsKeepTheFixedRows) {
  const SortCase& c = GetParam();
  fill(c);
  table->sortByColumn(0, TRUE);
  EXPECT_EQ(order(), c.ascending);
  EXPECT_EQ(table->getColumnHeader()->getArrowDir(0), FALSE) << "ascending shows the down arrow";
  table->sortByColumn(0, FALSE);
  EXPECT_EQ(order(), c.descending);
  EXPECT_EQ(table->getColumnHeader()->getArrowDir(0), TRUE) << "descending shows the up arrow";
  EXPECT_EQ(table->getColumnHeader()->getArrowDir(1), MAYBE);
}

// Expected orders worked out: text compares by byte, so "B" comes before "a"; integers by value,
// so 9 before 10; reals read "2,25" as 2.25; dates by year, then month, then day, so 15/06/2023
// precedes 31/12/2023 and 01/01/2024; unchecked before checked ascending.
INSTANTIATE_TEST_SUITE_P(
    Types, Sorting,
    ::testing::Values(
        SortCase{"Text", ThemeTable::TYPE_TEXT, {"b", "B", "a", "ab"}, {"B", "a", "ab", "b"}, {"b", "ab", "a", "B"}},
        SortCase{"Upper", ThemeTable::TYPE_UPPER, {"ZED", "ABC", "MNO"}, {"ABC", "MNO", "ZED"},
                 {"ZED", "MNO", "ABC"}},
        SortCase{"IntegerByValue", ThemeTable::TYPE_INTEGER, {"10", "9", "100", "-3"}, {"-3", "9", "10", "100"},
                 {"100", "10", "9", "-3"}},
        SortCase{"RealByValueWithEitherSeparator", ThemeTable::TYPE_REAL, {"10", "1.5", "2,25", "-0,5"},
                 {"-0,5", "1.5", "2,25", "10"}, {"10", "2,25", "1.5", "-0,5"}},
        SortCase{"DateByYearMonthDay", ThemeTable::TYPE_DATE, {"01/01/2024", "31/12/2023", "15/06/2023", "02/01/2024"},
                 {"15/06/2023", "31/12/2023", "01/01/2024", "02/01/2024"},
                 {"02/01/2024", "01/01/2024", "31/12/2023", "15/06/2023"}},
        SortCase{"ChoiceAsText", ThemeTable::TYPE_CHOICE, {"Oui", "Non"}, {"Non", "Oui"}, {"Oui", "Non"}},
        SortCase{"CheckUncheckedFirst", ThemeTable::TYPE_CHECK, {"x", "", "x", ""}, {"", "", "x", "x"},
                 {"x", "x", "", ""}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// The first header click on a date column sorts ascending, and each further click reverses the
// order.
TEST_F(Sorting, HeaderClicksAlternateStartingByType) {
  fill(SortCase{"", ThemeTable::TYPE_DATE, {"01/01/2024", "31/12/2023"}, {}, {}});
  clickHeader(0);
  EXPECT_EQ(order(), (std::vector<std::string>{"31/12/2023", "01/01/2024"}));
  clickHeader(0);
  EXPECT_EQ(order(), (std::vector<std::string>{"01/01/2024", "31/12/2023"}));
  clickHeader(0);
  EXPECT_EQ(order(), (std::vector<std::string>{"31/12/2023", "01/01/2024"}));
}

// On a check column the first click sorts the other way, checked rows first, and the second
// reverses it.
TEST_F(Sorting, FirstHeaderClickOnACheckColumnPutsCheckedRowsFirst) {
  fill(SortCase{"", ThemeTable::TYPE_CHECK, {"", "x", ""}, {}, {}});
  clickHeader(0);
  EXPECT_EQ(order(), (std::vector<std::string>{"x", "", ""}));
  clickHeader(0);
  EXPECT_EQ(order(), (std::vector<std::string>{"", "", "x"}));
}

// With header sorting off the click leaves the order unchanged and no arrow is set (MAYBE).
TEST_F(Sorting, HeaderClicksCanBeTurnedOff) {
  fill(SortCase{"", ThemeTable::TYPE_TEXT, {"b", "a"}, {}, {}});
  table->setSortOnHeaderClick(FALSE);
  clickHeader(0);
  EXPECT_EQ(order(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(table->getColumnHeader()->getArrowDir(0), MAYBE);
}

// Row 1 holds "3" and is hidden; after the sort it is row 3 with height 0 while rows 1 and 2 keep
// the default height, so row 4 starts 3 * h below row 0 (rows 0 to 2 at h, row 3 at 0).
TEST_F(Sorting, HiddenRowsStayHiddenWhereverTheyGo) {
  fill(SortCase{"", ThemeTable::TYPE_INTEGER, {"3", "1", "2"}, {}, {}});
  table->hideRow(1);  // "3"
  table->sortByColumn(0, TRUE);
  EXPECT_EQ(order(), (std::vector<std::string>{"1", "2", "3"}));
  const FXint h = table->getDefRowHeight();
  EXPECT_EQ(table->getRowHeight(1), h);
  EXPECT_EQ(table->getRowHeight(2), h);
  EXPECT_EQ(table->getRowHeight(3), 0);
  EXPECT_EQ(table->getRowY(4), table->getRowY(0) + 3 * h) << "rows laid out again after the sort";
}

// ------------------------------------------------- hidden rows, row deletion

TEST_F(TableFixture, HiddenRowsLeaveSumsAndCountsButStayModified) {
  // The last row is fixed. Integers: " 11" reads as 11 and "" as 0, sum 5 + 7 + 11 + 0 = 23; reals
  // accept either separator, 1.25 + 2.5 + 0 + 100 = 103.75, the fixed last row included.
  table->addCol(0, "Nombre", 6, ThemeTable::TYPE_INTEGER);
  table->addCol(1, "Montant", 8, ThemeTable::TYPE_REAL);
  table->setLastRowIsData(FALSE);
  table->appendRows(4);
  const char* ints[] = {"5", "7", " 11", ""};
  const char* reals[] = {"1,25", "2.5", "", "100"};
  for (FXint r = 0; r < 4; ++r) {
    table->setItem(r, 0, ints[r]);
    table->setItem(r, 1, reals[r]);
  }
  EXPECT_EQ(table->getCellValue(3, 0), "0");
  EXPECT_EQ(table->getCellValue(2, 0), "11");
  EXPECT_EQ(table->sumColumnInt(0), 23);
  EXPECT_DOUBLE_EQ(table->sumColumnReal(1), 103.75);
  EXPECT_FALSE(table->isModified());

  // Hiding the fixed last row is refused: four rows stay visible and the table stays unmodified,
  // and marking that row modified does not count either.
  table->hideRow(3);  // The fixed last row cannot be hidden
  EXPECT_EQ(table->visibleRowCount(), 4);
  EXPECT_FALSE(table->isModified());
  table->setRowModified(3, TRUE);
  EXPECT_FALSE(table->isModified()) << "the fixed last row is not looked at";

  // Hiding row 1 drops it from the sums, 23 - 7 = 16 and 103.75 - 2.5 = 101.25, sets its height to
  // 0 and makes the table modified.
  table->hideRow(1);
  EXPECT_EQ(table->visibleRowCount(), 3);
  EXPECT_EQ(table->sumColumnInt(0), 16);
  EXPECT_DOUBLE_EQ(table->sumColumnReal(1), 101.25);
  EXPECT_TRUE(table->isModified());
  EXPECT_EQ(item(1, 0)->getRowHeight(), 0);
}

// Deleting hides the row (height 0) and moves to the next visible row below, keeping the column;
// from row 2, with none visible below, it goes to row 0; deleting the last visible row leaves no
// current cell (-1, -1). Each deleted row keeps ROW_MODIFIED.
TEST_F(TableFixture, DeleteCurrentRowMovesDownThenUpThenNowhere) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->addCol(1, "Autre", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(3);
  show();
  table->setCurrentItem(1, 1);
  table->deleteCurrentRow();
  EXPECT_EQ(table->getRowHeight(1), 0);
  EXPECT_EQ(table->getCurrentRow(), 2);
  EXPECT_EQ(table->getCurrentColumn(), 1);
  table->deleteCurrentRow();
  EXPECT_EQ(table->getCurrentRow(), 0) << "nothing visible below: the nearest row above";
  EXPECT_GE(target.count(SEL_SELECTED), 2);
  table->deleteCurrentRow();
  EXPECT_EQ(table->getCurrentRow(), -1);
  EXPECT_EQ(table->getCurrentColumn(), -1);
  EXPECT_EQ(table->visibleRowCount(), 0);
  for (FXint r = 0; r < 3; ++r) EXPECT_TRUE(item(r, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED)) << r;
}

// Row 0 is fixed: neither deleteCurrentRow nor hideRow changes its height, and the table stays
// unmodified; no show is needed.
TEST_F(TableFixture, FixedRowsCannotBeDeleted) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->setFirstRowIsData(FALSE);
  table->appendRows(2);
  table->setCurrentItem(0, 0);
  table->deleteCurrentRow();
  table->hideRow(0);
  EXPECT_EQ(table->getRowHeight(0), table->getDefRowHeight());
  EXPECT_FALSE(table->isModified());
}

// ------------------------------------------------------------- navigation

TEST_F(TableFixture, UpAndDownLeaveTheTableAtTheVisibleEnds) {
  // Down on row 2, with row 3 hidden, moves the focus to after and leaves the current row at 2; Up
  // on row 0 moves it to before.
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(4);
  table->hideRow(3);
  show();
  table->setFocus();
  table->setCurrentItem(0, 0);
  ASSERT_EQ(focusedWidget(window), table);
  pressInWindow(KEY_Down);
  pressInWindow(KEY_Down);
  EXPECT_EQ(table->getCurrentRow(), 2);
  EXPECT_EQ(focusedWidget(window), table);
  pressInWindow(KEY_Down);  // Row 3 is hidden: out to the next widget
  EXPECT_EQ(focusedWidget(window), after);
  EXPECT_EQ(table->getCurrentRow(), 2);

  table->setFocus();
  table->setCurrentItem(1, 0);
  pressInWindow(KEY_Up);
  EXPECT_EQ(table->getCurrentRow(), 0);
  EXPECT_EQ(focusedWidget(window), table);
  pressInWindow(KEY_Up);
  EXPECT_EQ(focusedWidget(window), before);

  // Without a current cell both keys go forwards, as Tab does.
  table->setFocus();
  table->setCurrentItem(-1, -1);
  pressInWindow(KEY_Up);
  EXPECT_EQ(focusedWidget(window), after);
}

// 300 rows, far more than the view; both scroll bars must be ThemeScrollBar. After
// selectAndShow(150) the row after it is visible too, and the bar is at neither end until a
// position at the last or first row is made visible.
TEST_F(TableFixture, ScrollBarsShowTheEndsReached) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(300);
  show();
  ThemeScrollBar* bar = dynamic_cast<ThemeScrollBar*>(table->verticalScrollBar());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(dynamic_cast<ThemeScrollBar*>(table->horizontalScrollBar()), nullptr);
  table->selectAndShow(150, 0);
  EXPECT_TRUE(table->isItemVisible(150, 0));
  EXPECT_TRUE(table->isItemVisible(151, 0)) << "the next row is shown too";
  EXPECT_FALSE(bar->getAtTop());
  EXPECT_FALSE(bar->getAtBottom());
  table->makePositionVisible(299, 0);
  EXPECT_TRUE(bar->getAtBottom());
  table->makePositionVisible(0, 0);
  EXPECT_TRUE(bar->getAtTop());
  EXPECT_FALSE(bar->getAtBottom());
}

// Column 1 has width 0 and counts as hidden: Right from 0 goes to 2, End to 3, Right at 3 stays,
// two Lefts from 3 reach 2 then 0, and Home from 3 gives 0.
TEST_F(TableFixture, LeftAndRightPassOverHiddenColumns) {
  for (FXint c = 0; c < 4; ++c) table->addCol(c, "C", 5, ThemeTable::TYPE_TEXT);
  table->setColumnWidth(1, 0);
  table->appendRows(1);
  show();
  table->setFocus();
  table->setCurrentItem(0, 0);
  press(KEY_Right);
  EXPECT_EQ(table->getCurrentColumn(), 2);
  press(KEY_End);
  EXPECT_EQ(table->getCurrentColumn(), 3);
  press(KEY_Right);
  EXPECT_EQ(table->getCurrentColumn(), 3);
  press(KEY_Left);
  press(KEY_Left);
  EXPECT_EQ(table->getCurrentColumn(), 0);
  table->setCurrentItem(0, 3);
  press(KEY_Home);
  EXPECT_EQ(table->getCurrentColumn(), 0);
  // The move is told as a selection, not as the toolkit's change.
  EXPECT_GE(target.count(SEL_SELECTED), 4);
  EXPECT_EQ(target.count(SEL_CHANGED), 0);
}

// With the editor open, Left and Right move its cursor first: after "x" the cursor is at 1, the
// first Left moves it to 0, the second finds no column before 0; two Rights bring the cursor back
// to the end and then leave for column 1, accepting "x".
TEST_F(TableFixture, LeftAndRightMoveTheEditorCursorBeforeLeavingTheCell) {
  table->addCol(0, "A", 10, ThemeTable::TYPE_TEXT);
  table->addCol(1, "B", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(1);
  table->setItem(0, 0, "ab");
  show();
  table->setFocus();
  table->setCurrentItem(0, 0);
  table->startInput(0, 0);
  press(KEY_End);  // End is the table's: to the last column, the edit accepted
  EXPECT_EQ(table->getCurrentColumn(), 1);
  table->setCurrentItem(0, 0);
  table->startInput(0, 0);
  press('x', "x");  // The editor's text was selected: replaced by "x", cursor at 1
  press(KEY_Left);
  EXPECT_EQ(table->getCurrentColumn(), 0) << "the cursor moved inside the editor";
  press(KEY_Left);
  EXPECT_EQ(table->getCurrentColumn(), 0);
  press(KEY_Right);
  press(KEY_Right);
  EXPECT_EQ(table->getCurrentColumn(), 1);
  EXPECT_EQ(table->getItemText(0, 0), "x");
}

// page is how many default rows fit in the view; Page Down moves page - 3 rows, Page Up moves back
// by the same, stopping at row 0, and Page Down from 198 stops at the last row, 199, and scrolls
// it into view.
TEST_F(TableFixture, PageKeysMoveByTheViewLessThreeRows) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(200);
  show();
  table->setFocus();
  const FXint page = table->getViewportHeight() / table->getDefRowHeight();
  ASSERT_GT(page, 3);
  table->setCurrentItem(10, 0);
  press(KEY_Page_Down);
  EXPECT_EQ(table->getCurrentRow(), 10 + page - 3);
  press(KEY_Page_Up);
  EXPECT_EQ(table->getCurrentRow(), 10);
  press(KEY_Page_Up);
  EXPECT_EQ(table->getCurrentRow(), 0);
  table->setCurrentItem(198, 0);
  press(KEY_Page_Down);
  EXPECT_EQ(table->getCurrentRow(), 199) << "clamped to the last row";
  EXPECT_TRUE(table->isItemVisible(199, 0));
}

// The double-click is sent with no position; it acts on the current cell, opening an editor only
// on a text cell and leaving the choice cell's text as it was.
TEST_F(TableFixture, DoubleClickEditsTextCellsOnly) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->addCol(1, "Choix", 10, ThemeTable::TYPE_CHOICE);
  table->setColumnChoices(1, ";Oui;Non;");
  table->appendRows(2);
  table->setItem(0, 1, "Oui");
  show();
  table->setCurrentItem(0, 1);
  FXEvent event;
  table->handle(table, FXSEL(SEL_DOUBLECLICKED, 0), &event);
  EXPECT_FALSE(editing());
  EXPECT_EQ(table->getItemText(0, 1), "Oui");
  table->setCurrentItem(0, 0);
  table->handle(table, FXSEL(SEL_DOUBLECLICKED, 0), &event);
  EXPECT_TRUE(editing());
}

// Typing on a text cell opens an editor without startInput; moving the focus to after closes it
// and keeps the text, sending one SEL_REPLACED.
TEST_F(TableFixture, LosingTheFocusKeepsWhatWasTyped) {
  table->addCol(0, "Texte", 10, ThemeTable::TYPE_TEXT);
  table->appendRows(2);
  show();
  table->setFocus();
  table->setCurrentItem(1, 0);
  type(typed("saisie"));
  ASSERT_TRUE(editing());
  after->setFocus();
  EXPECT_FALSE(editing());
  EXPECT_EQ(table->getItemText(1, 0), "saisie");
  EXPECT_TRUE(item(1, 0)->hasRowFlag(ThemeTableItem::ROW_MODIFIED));
  EXPECT_EQ(target.count(SEL_REPLACED), 1);
}

// ------------------------------------------------------ columns, settings

TEST_F(TableFixture, AddColMakesATypedColumnAndEmptiesTheRows) {
  // addCol takes the width in characters, 10 times the width of "C" in the normal font, and
  // addColWidth in pixels; the last argument TRUE leaves the column's items enabled, FALSE
  // disables them, and each item gets its column's justification.
  EXPECT_EQ(table->getNumColumns(), 0);
  EXPECT_EQ(themeKind(table), KIND_TABLE);
  table->addCol(0, "Nom", 10, ThemeTable::TYPE_TEXT, 0x4000, TRUE);
  ASSERT_EQ(table->getNumColumns(), 1);
  const FXint c = app->getNormalFont()->getTextWidth("C", 1);
  EXPECT_EQ(table->getColumnWidth(0), 10 * c);
  EXPECT_EQ(table->getColumnText(0), "Nom");
  table->addColWidth(1, "Prix", 77, ThemeTable::TYPE_REAL, FXTableItem::RIGHT, FALSE);
  EXPECT_EQ(table->getColumnWidth(1), 77);
  EXPECT_EQ(table->appendRows(0), 0);
  EXPECT_EQ(table->appendRows(2), 0);
  EXPECT_EQ(table->insertRows(1, 1), 1);
  EXPECT_EQ(table->getNumRows(), 3);
  EXPECT_EQ(item(1, 0)->getJustify() & (FXTableItem::LEFT | FXTableItem::RIGHT), FXTableItem::LEFT);
  EXPECT_TRUE(item(1, 0)->isEnabled());
  EXPECT_EQ(item(1, 1)->getJustify() & (FXTableItem::LEFT | FXTableItem::RIGHT), FXTableItem::RIGHT);
  EXPECT_FALSE(item(1, 1)->isEnabled());
  EXPECT_EQ(item(1, 0)->getRowHeight(), table->getDefRowHeight());

  // Adding at an existing column index redefines that column: the count stays 2, every row is
  // dropped and the other column keeps its type.
  table->addCol(0, "Code", 4, ThemeTable::TYPE_UPPER);  // Redefines column 0
  EXPECT_EQ(table->getNumColumns(), 2);
  EXPECT_EQ(table->getNumRows(), 0);
  EXPECT_EQ(table->getColumnType(0), ThemeTable::TYPE_UPPER);
  EXPECT_EQ(table->getColumnType(1), ThemeTable::TYPE_REAL);

  table->appendRows(1);
  table->removeAllColumns();
  EXPECT_EQ(table->getNumColumns(), 0);
  EXPECT_EQ(table->getNumRows(), 0);
  // After removeAllColumns a column that no longer exists reports type -1.
  EXPECT_EQ(table->getColumnType(0), -1);
}

TEST_F(TableFixture, CellsOutsideTheTable) {
  table->addCol(0, "A", 4, ThemeTable::TYPE_TEXT);
  table->appendRows(2);
  EXPECT_EQ(table->itemAt(2, 0), nullptr);
  EXPECT_EQ(table->itemAt(0, 1), nullptr);
  // getCell returns a reference to the cell's slot; getRow and getCol find its place from that
  // reference.
  FXTableItem*& slot = table->getCell(1, 0);
  EXPECT_EQ(table->getRow(slot), 1);
  EXPECT_EQ(table->getCol(slot), 0);
  // The threadsafe style runs each death statement in a re-executed copy of the test binary;
  // out-of-range cells die with the messages given, and a negative column index in addCol or
  // addColWidth exits with EXIT_FAILURE.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_DEATH(table->getCell(2, 0), "ThemeTable::getCell : index out of range");
  EXPECT_DEATH(table->setItemIcon(0, 3, TRUE), "ThemeTable::setItemIcon: index out of range");
  EXPECT_EXIT(table->addCol(-1, "X", 3, 1), ::testing::ExitedWithCode(EXIT_FAILURE), "");
  EXPECT_EXIT(table->addColWidth(-2, "X", 3, 1), ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST_F(TableFixture, ColumnWidthsAreKeptInTheSettings) {
  TempDir folder;
  const std::string file = folder.file("reglages");
  for (FXint c = 0; c < 3; ++c) table->addColWidth(c, "Col", 60, ThemeTable::TYPE_TEXT);
  FXSettings settings;
  // Settings are bound after the columns exist, under the section "Ventes", one entry per column
  // keyed by its index.
  table->setSettings(&settings, "Ventes");
  show();

  // Drag the right edge of column 0 by 25 pixels.
  dragHeader(table->getColumnHeader()->getItemOffset(1) - 2, 25);
  // 60 + 25 = 85 is written under "0" as soon as the drag ends; column 1 was never resized, so no
  // entry exists for it.
  EXPECT_EQ(table->getColumnWidth(0), 85);
  EXPECT_EQ(settings.readUnsignedEntry("Ventes", "0", 0), 85u);
  EXPECT_FALSE(settings.existingEntry("Ventes", "1"));
  settings.writeUnsignedEntry("Ventes", "2", 140);
  ASSERT_TRUE(settings.unparseFile(file.c_str()));

  // A table of another run reads them back.
  FXSettings reread;
  ASSERT_TRUE(reread.parseFile(file.c_str(), TRUE));
  // A table of the same columns reads the saved section: 85 from the drag, 60 where no entry
  // exists, 140 written by hand; it is a child of window and deleted with it.
  ThemeTable* next = new ThemeTable(window);
  for (FXint c = 0; c < 3; ++c) next->addColWidth(c, "Col", 60, ThemeTable::TYPE_TEXT);
  next->setSettings(&reread, "Ventes");
  EXPECT_EQ(next->getColumnWidth(0), 85);
  EXPECT_EQ(next->getColumnWidth(1), 60);
  EXPECT_EQ(next->getColumnWidth(2), 140);
}

TEST_F(TableFixture, ResizeZoneAtALeftEdgePassesOverHiddenColumns) {
  for (FXint c = 0; c < 3; ++c) table->addColWidth(c, "Col", 60, ThemeTable::TYPE_TEXT);
  table->setColumnWidth(1, 0);
  show();
  // Columns 0 and 2 are 60 wide and column 1 is hidden; dragging one pixel inside column 2's left
  // edge by 10 widens column 0, the nearest shown column before it, to 70.
  dragHeader(table->getColumnHeader()->getItemOffset(2) + 1, 10);  // At the left edge of column 2
  EXPECT_EQ(table->getColumnWidth(0), 70) << "the shown column before the hidden one grows";
  EXPECT_EQ(table->getColumnWidth(1), 0);
  EXPECT_EQ(table->getColumnWidth(2), 60);
}

// ----------------------------------------------------------------- painting

// The header's lines and its sort chevron, worked from the drawing rules:
// each item is outlined from its left edge in the scheme's header line
// colour; the chevron (size 8) starts 10 pixels left of the item's inner
// right edge and 5 below its inner top, the inner rectangle being the item
// less the padding (2) and the line frame (1).
TEST_F(TableFixture, HeaderShowsLinesAndTheSortChevron) {
  table->addColWidth(0, "", 80, ThemeTable::TYPE_TEXT);
  table->addColWidth(1, "", 80, ThemeTable::TYPE_TEXT);
  table->appendRows(3);
  table->sortByColumn(0, TRUE);
  show();
  ThemeHeader* header = dynamic_cast<ThemeHeader*>(table->getColumnHeader());
  ASSERT_NE(header, nullptr);
  auto shown = readWidget(header);
  // The scheme's colours get alpha 255 before being compared with the read-back pixels.
  const FXColor line = currentScheme->headerLineColor | FXRGBA(0, 0, 0, 255);
  const FXColor text = currentScheme->headerTextColor | FXRGBA(0, 0, 0, 255);
  const FXint mid = header->getHeight() / 2;
  EXPECT_EQ(hexColor(shown->at(80, mid)), hexColor(line)) << "left edge of column 1";
  EXPECT_EQ(hexColor(shown->at(40, header->getHeight() - 1)), hexColor(line)) << "bottom line";
  const FXint cx = 3 + (80 - 6) - 10, cy = 3 + 5;
  // The item draws inside its inner rectangle: with a small font (the
  // header is a quarter taller than the font) the chevron's lowest row
  // falls below it and is cut.
  const bool lowestRowShown = cy + 4 < header->getHeight() - 3;
  // Down chevron: its apex (4, 4) from the corner, its top row starts at (0, 0).
  if (lowestRowShown) {
    EXPECT_EQ(hexColor(shown->at(cx + 4, cy + 4)), hexColor(text));
  }
  EXPECT_EQ(hexColor(shown->at(cx, cy)), hexColor(text));
  EXPECT_NE(hexColor(shown->at(cx + 4, cy)), hexColor(text));

  // Reversing the sort flips the chevron; repaint before reading it again.
  table->sortByColumn(0, FALSE);
  app->repaint();
  shown = readWidget(header);
  // Up chevron: apex at (4, 0), arms down to (0, 4) and (8, 4).
  EXPECT_EQ(hexColor(shown->at(cx + 4, cy)), hexColor(text));
  if (lowestRowShown) {
    EXPECT_EQ(hexColor(shown->at(cx, cy + 4)), hexColor(text));
  }
  EXPECT_EQ(hexColor(shown->at(cx + 1, cy + 3)), hexColor(text));
  EXPECT_NE(hexColor(shown->at(cx + 4, cy + 4)), hexColor(text));
  // No chevron on the unsorted column.
  EXPECT_NE(hexColor(shown->at(80 + cx + 4, cy)), hexColor(text));
}

// Column 0 is 30 pixels wide, column 1 60 and right-justified; both hold text far wider than the
// cell.
TEST_F(TableFixture, LongTextStaysInsideItsCell) {
  table->addColWidth(0, "", 30, ThemeTable::TYPE_TEXT);
  table->addColWidth(1, "", 60, ThemeTable::TYPE_TEXT, FXTableItem::RIGHT);
  table->appendRows(1);
  table->setItem(0, 0, "WWWWWWWWWWWWWWWWWWWW");
  table->setItem(0, 1, "WWWWWWWWWWWWWWWWWWWW");
  show();
  auto shown = readWidget(table);
  // Row 0 is an even row, painted in the table's alternate row colour.
  const FXColor back = table->getAltRowColor();
  const FXint top = table->getRowY(0), bottom = top + table->getRowHeight(0);
  for (FXint y = top; y < bottom; ++y) {
    // The right margin of column 0 and the left margin of column 1, each
    // side of the grid line between them.
    EXPECT_EQ(hexColor(shown->at(table->getColumnX(1) - 1, y)), hexColor(back)) << y;
    EXPECT_EQ(hexColor(shown->at(table->getColumnX(1) + 1, y)), hexColor(back)) << y;
    // X(1) + 61 lies past column 1's 60 pixels, beyond the last column, where the table's own back
    // colour shows.
    EXPECT_EQ(hexColor(shown->at(table->getColumnX(1) + 61, y)), hexColor(table->getBackColor())) << y;
  }
}

TEST_F(TableFixture, RowsShowAlternateCurrentAndMarkedColours) {
  table->addColWidth(0, "", 100, ThemeTable::TYPE_TEXT);
  table->addColWidth(1, "", 100, ThemeTable::TYPE_TEXT);
  table->appendRows(4);
  item(3, 0)->setRowFlag(ThemeTableItem::ROW_MARKED, TRUE);
  // The first colour paints even rows 0 and 2, the second odd rows 1 and 3.
  table->setRowColors(FXRGB(200, 220, 200), FXRGB(250, 250, 240));
  table->setCurrentRowColor(FXRGB(0xCA, 0xCA, 0xFF));
  show();
  table->setFocus();
  table->setCurrentItem(1, 0);
  app->repaint();
  auto shown = readWidget(table);
  // Samples 90 pixels into a 100-pixel column at the row's middle, clear of any text.
  auto at = [&](FXint row, FXint col) { return hexColor(shown->at(table->getColumnX(col) + 90, cellY(row))); };
  EXPECT_EQ(at(0, 1), hexColor(FXRGB(200, 220, 200))) << "even row";
  EXPECT_EQ(at(2, 1), hexColor(FXRGB(200, 220, 200)));
  EXPECT_EQ(at(1, 1), hexColor(FXRGB(0xCA, 0xCA, 0xFF))) << "current row, other cell";
  EXPECT_EQ(at(1, 0), hexColor(currentScheme->appSelBackColor)) << "current cell";
  EXPECT_EQ(at(3, 1), hexColor(currentScheme->appSelBackColor)) << "marked row";
  EXPECT_EQ(hexColor(shown->at(table->getColumnX(1), cellY(2))), hexColor(currentScheme->tableGridColor))
      << "vertical grid line";

  // Without the focus the current row is an ordinary odd row.
  after->setFocus();
  app->repaint();
  shown = readWidget(table);
  EXPECT_EQ(at(1, 1), hexColor(FXRGB(250, 250, 240)));
  EXPECT_EQ(at(1, 0), hexColor(FXRGB(250, 250, 240)));
}

// A column icon 8 x 8: the left half opaque red, the right half clear, so
// the right half shows the background the icon was composed over.
TEST_F(TableFixture, ColumnIconIsComposedOverTheCellsBackground) {
  const FXint side = 8;
  std::vector<FXColor> pixels(side * side);
  for (FXint y = 0; y < side; ++y) {
    // Left four columns opaque red, right four fully transparent.
    for (FXint x = 0; x < side; ++x) pixels[y * side + x] = x < side / 2 ? FXRGBA(255, 0, 0, 255) : FXRGBA(0, 0, 0, 0);
  }
  FXImage icon(app, pixels.data(), 0, side, side);
  table->addColWidth(0, "", 60, ThemeTable::TYPE_CHECK);
  table->addColWidth(1, "", 60, ThemeTable::TYPE_TEXT);
  table->setColumnIcon(0, &icon);
  table->appendRows(3);
  for (FXint r = 0; r < 3; ++r) table->setItemIcon(r, 0, TRUE);
  show();
  table->setFocus();
  table->setCurrentItem(1, 1);
  app->repaint();
  auto shown = readWidget(table);
  // Left-justified, no text: the icon starts at the left margin and is
  // centred in the height left by the top and bottom margins.
  auto iconAt = [&](FXint row, FXint x) {
    // The icon's top row is top + (inner - 8) / 2 and the sample is taken at its middle, 4 rows
    // lower; x 1 falls in the red half, x 6 in the clear half, which shows the row colour.
    const FXint top = table->getRowY(row) + table->getMarginTop();
    const FXint inner = table->getRowHeight(row) - table->getMarginTop() - table->getMarginBottom();
    return hexColor(shown->at(table->getColumnX(0) + table->getMarginLeft() + x, top + (inner - side) / 2 + side / 2));
  };
  EXPECT_EQ(iconAt(0, 1), hexColor(FXRGB(255, 0, 0)));
  EXPECT_EQ(iconAt(0, side - 2), hexColor(table->getAltRowColor())) << "even row";
  EXPECT_EQ(iconAt(1, side - 2), hexColor(table->getCurrentRowColor())) << "current row";
  EXPECT_EQ(iconAt(2, side - 2), hexColor(table->getAltRowColor()));
  table->setItemIcon(2, 0, FALSE);
  app->repaint();
  shown = readWidget(table);
  // After clearing the icon, the red half's place shows the row colour.
  EXPECT_EQ(iconAt(2, 1), hexColor(table->getAltRowColor())) << "no icon once cleared";
}

// The bytes of a JPEG file of one colour.
std::vector<FXuchar> jpegBytes(FXint side, FXColor color) {
  // A square of one colour encoded at quality 90 into a memory stream; an empty vector if encoding
  // fails, else the stream's buffer is taken, copied into the vector and freed with FXFREE.
  std::vector<FXColor> pixels(side * side, color);
  FXMemoryStream out;
  out.open(FXStreamSave, nullptr);
  if (!fxsaveJPG(out, pixels.data(), side, side, 90)) return {};
  FXuchar* bytes = nullptr;
  FXuval size = 0;
  out.takeBuffer(bytes, size);
  out.close();
  std::vector<FXuchar> file(bytes, bytes + size);
  FXFREE(&bytes);
  return file;
}

// A picture cell decodes the JPEG it is given, once, into a thumbnail that
// fits the row, centred in the cell.
TEST_F(TableFixture, PictureCellShowsAThumbnailOfItsJpeg) {
  const FXint side = 40;
  // 40 x 40 pixels of one colour; the decoded centre is allowed 12 off per channel.
  const std::vector<FXuchar> file = jpegBytes(side, FXRGB(0x33, 0x66, 0xCC));
  ASSERT_FALSE(file.empty());
  // The file's last byte is the last readable one: the decoder may not look further.
  GuardedBytes bytes(file.data(), file.size());
  ASSERT_TRUE(bytes.ok());
  table->addColWidth(0, "", 80, ThemeTable::TYPE_PICTURE);
  table->appendRows(2);
  table->setItemPicture(0, 0, bytes.data(), static_cast<FXlong>(bytes.length()));
  show();
  ThemeImageJPG* thumbnail = item(0, 0)->getPicture();
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(item(1, 0)->getPicture(), nullptr) << "no data, no picture";
  // The thumbnail is square and as high as the default row less the top and bottom margins.
  const FXint fit = table->getDefRowHeight() - table->getMarginTop() - table->getMarginBottom();
  EXPECT_EQ(thumbnail->getWidth(), fit);
  EXPECT_EQ(thumbnail->getHeight(), fit);
  auto shown = readWidget(table);
  const FXColor centre = shown->at(cellX(0), cellY(0));
  EXPECT_NEAR(FXREDVAL(centre), 0x33, 12);
  EXPECT_NEAR(FXGREENVAL(centre), 0x66, 12);
  EXPECT_NEAR(FXBLUEVAL(centre), 0xCC, 12);
  // Four pixels into the 80-pixel cell lies left of the centred thumbnail, where the row colour
  // shows.
  EXPECT_EQ(hexColor(shown->at(table->getColumnX(0) + 4, cellY(0))), hexColor(table->getAltRowColor()));
  app->repaint();
  // A second paint reuses the same thumbnail object rather than decoding again.
  EXPECT_EQ(item(0, 0)->getPicture(), thumbnail) << "decoded once";
  // The window, and the table with it, are deleted before bytes is released at the end of the
  // test, since the table was given bytes' data; window is then null for TearDown.
  delete window;
  window = nullptr;
}

// Pictures that cannot be read paint an empty cell, are logged once, and
// are never read beyond their end: each file lies just before a page that
// cannot be read.
struct BadPicture {
  const char* name;
  size_t keep;       // bytes of the 40 x 40 JPEG file kept; 0 for none
  bool withLength;   // given through setItemPicture, else as bare data
  const char* logged;
};

std::ostream& operator<<(std::ostream& os, const BadPicture& c) {
  return os << c.name;
}

class BadPictureCell : public TableFixture, public testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureCell, PaintsEmptyAndIsLogged) {
  const BadPicture& c = GetParam();
  TempDir folder;
  // Log lines go to a file in the temporary folder, so only this test's lines are counted.
  setLogPath(folder.file("table.log").c_str());
  std::vector<FXuchar> file = jpegBytes(40, FXRGB(0x33, 0x66, 0xCC));
  ASSERT_GT(file.size(), 200u);
  // keep of 0 means the whole file, whose bytes after the first two are then overwritten with
  // 0xFF.
  const size_t keep = c.keep ? c.keep : file.size();
  if (!c.keep) {
    // The start of a file, then fill bytes that never end in a marker.
    std::fill(file.begin() + 2, file.end(), 0xFF);
  }
  // Each case hands over at most half the file: cut_short keeps half the JPEG, only_marker_bytes
  // half of the overwritten bytes, and no_length half the JPEG given without its length.
  GuardedBytes bytes(file.data(), FXMIN(keep, file.size() / 2));
  ASSERT_TRUE(bytes.ok());
  table->addColWidth(0, "", 80, ThemeTable::TYPE_PICTURE);
  table->appendRows(2);
  if (c.withLength) {
    table->setItemPicture(0, 0, bytes.data(), static_cast<FXlong>(bytes.length()));
  } else {
    // The data is passed as bare data with no length, the case logged as a picture without a
    // length.
    table->setItem(0, 0, "", bytes.data());
  }
  show();
  auto shown = readWidget(table);
  // An unreadable picture leaves the cell's centre in the even-row colour.
  EXPECT_EQ(hexColor(shown->at(cellX(0), cellY(0))), hexColor(table->getAltRowColor()));
  // A second paint is forced, so the single log line shows the failure is logged once, not once
  // per paint.
  table->update();
  app->repaint();
  setLogPath(FXString::null);
  const std::string log = readFile(folder.file("table.log"));
  size_t count = 0;
  // Counts every occurrence of the expected line, each search starting one past the previous
  // match.
  for (size_t at = log.find(c.logged); at != std::string::npos; at = log.find(c.logged, at + 1)) ++count;
  EXPECT_EQ(count, 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BadPictureCell, testing::Values(
    BadPicture{"cut_short", 1000000, true, "ThemeTable::drawPicture : unreadable picture in row 0, column 0"},
    BadPicture{"only_marker_bytes", 0, true, "ThemeTable::drawPicture : unreadable picture in row 0, column 0"},
    BadPicture{"no_length", 1000000, false, "ThemeTable::drawPicture : picture without a length in row 0, column 0"}),
    [](const testing::TestParamInfo<BadPicture>& info) { return std::string(info.param.name); });

// Each class is found by name and its base class compared by class name.
TEST(TableClasses, AreRegisteredUnderTheirNames) {
  const char* names[][2] = {{"ThemeHeaderItem", "FXHeaderItem"}, {"ThemeHeader", "FXHeader"},
                            {"ThemeTableItem", "FXTableItem"}, {"ThemeTable", "FXTable"}};
  for (const auto& name : names) {
    const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(name[0]);
    ASSERT_NE(meta, nullptr) << name[0];
    EXPECT_STREQ(meta->getBaseClass()->getClassName(), name[1]);
  }
}

}  // namespace
