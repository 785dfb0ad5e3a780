/*
 * Tests typed-input line widgets by sending them key and focus events directly. The parameterised
 * cases build one line in a fixture window, feed its keys through handle, and compare the text
 * after typing with the text after a focus-out event. The LineValues tests check number readers,
 * bool choice cycling, how a date line keeps its last valid date, and arrow keys turned into focus
 * moves. The last test checks that each class can be found by name. Every GUI test skips when no
 * display is available, and the window deleted in TearDown takes its child widgets with it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/gui/GuiTestApp.h"
#include "common/gui/Recorder.h"
#include "lib/libguitheme/widgets/LineBool.h"
#include "lib/libguitheme/widgets/LineDate.h"
#include "lib/libguitheme/widgets/LineFloat.h"
#include "lib/libguitheme/widgets/LineHeure.h"
#include "lib/libguitheme/widgets/LineInteger.h"
#include "lib/libguitheme/widgets/LineTextMaj.h"

using namespace FX;

namespace {

// A key as an event carries it: the key code, and the text the keyboard layout produced for it.
struct Key {
  FXuint code;
  const char* text;
};

// Keys for a plain string typed on the keyboard: digits of the number row
// as X reports them with Shift (the text is the digit), other ASCII by code.
std::vector<Key> typed(const char* text) {
  // One NUL-terminated text per ASCII character, living as long as the cases.
  static char single[128][2];
  // Digit characters become number-row key codes, so '5' gives KEY_0 + 5 with text "5". Any other
  // character is sent with its ASCII value as the code.
  std::vector<Key> keys;
  for (const char* c = text; *c; ++c) {
    // Masking keeps the index inside the 128-entry table. The second byte of each entry is never
    // written, so it stays zero from static initialisation and ends each one-character text.
    const int i = *c & 0x7F;
    single[i][0] = static_cast<char>(i);
    FXuint code = static_cast<FXuint>(i);
    if (*c >= '0' && *c <= '9') code = KEY_0 + (*c - '0');
    keys.push_back({code, single[i]});
  }
  return keys;
}

// HEURE and HEURE_5 build the same class, with 6 and 5 columns.
enum LineKind { INTEGER, FLOAT, FLOAT_NEGATIVE, DATE, HEURE, HEURE_5, BOOL, TEXTMAJ };

// afterTyping is the text right after the keys; afterFocusOut is the text once the line has
// handled losing focus.
struct LineCase {
  const char* name;
  LineKind kind;
  std::vector<Key> keys;
  const char* afterTyping;
  const char* afterFocusOut;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

class TypedLine : public ::testing::TestWithParam<LineCase> {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    window = new FXMainWindow(guiTestApp(), "Lines");
    frame = new FXVerticalFrame(window, LAYOUT_FILL);
  }
  void TearDown() override { delete window; }

  // Each line gets a column count, the Recorder as its target, and id 3.
  ThemeTextField* make(LineKind kind) {
    switch (kind) {
      case INTEGER: return new LineInteger(frame, 12, &target, 3);
      case FLOAT: return new LineFloat(frame, 12, &target, 3);
      case FLOAT_NEGATIVE: {
        LineFloat* line = new LineFloat(frame, 12, &target, 3);
        line->setAllowNegative(TRUE);
        return line;
      }
      case DATE: return new LineDate(frame, 11, &target, 3);
      case HEURE: return new LineHeure(frame, 6, &target, 3);
      case HEURE_5: return new LineHeure(frame, 5, &target, 3);
      case BOOL: return new LineBool(frame, 6, &target, 3);
      case TEXTMAJ: return new LineTextMaj(frame, 20, &target, 3);
    }
    // Reached only for a value outside the listed kinds.
    return nullptr;
  }

  FXMainWindow* window = nullptr;
  FXVerticalFrame* frame = nullptr;
  Recorder target;
};

TEST_P(TypedLine, FiltersKeysAndChecksOnFocusLoss) {
  const LineCase& c = GetParam();
  ThemeTextField* line = make(c.kind);
  // Called after make, so the new line is realised along with the window before any event reaches
  // it.
  window->create();
  for (const Key& key : c.keys) {
    FXEvent event = keyEvent(key.code, key.text);
    // Keys go straight to handle, not through the event loop, so each text check runs right after
    // the keys are handled.
    line->handle(window, FXSEL(SEL_KEYPRESS, 0), &event);
  }
  EXPECT_EQ(std::string(line->getText().text()), c.afterTyping);
  FXEvent focus;
  focus.type = SEL_FOCUSOUT;
  line->handle(window, FXSEL(SEL_FOCUSOUT, 0), &focus);
  EXPECT_EQ(std::string(line->getText().text()), c.afterFocusOut);
}

// Keys whose code is not the character they type. The cases show the digits they give on this
// layout: agrave gives 0, ampersand 1, eacute 2, parenleft 5, and the main-row minus 6.
const Key ampersand{KEY_ampersand, "&"};
const Key eacute{KEY_eacute, "\xC3\xA9"};
const Key parenleft{KEY_parenleft, "("};
const Key minusKey{KEY_minus, "-"};
const Key keypadMinus{KEY_KP_Subtract, "-"};
const Key agrave{KEY_agrave, "\xC3\xA0"};
// Editing keys carry no text, so they can only move or delete.
const Key backspace{KEY_BackSpace, ""};
const Key home{KEY_Home, ""};
const Key space{KEY_space, " "};

// The left list is taken by value, so joining the key lists leaves both operands as they were.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test is named after its case, so case names must be unique identifiers. For example,
// "31022010" typed into a date line shows 31/02/2010, and on focus out it becomes 03/03/2010.
INSTANTIATE_TEST_SUITE_P(Lines, TypedLine, ::testing::Values(
    LineCase{"date_slashes_while_typing", DATE, typed("010210"), "01/02/10", "01/02/2010"},
    LineCase{"date_day_rolls_over", DATE, typed("31022010"), "31/02/2010", "03/03/2010"},
    LineCase{"date_year_zero_erased", DATE, typed("010200"), "01/02/00", ""},
    LineCase{"date_month_13_erased", DATE, typed("011310"), "01/13/10", ""},
    LineCase{"date_day_32_erased", DATE, typed("320110"), "32/01/10", ""},
    LineCase{"date_typed_slash_only_in_place", DATE, typed("1/2/0/3/10"), "12/03/10", "12/03/2010"},
    LineCase{"date_letters_ignored", DATE, typed("a01b02c10"), "01/02/10", "01/02/2010"},
    LineCase{"date_azerty_row", DATE, {agrave, ampersand, agrave, eacute, eacute, agrave}, "01/02/20", "01/02/2020"},
    LineCase{"date_empty_stays_empty", DATE, {}, "", ""},
    LineCase{"heure_colon_pads_hours", HEURE, typed("9:"), "09:", "09:00"},
    LineCase{"heure_colon_inserted_then_erased", HEURE, typed("930"), "93:0", ""},
    LineCase{"heure_24_stays", HEURE, typed("2400"), "24:00", "24:00"},
    LineCase{"heure_60_minutes_erased", HEURE, typed("1260"), "12:60", ""},
    LineCase{"heure_single_digit_completed", HEURE, typed("7"), "7", "07:00"},
    LineCase{"heure_colon_first", HEURE, typed(":45"), "00:45", "00:45"},
    LineCase{"heure_colon_late_ignored", HEURE, typed("123:"), "12:3", "12:30"},
    LineCase{"heure_four_digits_whole", HEURE, typed("1230"), "12:30", "12:30"},
    // With 5 columns typing stops at 4 characters, but the line's own
    // completion still writes the whole time.
    LineCase{"heure5_typing_stops_completion_does_not", HEURE_5, typed("1230"), "12:3", "12:30"},
    LineCase{"heure5_single_digit_completed", HEURE_5, typed("9"), "9", "09:00"},
    LineCase{"heure5_colon_pads_hours", HEURE_5, typed("9:"), "09:", "09:00"},
    LineCase{"heure5_colon_first", HEURE_5, typed(":45"), "00:4", "00:40"},
    LineCase{"float_comma_stored_as_point", FLOAT, typed("12,5"), "12.5", "12.5"},
    LineCase{"float_second_separator_refused", FLOAT, typed("1.2,3.4"), "1.234", "1.234"},
    LineCase{"float_main_minus_types_six", FLOAT_NEGATIVE, std::vector<Key>{minusKey} + typed("2"), "62", "62"},
    LineCase{"float_keypad_minus_at_start", FLOAT_NEGATIVE, std::vector<Key>{keypadMinus} + typed("2"), "-2", "-2"},
    LineCase{"float_minus_refused_without_leave", FLOAT, std::vector<Key>{keypadMinus} + typed("2"), "2", "2"},
    LineCase{"float_minus_refused_after_start", FLOAT_NEGATIVE, typed("2") + std::vector<Key>{keypadMinus}, "2", "2"},
    LineCase{"float_letters_refused", FLOAT, typed("1a2"), "12", "12"},
    LineCase{"integer_digits_and_navigation", INTEGER, typed("123") + std::vector<Key>{backspace, home} + typed("9"),
             "912", "912"},
    LineCase{"integer_refuses_separators_and_letters", INTEGER, typed("1.2,3x"), "123", "123"},
    LineCase{"integer_azerty_minus_and_parenthesis", INTEGER, {minusKey, parenleft, ampersand}, "651", "651"},
    LineCase{"bool_letters_do_nothing", BOOL, typed("abc"), "Oui", "Oui"},
    LineCase{"bool_space_cycles", BOOL, {space}, "Non", "Non"},
    LineCase{"bool_space_cycles_back", BOOL, {space, space}, "Oui", "Oui"},
    LineCase{"textmaj_upper_case", TEXTMAJ, typed("abc Z1"), "ABC Z1", "ABC Z1"},
    LineCase{"textmaj_digit_row", TEXTMAJ, {eacute, ampersand, parenleft}, "215", "215"},
    LineCase{"separators_refused_in_lines", TEXTMAJ, typed("a;b|c\\d"), "ABCD", "ABCD"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// No frame is used here: the lines are direct children of the window.
class LineValues : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    window = new FXMainWindow(guiTestApp(), "Lines");
  }
  void TearDown() override { delete window; }
  FXMainWindow* window = nullptr;
};

TEST_F(LineValues, EmptyNumbersReadZero) {
  LineInteger* integer = new LineInteger(window);
  LineFloat* number = new LineFloat(window);
  // An empty number line reads as "0". Once it holds any text, that text comes back unchanged, and
  // getInt still reads 42 from " 42x".
  EXPECT_EQ(integer->getValueText(), "0");
  EXPECT_EQ(number->getValueText(), "0");
  integer->setText(" 42x");
  EXPECT_EQ(integer->getValueText(), " 42x");
  EXPECT_EQ(integer->getInt(), 42);
  number->setValue(2.5);
  // setValue writes two decimals, and the float reader accepts a comma as the decimal separator.
  EXPECT_EQ(number->getText(), "2.50");
  EXPECT_DOUBLE_EQ(number->getDouble(), 2.5);
  number->setText("3,25");
  EXPECT_FLOAT_EQ(number->getFloat(), 3.25f);
}

TEST_F(LineValues, BoolChoicesCycleAndRestart) {
  Recorder target;
  LineBool* line = new LineBool(window, 6, &target, 3);
  EXPECT_EQ(line->getText(), "Oui");
  // With the two default choices, index 1 gives the second one, while 5 and -1 both give the
  // first.
  EXPECT_EQ(line->choiceAfter(0), "Oui");
  EXPECT_EQ(line->choiceAfter(1), "Non");
  EXPECT_EQ(line->choiceAfter(5), "Oui");
  EXPECT_EQ(line->choiceAfter(-1), "Oui");
  // Empty fields at either end are dropped, leaving three choices: A, Bb and Ccc. The text moves
  // to the first choice, and no SEL_COMMAND reaches the target.
  line->setChoices(";A;Bb;Ccc;");
  EXPECT_EQ(line->getText(), "A");
  EXPECT_EQ(target.count(SEL_COMMAND), 0);
  // A text not in the list is replaced by the first choice.
  line->setText("zzz");
  window->create();
  FXEvent event = keyEvent(KEY_space, " ");
  line->handle(window, FXSEL(SEL_KEYPRESS, 0), &event);
  EXPECT_EQ(line->getText(), "A");
  line->handle(window, FXSEL(SEL_KEYPRESS, 0), &event);
  EXPECT_EQ(line->getText(), "Bb");
  // Both space presses reported a change to the target.
  EXPECT_EQ(target.count(SEL_COMMAND), 2);
  // A click steps on as well.
  FXEvent click;
  click.type = SEL_LEFTBUTTONPRESS;
  // The click lies inside the line, so it steps from Bb to Ccc.
  click.win_x = 2;
  click.win_y = 2;
  line->handle(window, FXSEL(SEL_LEFTBUTTONPRESS, 0), &click);
  EXPECT_EQ(line->getText(), "Ccc");
}

TEST_F(LineValues, DateCheckKeepsTheLastDate) {
  LineDate* line = new LineDate(window, 11);
  window->create();
  line->setText("14/07/1789");
  EXPECT_TRUE(line->isValid());
  EXPECT_EQ(line->getDate(), FXDate(1789, 7, 14));
  // Day 00 is refused: the text is cleared, but getDate still returns the last valid date.
  line->setText("00/07/1789");
  EXPECT_FALSE(line->isValid());
  EXPECT_EQ(line->getText(), "");
  EXPECT_EQ(line->getDate(), FXDate(1789, 7, 14));
  EXPECT_FALSE(line->isValid());
}

TEST_F(LineValues, ArrowsMoveTheFocusInEveryLine) {
  ThemeTextField* lines[] = {new LineInteger(window), new LineFloat(window), new LineDate(window),
                             new LineHeure(window), new LineBool(window), new LineTextMaj(window)};
  window->create();
  for (ThemeTextField* line : lines) {
    // The line rewrites the event in place: Down becomes Tab, and Up becomes Tab with Shift.
    // handle returns 0, leaving the event unhandled so it can move the focus.
    FXEvent down = keyEvent(KEY_Down);
    EXPECT_EQ(line->handle(window, FXSEL(SEL_KEYPRESS, 0), &down), 0) << line->getClassName();
    EXPECT_EQ(down.code, static_cast<FXuint>(KEY_Tab)) << line->getClassName();
    FXEvent up = keyEvent(KEY_Up);
    EXPECT_EQ(line->handle(window, FXSEL(SEL_KEYPRESS, 0), &up), 0) << line->getClassName();
    EXPECT_EQ(up.code, static_cast<FXuint>(KEY_Tab));
    EXPECT_TRUE(up.state & SHIFTMASK);
  }
}

TEST(LineRegistry, EveryLineIsRegisteredUnderItsName) {
  const char* names[] = {"ThemeTextField", "LineBool", "LineDate", "LineFloat", "LineHeure",
                         "LineInteger", "LineTextMaj"};
  for (const char* name : names) {
    // (An instance made by the registry has no parent window; the toolkit
    // cannot delete such a widget, so none is made here.)
    const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(name);
    ASSERT_NE(meta, nullptr) << name;
    EXPECT_STREQ(meta->getClassName(), name);
    // Every registered line must derive from ThemeTextField.
    EXPECT_TRUE(meta->isSubClassOf(FXMETACLASS(ThemeTextField)));
  }
}

}  // namespace
