/*
 * Tests ThemeTextField, a one-line field that refuses semicolon, bar and backslash and stops typed
 * and pasted text one character short of its column count. It also moves the focus on Up and Down
 * and lets Enter reach the window's default button. TextFieldForm builds three fields and a
 * default button, focuses the middle one, and routes keys through the window's handle. The paste
 * tests bring in another X client through SelectionOwner and first bring the program's event time
 * up to the server's. The later tests check colours, frame, padding and text helpers, and the last
 * one checks the scheme in force when the program starts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "common/gui/GuiTestApp.h"
#include "common/gui/Recorder.h"
#include "common/gui/SelectionOwner.h"
#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

namespace {

// A small form: three fields over each other and a default button, the
// middle field focused, as in the installer's shop page.
class TextFieldForm : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new FXMainWindow(app, "Form");
    FXVerticalFrame* frame = new FXVerticalFrame(window, LAYOUT_FILL);
    first = new ThemeTextField(frame, 30);
    // The field under test has 30 columns, sends with id 7 to fieldTarget, and has a sunken thick
    // frame and padding 2 on every side, which the constructor widens on the sides.
    field = new ThemeTextField(frame, 30, &fieldTarget, 7, FRAME_SUNKEN | FRAME_THICK,
                               0, 0, 0, 0, 2, 2, 2, 2);
    last = new ThemeTextField(frame, 30);
    button = new FXButton(frame, "Suivant", nullptr, &buttonTarget, 1);
    // As the default button it receives the Enter that the field leaves unhandled and the window
    // passes on.
    button->setDefault(TRUE);
    window->create();
    window->show(PLACEMENT_SCREEN);
    activate(window);
    field->setFocus();
  }
  void TearDown() override {
    delete window;
  }

  // Deliver a key to the window, which routes it along its focus chain.
  long press(FXuint code, const char* text = "", FXuint state = 0) {
    FXEvent event = keyEvent(code, text, state);
    // Returns the window's result, which DownAndUpMoveTheFocus checks.
    return window->handle(app, FXSEL(SEL_KEYPRESS, 0), &event);
  }

  // The toolkit asks for and takes selections with the time of the last
  // event it saw, and the server ignores a time older than the selection's
  // last change: an owner that came after the events of an earlier test
  // would refuse the paste. Bring the program the server's time first.
  void catchUpWithTheServer() {
    SelectionOwner::sendServerTime(window->id());
    EventPause::run(app, 50);
  }

  void type(const char* text, FXuint code, int times) {
    // Presses the same key times times, each one through the window.
    for (int i = 0; i < times; ++i) press(code, text);
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  ThemeTextField* first = nullptr;
  ThemeTextField* field = nullptr;
  ThemeTextField* last = nullptr;
  FXButton* button = nullptr;
  Recorder fieldTarget;
  Recorder buttonTarget;
};

struct KeyCase {
  const char* text;
  FXuint code;
  bool inserted;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
  return out << "'" << c.text << "' " << (c.inserted ? "inserted" : "refused");
}

class TypedCharacter : public TextFieldForm, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TypedCharacter, SeparatorsAreRefusedOthersInserted) {
  const KeyCase& c = GetParam();
  // The key goes between a and b, so the expected text shows whether it landed in the middle. A
  // handled result of 1 even for a refused key means the key is swallowed rather than passed on.
  press(KEY_a, "a");
  const long handled = press(c.code, c.text);
  press(KEY_b, "b");
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(field->getText(), FXString("a") + (c.inserted ? c.text : "") + "b");
}

INSTANTIATE_TEST_SUITE_P(Keys, TypedCharacter, ::testing::Values(
    KeyCase{";", KEY_semicolon, false},
    KeyCase{"|", KEY_bar, false},
    KeyCase{"\\", KEY_backslash, false},
    KeyCase{",", KEY_comma, true},
    KeyCase{"-", KEY_minus, true},
    KeyCase{"\xc3\xa9", KEY_eacute, true}));

struct LengthCase {
  const char* text;
  FXuint code;
};

std::ostream& operator<<(std::ostream& out, const LengthCase& c) {
  return out << "'" << c.text << "'";
}

class TypedLength : public TextFieldForm, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(TypedLength, TypingStopsOneShortOfTheColumns) {
  type(GetParam().text, GetParam().code, 40);
  // Forty keys go into a 30-column field and 29 characters stay. count() counts characters, so the
  // multi-byte case also stops at 29 characters.
  EXPECT_EQ(field->getText().count(), 29);
  // The cursor ends at the byte length, the end of the text, in both cases.
  EXPECT_EQ(field->getCursorPos(), field->getText().length());
}

INSTANTIATE_TEST_SUITE_P(Characters, TypedLength, ::testing::Values(
    LengthCase{"x", KEY_x},
    LengthCase{"\xc3\xa9", KEY_eacute}));

// A text the program set past the limit (a long folder from the command
// line) is the program's: keys move over it without taking anything away.
struct MoveCase {
  const char* name;
  FXuint code;
  FXuint state;
  FXint from;
  FXint to;
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.name; }

class LongTextMove : public TextFieldForm, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(LongTextMove, KeysMoveWithoutDeleting) {
  const MoveCase& c = GetParam();
  // 36 characters, past the 29 a user may type: each key must move the cursor as the table says
  // and leave the text whole.
  const FXString text = "abcdefghijklmnopqrstuvwxyz0123456789";
  field->setText(text);
  field->setCursorPos(c.from);
  press(c.code, "", c.state);
  EXPECT_EQ(field->getText(), text);
  EXPECT_EQ(field->getCursorPos(), c.to);
}

// At the ends the cursor stops: Right at 36 stays at 36, and Shift+Left moves like Left.
INSTANTIATE_TEST_SUITE_P(Keys, LongTextMove, ::testing::Values(
    MoveCase{"left_at_end", KEY_Left, 0, 36, 35},
    MoveCase{"left_inside", KEY_Left, 0, 20, 19},
    MoveCase{"right", KEY_Right, 0, 20, 21},
    MoveCase{"right_at_end", KEY_Right, 0, 36, 36},
    MoveCase{"home", KEY_Home, 0, 30, 0},
    MoveCase{"end", KEY_End, 0, 3, 36},
    MoveCase{"shift_left", KEY_Left, SHIFTMASK, 36, 35}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The program sets 31 characters. BackSpace leaves 30, still past the limit, so x is refused. Two
// more BackSpaces leave 28, room for one typed character, so x goes in and y is refused: 29 in
// all.
TEST_F(TextFieldForm, LongTextSetByProgramShrinksOneCharacterPerBackSpace) {
  field->setText("abcdefghijklmnopqrstuvwxyz01234");
  press(KEY_BackSpace);
  EXPECT_EQ(field->getText(), "abcdefghijklmnopqrstuvwxyz0123");
  press(KEY_x, "x");
  EXPECT_EQ(field->getText(), "abcdefghijklmnopqrstuvwxyz0123");
  press(KEY_BackSpace);
  press(KEY_BackSpace);
  press(KEY_x, "x");
  press(KEY_y, "y");
  EXPECT_EQ(field->getText(), "abcdefghijklmnopqrstuvwxyz01x");
}

TEST_F(TextFieldForm, TypingAtTheLimitInsideTheTextChangesNothing) {
  // 29 characters fill the field, so a key typed at position 10 neither inserts nor moves the
  // cursor.
  type("a", KEY_a, 29);
  field->setCursorPos(10);
  press(KEY_b, "b");
  EXPECT_EQ(field->getText(), FXString('a', 29));
  EXPECT_EQ(field->getCursorPos(), 10);
}

// In overstrike mode a key at the end would lengthen the text and is refused. At position 5 it
// replaces one character and keeps 29. The overstrike command with "c|d" drops the bar and
// replaces two characters: 5 + 2 + 22 = 29.
TEST_F(TextFieldForm, OverstrikeReplacesButNeverLengthens) {
  type("a", KEY_a, 29);
  press(KEY_Insert);
  ASSERT_TRUE(field->isOverstrike());
  press(KEY_b, "b");
  EXPECT_EQ(field->getText(), FXString('a', 29));
  field->setCursorPos(5);
  press(KEY_b, "b");
  EXPECT_EQ(field->getText(), FXString('a', 5) + "b" + FXString('a', 23));
  field->setCursorPos(5);
  field->handle(app, FXSEL(SEL_COMMAND, ThemeTextField::ID_OVERST_STRING),
                const_cast<char*>("c|d"));
  EXPECT_EQ(field->getText(), FXString('a', 5) + "cd" + FXString('a', 22));
}

// The typed lines build their text with the insert command: it follows the
// same rules as the keyboard.
TEST_F(TextFieldForm, InsertCommandFollowsTheRules) {
  // The separators are dropped, leaving 0930.
  field->handle(app, FXSEL(SEL_COMMAND, ThemeTextField::ID_INSERT_STRING),
                const_cast<char*>("09;3|0\\"));
  EXPECT_EQ(field->getText(), "0930");
  // 26 letters after 4 characters are cut to the 25 that fit in 29, ending at y.
  field->handle(app, FXSEL(SEL_COMMAND, ThemeTextField::ID_INSERT_STRING),
                const_cast<char*>("abcdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(field->getText(), "0930abcdefghijklmnopqrstuvwxy");
}

// Records every text the field reports as changed.
class ChangeLog : public FXObject {
public:
  std::vector<FXString> texts;
  long handle(FXObject*, FXSelector sel, void* ptr) override {
    // The data of SEL_CHANGED is read as the field's text and copied at once into the vector.
    if (FXSELTYPE(sel) == SEL_CHANGED) texts.push_back(static_cast<const FXchar*>(ptr));
    return 0;
  }
};

TEST_F(TextFieldForm, TargetNeverHearsOfATextBeyondTheLimit) {
  ChangeLog log;
  field->setTarget(&log);
  type("x", KEY_x, 35);
  // The recorder is put back before the test ends, so the field does not keep a pointer to the
  // local log once it is gone.
  field->setTarget(&fieldTarget);
  // 35 keys but 29 changes: a refused key sends no SEL_CHANGED.
  ASSERT_EQ(log.texts.size(), 29u);
  for (const FXString& text : log.texts) EXPECT_LE(text.count(), 29);
}

// How a user pastes: the clipboard with Ctrl+V or Shift+Insert, the
// primary selection with a middle click where the text goes.
enum class PasteWay { ControlV, ShiftInsert, MiddleClick };

struct PasteCase {
  const char* name;
  std::string before;
  FXint cursor;  // byte offset in before
  std::string pasted;
  std::string after;
};

std::ostream& operator<<(std::ostream& out, const PasteCase& c) { return out << c.name; }

class Paste : public TextFieldForm,
              public ::testing::WithParamInterface<std::tuple<PasteWay, PasteCase>> {
protected:
  // Pastes from another X client that holds the selection.
  void paste(PasteWay way, const std::string& text, FXint cursor) {
    // The owner holds PRIMARY for a middle click and CLIPBOARD for the keys. It lives until paste
    // returns, long enough to answer the request.
    SelectionOwner owner(way == PasteWay::MiddleClick ? "PRIMARY" : "CLIPBOARD", text);
    ASSERT_TRUE(owner.owns());
    catchUpWithTheServer();
    switch (way) {
      case PasteWay::ControlV:
        press(KEY_v, "\x16", CONTROLMASK);
        break;
      case PasteWay::ShiftInsert:
        press(KEY_Insert, "", SHIFTMASK);
        break;
      case PasteWay::MiddleClick: {
        FXEvent event;
        // The click lands on the cursor's pixel: border, left padding and the width of the text
        // before the cursor. getTextWidth takes a byte count, which matches the byte offset in the
        // case.
        event.win_x = field->getBorderWidth() + field->getPadLeft() +
                      field->getFont()->getTextWidth(field->getText().text(), cursor);
        event.win_y = field->getHeight() / 2;
        event.type = SEL_MIDDLEBUTTONPRESS;
        field->handle(app, FXSEL(SEL_MIDDLEBUTTONPRESS, 0), &event);
        event.type = SEL_MIDDLEBUTTONRELEASE;
        field->handle(app, FXSEL(SEL_MIDDLEBUTTONRELEASE, 0), &event);
        break;
      }
    }
    // served() proves the owner was really asked, so a paste that never asked for the selection
    // cannot pass.
    EXPECT_GE(owner.served(), 1) << "the paste never asked for the selection";
  }
};

std::string pasteName(const ::testing::TestParamInfo<std::tuple<PasteWay, PasteCase>>& info) {
  // Indexed by the PasteWay value, so its order must follow the enum's.
  const char* ways[] = {"control_v", "shift_insert", "middle_click"};
  return std::string(ways[static_cast<int>(std::get<0>(info.param))]) + "_" +
         std::get<1>(info.param).name;
}

TEST_P(Paste, KeepsTheRulesOfTyping) {
  const PasteWay way = std::get<0>(GetParam());
  const PasteCase& c = std::get<1>(GetParam());
  field->setText(c.before.c_str());
  field->setCursorPos(c.cursor);
  paste(way, c.pasted, c.cursor);
  EXPECT_EQ(field->getText(), c.after.c_str());
}

// cut_at_the_end: 10 characters leave room for 19 of the 30 pasted. cut_inside: 6 leave 23, taken
// from the front of the paste and put before def. With 27 characters two of the three multi-byte
// characters fit, cut between characters, not bytes. Separators take no room, so 26 plus xyz make
// 29. full: nothing goes in.
INSTANTIATE_TEST_SUITE_P(Cases, Paste, ::testing::Combine(
    ::testing::Values(PasteWay::ControlV, PasteWay::ShiftInsert, PasteWay::MiddleClick),
    ::testing::Values(
        PasteCase{"plain", "ab", 1, "XY", "aXYb"},
        PasteCase{"separators_dropped", "", 0, "a;b|c\\d", "abcd"},
        PasteCase{"cut_at_the_end", "0123456789", 10, std::string(30, 'x'),
                  "0123456789" + std::string(19, 'x')},
        PasteCase{"cut_inside", "abcdef", 3, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                  "abcABCDEFGHIJKLMNOPQRSTUVWdef"},
        PasteCase{"cut_between_accented_characters", std::string(27, 'a'), 27,
                  "\xc3\xa9\xc3\xa8\xc3\xa0", std::string(27, 'a') + "\xc3\xa9\xc3\xa8"},
        PasteCase{"separators_take_no_room", std::string(26, 'a'), 26, ";;;xyz|",
                  std::string(26, 'a') + "xyz"},
        PasteCase{"full", std::string(29, 'a'), 29, "zz", std::string(29, 'a')})),
    pasteName);

TEST_F(TextFieldForm, PasteReplacesTheSelectionWithinTheLimit) {
  // The 5 selected characters are replaced, so 24 remain with room for 5 of the 10 pasted: 10 + 5
  // + 14.
  field->setText(FXString('a', 29));
  field->setSelection(10, 5);
  field->setCursorPos(15);
  SelectionOwner owner("CLIPBOARD", "0123456789");
  ASSERT_TRUE(owner.owns());
  catchUpWithTheServer();
  press(KEY_v, "\x16", CONTROLMASK);
  EXPECT_EQ(field->getText(), FXString('a', 10) + "01234" + FXString('a', 14));
}

// The copy takes the clipboard with the time of the last event the program
// saw: it must come after whoever owned the clipboard before.
TEST_F(TextFieldForm, CopyFromAnotherFieldOfTheWindowPastesWithinTheRules) {
  { SelectionOwner before("CLIPBOARD", "ancien"); }
  // The scoped owner took the clipboard and let it go. Catching up afterwards makes the copy's
  // time later than that owner's change, so the copy can take the clipboard.
  catchUpWithTheServer();
  FXTextField* source = new FXTextField(static_cast<FXComposite*>(field->getParent()), 50);
  source->create();
  // 45 characters with separators: the paste drops ; and | and keeps 3 + 26 = 29.
  source->setText("x;y|z" + FXString('w', 40));
  source->selectAll();
  source->handle(app, FXSEL(SEL_COMMAND, FXTextField::ID_COPY_SEL), nullptr);
  ASSERT_TRUE(source->hasClipboard());
  // Ctrl+V goes to the middle field, which still has the focus.
  press(KEY_v, "\x16", CONTROLMASK);
  EXPECT_EQ(field->getText(), "xyz" + FXString('w', 26));
}

TEST_F(TextFieldForm, DownAndUpMoveTheFocus) {
  // Through the window Down is handled and moves the focus from the middle field to the last.
  EXPECT_EQ(press(KEY_Down), 1);
  EXPECT_EQ(focusedWidget(window), last);
  press(KEY_Up);
  EXPECT_EQ(focusedWidget(window), field);
  press(KEY_Up);
  EXPECT_EQ(focusedWidget(window), first);
}

TEST_F(TextFieldForm, DownIsReportedUnhandledAsATab) {
  FXEvent event = keyEvent(KEY_Down);
  // Sent straight to the field, Down comes back unhandled with the event rewritten in place to
  // Tab, and Up to Shift+Tab. The window never sees them, so the focus stays.
  EXPECT_EQ(field->handle(app, FXSEL(SEL_KEYPRESS, 0), &event), 0);
  EXPECT_EQ(event.code, static_cast<FXuint>(KEY_Tab));
  EXPECT_EQ(event.state & SHIFTMASK, 0u);
  event = keyEvent(KEY_Up);
  EXPECT_EQ(field->handle(app, FXSEL(SEL_KEYPRESS, 0), &event), 0);
  EXPECT_EQ(event.code, static_cast<FXuint>(KEY_Tab));
  EXPECT_EQ(event.state & SHIFTMASK, static_cast<FXuint>(SHIFTMASK));
  EXPECT_EQ(focusedWidget(window), field);
}

TEST_F(TextFieldForm, EnterReachesTheDefaultButtonNotTheTarget) {
  type("a", KEY_a, 3);
  int commands = 0;
  for (FXuint code : {KEY_Return, KEY_KP_Enter}) {
    SCOPED_TRACE(code);
    FXEvent event = keyEvent(code, "\r");
    // Straight to the field Enter is left unhandled. Through the window the press and release
    // reach the default button, which sends one command per key.
    EXPECT_EQ(field->handle(app, FXSEL(SEL_KEYPRESS, 0), &event), 0);
    press(code, "\r");
    FXEvent release = keyEvent(code, "\r");
    release.type = SEL_KEYRELEASE;
    window->handle(app, FXSEL(SEL_KEYRELEASE, 0), &release);
    EXPECT_EQ(buttonTarget.count(SEL_COMMAND), ++commands);
  }
  EXPECT_EQ(fieldTarget.count(SEL_COMMAND), 0);
  // Enter adds nothing to the typed text.
  EXPECT_EQ(field->getText(), "aaa");
  EXPECT_TRUE(button->isDefault());
}

TEST_F(TextFieldForm, RightClickIsSwallowed) {
  FXEvent event;
  event.type = SEL_RIGHTBUTTONPRESS;
  // The press is handled, so it goes no further and the target hears nothing of it.
  EXPECT_EQ(field->handle(app, FXSEL(SEL_RIGHTBUTTONPRESS, 0), &event), 1);
  EXPECT_EQ(fieldTarget.count(SEL_RIGHTBUTTONPRESS), 0);
}

TEST_F(TextFieldForm, ColoursComeFromTheScheme) {
  const ColorScheme& s = *currentScheme;
  EXPECT_EQ(field->getBackColor(), s.appBackColor);
  EXPECT_EQ(field->getTextColor(), s.appForeColor);
  field->disable();
  EXPECT_EQ(field->getBackColor(), s.inactiveBackColor);
  EXPECT_EQ(field->getTextColor(), s.inactiveTextColor);
  field->enable();
  EXPECT_EQ(field->getBackColor(), s.appBackColor);
  EXPECT_EQ(field->getTextColor(), s.appForeColor);
}

TEST_F(TextFieldForm, FrameTakesTheFocusColourWhileFocused) {
  last->setFocus();
  EXPECT_EQ(field->getBorderColor(), currentScheme->inactiveColor);
  field->setFocus();
  EXPECT_EQ(field->getBorderColor(), currentScheme->focusColor);
}

TEST_F(TextFieldForm, FocusLossDropsTheSelection) {
  type("a", KEY_a, 4);
  field->selectAll();
  last->setFocus();
  EXPECT_FALSE(field->isPosSelected(1));
}

TEST_F(TextFieldForm, SchemeIsCopiedAtConstruction) {
  // A copy of the standard scheme with other colours. The global is restored right after the
  // construction, before any check that could stop the test.
  ColorScheme other = standardScheme;
  other.appForeColor = FXRGB(1, 2, 3);
  other.appBackColor = FXRGB(4, 5, 6);
  currentScheme = &other;
  ThemeTextField* late = new ThemeTextField(static_cast<FXComposite*>(first->getParent()), 10);
  currentScheme = &standardScheme;
  EXPECT_EQ(late->getTextColor(), FXRGB(1, 2, 3));
  EXPECT_EQ(late->getBackColor(), FXRGB(4, 5, 6));
  EXPECT_EQ(field->getTextColor(), standardScheme.appForeColor);
}

TEST_F(TextFieldForm, ConstructionWidensSidePaddingAndSetsKind) {
  EXPECT_EQ(field->getPadLeft(), 4);
  EXPECT_EQ(field->getPadRight(), 4);
  EXPECT_EQ(field->getPadTop(), 2);
  EXPECT_EQ(field->getPadBottom(), 2);
  // The constructor sets the help tag to the text shown here, checked as a string.
  EXPECT_EQ(field->getHelpTag(), "5");
  // The maximum length is the column count, 30, while typing stops at 29.
  EXPECT_EQ(field->getMaxLength(), 30);
}

TEST_F(TextFieldForm, TextHelpers) {
  field->setText("  Boutique du port \t");
  EXPECT_EQ(field->getTrimmedText(), "Boutique du port");
  EXPECT_EQ(field->getValueText(), "Boutique du port");
  EXPECT_FALSE(field->isEmpty());
  field->setText("   ");
  EXPECT_TRUE(field->isEmpty());
  field->clear();
  EXPECT_EQ(field->getText(), "");
  // clear() empties the field without a SEL_CHANGED or SEL_COMMAND to the target.
  EXPECT_EQ(fieldTarget.count(SEL_CHANGED), 0);
  EXPECT_EQ(fieldTarget.count(SEL_COMMAND), 0);
}

// The scheme in force and its gradient table as the program starts, before
// any test of the program applies a scheme (which builds the table).
const ColorScheme* const schemeAtStart = currentScheme;
// Both are read while the file's static objects are set up, before the test runner calls any SetUp
// that applies a scheme.
const ThemeGradient* const gradientsAtStart = currentScheme->gradients;

TEST(ColorSchemeStandard, CurrentSchemeStartsAsStandard) {
  ASSERT_EQ(schemeAtStart, &standardScheme);
  EXPECT_STREQ(currentScheme->schemeName, "Standard");
  // The gradient table is still null until a scheme is applied.
  EXPECT_EQ(gradientsAtStart, nullptr);
  EXPECT_EQ(currentScheme->labelTextColor, FXRGB(0x14, 0x14, 0x14));
  EXPECT_EQ(currentScheme->appBackColor, FXRGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(currentScheme->inactiveBackColor, FXRGB(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(currentScheme->inactiveTextColor, FXRGB(0x28, 0x28, 0x28));
  EXPECT_EQ(currentScheme->frameColor, FXRGB(0xA3, 0x9C, 0xAA));
  EXPECT_EQ(currentScheme->inactiveColor, FXRGB(0x90, 0x8B, 0x96));
  EXPECT_EQ(currentScheme->focusColor, FXRGB(0xFF, 0x00, 0x00));
  EXPECT_EQ(currentScheme->scrollTrackGradient, 12);
  EXPECT_EQ(currentScheme->tableGridColor, FXRGB(0xBA, 0xBA, 0xBA));
}

}  // namespace
