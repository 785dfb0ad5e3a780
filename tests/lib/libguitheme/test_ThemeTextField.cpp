/*
 * Tests the themed text field inside a small live form: typed characters, length limits, arrow and
 * Enter handling, mouse, colours and text helpers. The fixture builds the window, three fields and
 * a default button, then focuses the middle field. Key presses go through the window so that focus
 * routing applies, as it would for a user. Some tests call the field's handler directly to see
 * what it does alone.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "lib/libguitheme/ColorScheme.h"
#include "lib/libguitheme/GuiTestApp.h"
#include "lib/libguitheme/Recorder.h"
#include "lib/libguitheme/ThemeTextField.h"

using namespace FX;

namespace {

// A small form: three fields over each other and a default button, the
// middle field focused, as in the installer's shop page.
class TextFieldForm : public ::testing::Test {
protected:
  void SetUp() override {
    // Every widget test needs a real display, so the whole fixture skips without one.
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    window = new FXMainWindow(app, "Form");
    FXVerticalFrame* frame = new FXVerticalFrame(window, LAYOUT_FILL);
    first = new ThemeTextField(frame, 30);
    // Only the middle field gets a target, selector 7, a thick sunken frame and 2-pixel padding;
    // the later tests on padding, commands and colours read this field.
    field = new ThemeTextField(frame, 30, &fieldTarget, 7, FRAME_SUNKEN | FRAME_THICK,
                               0, 0, 0, 0, 2, 2, 2, 2);
    last = new ThemeTextField(frame, 30);
    button = new FXButton(frame, "Suivant", nullptr, &buttonTarget, 1);
    button->setDefault(TRUE);
    window->create();
    window->show(PLACEMENT_SCREEN);
    // The window must be active before setFocus, or the focus tests below find no focused widget.
    activate(window);
    field->setFocus();
  }
  void TearDown() override {
    delete window;
  }

  // Deliver a key to the window, which routes it along its focus chain.
  long press(FXuint code, const char* text = "", FXuint state = 0) {
    FXEvent event = keyEvent(code, text, state);
    // The window's handler forwards the key down its focus chain to the focused field; the return
    // value is whatever that chain reports.
    return window->handle(app, FXSEL(SEL_KEYPRESS, 0), &event);
  }

  // Sends the same key the given number of times, ignoring each result.
  void type(const char* text, FXuint code, int times) {
    for (int i = 0; i < times; ++i) press(code, text);
  }

  FXApp* app = nullptr;
  FXMainWindow* window = nullptr;
  ThemeTextField* first = nullptr;
  ThemeTextField* field = nullptr;
  ThemeTextField* last = nullptr;
  FXButton* button = nullptr;
  // Records the messages sent to the field, so tests can count commands and changes.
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

// The key under test is typed between "a" and "b". The field must report it handled either way,
// and the text shows whether it was inserted, for example "a;b" refused gives "ab".
TEST_P(TypedCharacter, SeparatorsAreRefusedOthersInserted) {
  const KeyCase& c = GetParam();
  press(KEY_a, "a");
  const long handled = press(c.code, c.text);
  press(KEY_b, "b");
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(field->getText(), FXString("a") + (c.inserted ? c.text : "") + "b");
}

// The last case is "é" written as its UTF-8 bytes, so insertion is checked for a multi-byte
// character.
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

// Forty presses into a field of 30 columns stop at 29 characters. For "é", count() gives 29
// characters while length() gives 58 bytes, so the cursor sits at the byte end of the text.
TEST_P(TypedLength, TypingStopsOneShortOfTheColumns) {
  type(GetParam().text, GetParam().code, 40);
  EXPECT_EQ(field->getText().count(), 29);
  EXPECT_EQ(field->getCursorPos(), field->getText().length());
}

INSTANTIATE_TEST_SUITE_P(Characters, TypedLength, ::testing::Values(
    LengthCase{"x", KEY_x},
    LengthCase{"\xc3\xa9", KEY_eacute}));

// The program sets 36 characters, more than the 30 columns, with the cursor at the end. After one
// Left press the expected text is 35 characters: only the "8" is gone.
TEST_F(TextFieldForm, LongTextSetByProgramLosesACharacterOnTheNextHandledKey) {
  field->setText("abcdefghijklmnopqrstuvwxyz0123456789");
  field->setCursorPos(36);
  press(KEY_Left);
  EXPECT_EQ(field->getText(), "abcdefghijklmnopqrstuvwxyz012345679");
}

// Through the window, Down moves from the middle field to the last one, and each Up moves back one
// field.
TEST_F(TextFieldForm, DownAndUpMoveTheFocus) {
  EXPECT_EQ(press(KEY_Down), 1);
  EXPECT_EQ(focusedWidget(window), last);
  press(KEY_Up);
  EXPECT_EQ(focusedWidget(window), field);
  press(KEY_Up);
  EXPECT_EQ(focusedWidget(window), first);
}

// Called directly, the field turns Down into Tab and Up into Shift+Tab in the event itself, then
// reports the key unhandled. Focus does not move, because moving it is left to the window.
TEST_F(TextFieldForm, DownIsReportedUnhandledAsATab) {
  FXEvent event = keyEvent(KEY_Down);
  EXPECT_EQ(field->handle(app, FXSEL(SEL_KEYPRESS, 0), &event), 0);
  EXPECT_EQ(event.code, static_cast<FXuint>(KEY_Tab));
  EXPECT_EQ(event.state & SHIFTMASK, 0u);
  event = keyEvent(KEY_Up);
  EXPECT_EQ(field->handle(app, FXSEL(SEL_KEYPRESS, 0), &event), 0);
  EXPECT_EQ(event.code, static_cast<FXuint>(KEY_Tab));
  EXPECT_EQ(event.state & SHIFTMASK, static_cast<FXuint>(SHIFTMASK));
  EXPECT_EQ(focusedWidget(window), field);
}

// For both Return and keypad Enter, the field leaves the key unhandled. A press and release
// through the window then fires the default button once more each pass, so the count rises from 1
// to 2. The field's target gets no command, the text stays "aaa" and the button stays default.
TEST_F(TextFieldForm, EnterReachesTheDefaultButtonNotTheTarget) {
  type("a", KEY_a, 3);
  int commands = 0;
  for (FXuint code : {KEY_Return, KEY_KP_Enter}) {
    SCOPED_TRACE(code);
    FXEvent event = keyEvent(code, "\r");
    EXPECT_EQ(field->handle(app, FXSEL(SEL_KEYPRESS, 0), &event), 0);
    press(code, "\r");
    FXEvent release = keyEvent(code, "\r");
    release.type = SEL_KEYRELEASE;
    window->handle(app, FXSEL(SEL_KEYRELEASE, 0), &release);
    EXPECT_EQ(buttonTarget.count(SEL_COMMAND), ++commands);
  }
  EXPECT_EQ(fieldTarget.count(SEL_COMMAND), 0);
  EXPECT_EQ(field->getText(), "aaa");
  EXPECT_TRUE(button->isDefault());
}

// The field reports right clicks handled but does not pass them on to its target.
TEST_F(TextFieldForm, RightClickIsSwallowed) {
  FXEvent event;
  event.type = SEL_RIGHTBUTTONPRESS;
  EXPECT_EQ(field->handle(app, FXSEL(SEL_RIGHTBUTTONPRESS, 0), &event), 1);
  EXPECT_EQ(fieldTarget.count(SEL_RIGHTBUTTONPRESS), 0);
}

// Disabling swaps both colours to the scheme's inactive pair, and enabling restores the normal
// pair.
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

// Moving focus away gives the border the inactive colour; taking it back gives the focus colour.
TEST_F(TextFieldForm, FrameTakesTheFocusColourWhileFocused) {
  last->setFocus();
  EXPECT_EQ(field->getBorderColor(), currentScheme->inactiveColor);
  field->setFocus();
  EXPECT_EQ(field->getBorderColor(), currentScheme->focusColor);
}

// Position 1 lies inside the four typed characters, so it is selected before the focus moves away.
TEST_F(TextFieldForm, FocusLossDropsTheSelection) {
  type("a", KEY_a, 4);
  field->selectAll();
  last->setFocus();
  EXPECT_FALSE(field->isPosSelected(1));
}

// The global scheme is switched only while one field is built, then restored. That field keeps the
// switched colours, and the field built earlier keeps the standard ones.
TEST_F(TextFieldForm, SchemeIsCopiedAtConstruction) {
  ColorScheme other = standardScheme;
  other.appForeColor = FXRGB(1, 2, 3);
  other.appBackColor = FXRGB(4, 5, 6);
  currentScheme = &other;
  // The parent is read back from the first field, so the new field joins the same frame.
  ThemeTextField* late = new ThemeTextField(static_cast<FXComposite*>(first->getParent()), 10);
  currentScheme = &standardScheme;
  EXPECT_EQ(late->getTextColor(), FXRGB(1, 2, 3));
  EXPECT_EQ(late->getBackColor(), FXRGB(4, 5, 6));
  EXPECT_EQ(field->getTextColor(), standardScheme.appForeColor);
}

// Construction passed padding 2 on every side. Left and right come back as 4, top and bottom stay
// 2, and the column count also sets the maximum length.
TEST_F(TextFieldForm, ConstructionWidensSidePaddingAndSetsKind) {
  EXPECT_EQ(field->getPadLeft(), 4);
  EXPECT_EQ(field->getPadRight(), 4);
  EXPECT_EQ(field->getPadTop(), 2);
  EXPECT_EQ(field->getPadBottom(), 2);
  EXPECT_EQ(field->getHelpTag(), "5");
  EXPECT_EQ(field->getMaxLength(), 30);
}

// Trimming strips leading and trailing spaces and tabs, isEmpty holds for whitespace only, and
// none of these calls notifies the target.
TEST_F(TextFieldForm, TextHelpers) {
  field->setText("  Boutique du port \t");
  EXPECT_EQ(field->getTrimmedText(), "Boutique du port");
  EXPECT_EQ(field->getValueText(), "Boutique du port");
  EXPECT_FALSE(field->isEmpty());
  field->setText("   ");
  EXPECT_TRUE(field->isEmpty());
  field->clear();
  EXPECT_EQ(field->getText(), "");
  EXPECT_EQ(fieldTarget.count(SEL_CHANGED), 0);
  EXPECT_EQ(fieldTarget.count(SEL_COMMAND), 0);
}

// Pins the standard scheme's values that other tests compare widgets against, and checks that it
// is the current scheme before any test changes it.
TEST(ColorSchemeStandard, CurrentSchemeStartsAsStandard) {
  ASSERT_EQ(currentScheme, &standardScheme);
  EXPECT_STREQ(currentScheme->schemeName, "Standard");
  EXPECT_EQ(currentScheme->gradients, nullptr);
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
