/*
 * Checks QMessageBox's static operations and its constructor against a test theme of
 * solid-coloured pictures. Each parameterised case opens a modal box through runStatic. A
 * ModalDriver chore, run when the modal loop goes idle, inspects the box through look and feeds it
 * a key, a close or a click through give. The result read from the box, and for the two- and
 * three-button forms the value returned, are then compared with the case. The helpers reach the
 * icon, labels and buttons by walking the box's first children, so they depend on its widget
 * layout.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "common/gui/GuiTestApp.h"
#include "lib/libguitheme/dialogs/QMessageBox.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

namespace {

// Distinct icon colours let look() tell from one pixel which kind of icon the box chose.
const FXColor errorColor = FXRGB(200, 0, 0);
const FXColor warningColor = FXRGB(220, 160, 0);
const FXColor infoColor = FXRGB(0, 60, 200);

ThemeImage* solidPicture(FXApp* app, FXColor color, FXint w, FXint h) {
  ThemeImage* image = new ThemeImage(app, nullptr, IMAGE_OWNED | IMAGE_KEEP, w, h);
  for (FXint y = 0; y < h; ++y) {
    for (FXint x = 0; x < w; ++x) image->setPixel(x, y, color);
  }
  return image;
}

// What a box showed and answered, read while its modal loop ran.
struct Seen {
  bool ran = false;
  FXint buttons = 0;
  FXint labels = 0;
  // -1 means the focus was not on a button. result starts at -100, a value no case expects, so a
  // result that was never read fails the test.
  FXint focused = -1;
  FXColor iconColor = 0;
  FXint result = -100;
};

// The box's first child holds a row whose first child is the icon label and whose next sibling is
// the button row; these casts assume that layout.
ThemeLabel* iconLabel(QMessageBox* box) {
  return static_cast<ThemeLabel*>(box->getFirst()->getFirst()->getFirst());
}

FXComposite* buttonRow(QMessageBox* box) {
  return static_cast<FXComposite*>(box->getFirst()->getFirst()->getNext());
}

ThemeButton* buttonAt(QMessageBox* box, FXint index) {
  return static_cast<ThemeButton*>(buttonRow(box)->childAtIndex(index));
}

void look(QMessageBox* box, Seen& seen) {
  seen.ran = true;
  seen.buttons = buttonRow(box)->numChildren();
  // Counts the message row: the icon label and the text label make 2, or 1 when the message is
  // empty.
  seen.labels = box->getFirst()->getFirst()->numChildren();
  ThemeImage* icon = iconLabel(box)->getIconImage();
  seen.iconColor = icon ? icon->getPixel(0, 0) : 0;
  FXWindow* focus = focusedWidget(box);
  // The index of the focused button within the button row, or -1 when the end of the focus chain
  // lies elsewhere.
  seen.focused = focus->getParent() == buttonRow(box) ? buttonRow(box)->indexOfChild(focus) : -1;
}

// Acts on the modal box once its loop is idle; a guard timer leaves the
// loop if the action did not, so that a box that stays open fails the test
// instead of hanging it.
class ModalDriver : public FXObject {
public:
  explicit ModalDriver(FXApp* a, std::function<void(QMessageBox*)> act) : app(a), action(std::move(act)) {
    // A chore runs once, when the loop goes idle; if no QMessageBox is modal then, the action
    // never runs and seen.ran stays false. Timeout 2 fires after 10 seconds.
    app->addChore(this, 1);
    app->addTimeout(this, 2, 10000);
  }
  ~ModalDriver() override {
    app->removeChore(this, 1);
    app->removeTimeout(this, 2);
  }
  long handle(FXObject*, FXSelector sel, void*) override {
    if (FXSELTYPE(sel) == SEL_CHORE) {
      FXWindow* modal = app->getModalWindow();
      if (modal && modal->isMemberOf(FXMETACLASS(QMessageBox))) action(static_cast<QMessageBox*>(modal));
      return 1;
    }
    if (FXSELTYPE(sel) == SEL_TIMEOUT) {
      timedOut = true;
      // Stopping the modal loop lets the static call return, so the test asserts on timedOut
      // instead of hanging.
      app->stopModal();
      return 1;
    }
    return 0;
  }
  bool timedOut = false;

private:
  FXApp* app;
  std::function<void(QMessageBox*)> action;
};

enum class Kind { Error, Warning, Information };
enum class Input { Escape, Enter, Close, Click1, Click2, Click3 };

void pressKey(QMessageBox* box, FXuint code) {
  FXEvent event = keyEvent(code);
  box->handle(box, FXSEL(SEL_KEYPRESS, 0), &event);
  // A key that closed the box gets no release, since the box is no longer shown.
  if (!box->shown()) return;
  event.type = SEL_KEYRELEASE;
  box->handle(box, FXSEL(SEL_KEYRELEASE, 0), &event);
}

void click(ThemeButton* button) {
  FXEvent event;
  event.type = SEL_LEFTBUTTONPRESS;
  // Press and then release on the button itself, as a pointer click delivers them.
  button->handle(button, FXSEL(SEL_LEFTBUTTONPRESS, 0), &event);
  event.type = SEL_LEFTBUTTONRELEASE;
  button->handle(button, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &event);
}

void give(QMessageBox* box, Input input) {
  switch (input) {
    case Input::Escape: pressKey(box, KEY_Escape); break;
    case Input::Enter: pressKey(box, KEY_Return); break;
    case Input::Close: box->handle(box, FXSEL(SEL_CLOSE, 0), nullptr); break;
    case Input::Click1: click(buttonAt(box, 0)); break;
    case Input::Click2: click(buttonAt(box, 1)); break;
    case Input::Click3: click(buttonAt(box, 2)); break;
  }
}

struct BoxCase {
  const char* name;
  Kind kind;
  FXint buttons;
  FXint focusArgument; // Focus flag (two buttons) or index (three)
  // Passed as the box's cancel value; the cases expect it as the result of Escape and Close.
  FXint cancel;
  Input input;
  FXint expectedFocus;
  FXint expectedResult;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c) { return out << c.name; }

class MessageBoxes : public ::testing::Test {
protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "needs an X server (run the tests under xvfb-run)";
    app = guiTestApp();
    theme = new Theming;
    theme->message_erreur = solidPicture(app, errorColor, 12, 12);
    theme->message_warning = solidPicture(app, warningColor, 12, 12);
    theme->message_info = solidPicture(app, infoColor, 12, 12);
    theme->bouton = solidPicture(app, FXRGB(150, 150, 150), 20, 12);
    theme->bouton_dessus = solidPicture(app, FXRGB(190, 190, 190), 20, 12);
    currentTheme = theme;
    // Away from the pointer, which sits in the middle of the screen: a
    // button under it would take the focus.
    owner = new FXMainWindow(app, "Owner", nullptr, nullptr, DECOR_ALL, 0, 0, 120, 80);
    owner->create();
    owner->show(PLACEMENT_DEFAULT);
  }
  void TearDown() override {
    currentTheme = nullptr;
    delete owner;
    delete theme;
  }

  FXApp* app = nullptr;
  Theming* theme = nullptr;
  FXMainWindow* owner = nullptr;
};

class MessageBoxResults : public MessageBoxes, public ::testing::WithParamInterface<BoxCase> {};

// Runs the static operation the case names; the one-button forms return
// nothing, so their result is taken from the box itself.
FXint runStatic(FXWindow* owner, const BoxCase& c) {
  const FXString caption = "Titre", text = "Voulez-vous continuer ?";
  switch (c.buttons) {
    case 1:
      if (c.kind == Kind::Error) QMessageBox::error(owner, caption, text, "OK");
      if (c.kind == Kind::Warning) QMessageBox::warning(owner, caption, text, "OK");
      if (c.kind == Kind::Information) QMessageBox::information(owner, caption, text, "OK");
      // -100 matches Seen's unset result, but the value returned is only compared when there is
      // more than one button.
      return -100;
    case 2:
      // The two-button forms take the focus as a flag: a nonzero flag focuses the second button
      // (TwoEnterOnSecond expects index 1).
      if (c.kind == Kind::Warning) return QMessageBox::warning(owner, caption, text, "Oui", "Non", c.focusArgument != 0, c.cancel);
      return QMessageBox::information(owner, caption, text, "Oui", "Non", c.focusArgument != 0, c.cancel);
    default:
      if (c.kind == Kind::Warning) {
        // The three-button forms take an index; the cases expect out-of-range values such as 7 or
        // -1 to put the focus on the third button.
        return QMessageBox::warning(owner, caption, text, "Oui", "Non", "Annuler", c.focusArgument, c.cancel);
      }
      return QMessageBox::information(owner, caption, text, "Oui", "Non", "Annuler", c.focusArgument, c.cancel);
  }
}

TEST_P(MessageBoxResults, ShowsItsKindAndAnswersWithTheButtonOrTheCancelValue) {
  const BoxCase& c = GetParam();
  Seen seen;
  ModalDriver driver(app, [&](QMessageBox* box) {
    look(box, seen);
    give(box, c.input);
    // Read after give: for the one-button forms this is the only result the test can see.
    seen.result = box->getResult();
  });
  const FXint returned = runStatic(owner, c);
  ASSERT_FALSE(driver.timedOut) << "the box stayed open";
  ASSERT_TRUE(seen.ran);
  const FXColor kindColor = c.kind == Kind::Error ? errorColor : c.kind == Kind::Warning ? warningColor : infoColor;
  EXPECT_EQ(seen.iconColor, kindColor);
  EXPECT_EQ(seen.buttons, c.buttons);
  EXPECT_EQ(seen.labels, 2);
  EXPECT_EQ(seen.focused, c.expectedFocus);
  EXPECT_EQ(seen.result, c.expectedResult);
  if (c.buttons > 1) {
    EXPECT_EQ(returned, c.expectedResult);
  }
}

// Each case gives name, kind, button count, focus argument, cancel value, input, expected focused
// index and expected result. TwoEscapeGivesCancelValue has cancel 5, so Escape gives 5, while
// TwoSecondButton, with the same cancel, gives 1 for the second button.
INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxResults,
    ::testing::Values(
        BoxCase{"ErrorEnter", Kind::Error, 1, 0, 0, Input::Enter, 0, 0},
        BoxCase{"ErrorEscape", Kind::Error, 1, 0, 0, Input::Escape, 0, 0},
        BoxCase{"WarningClose", Kind::Warning, 1, 0, 0, Input::Close, 0, 0},
        BoxCase{"InformationClick", Kind::Information, 1, 0, 0, Input::Click1, 0, 0},
        BoxCase{"TwoEscapeGivesCancelValue", Kind::Warning, 2, 0, 5, Input::Escape, 0, 5},
        BoxCase{"TwoCloseGivesCancelValue", Kind::Warning, 2, 0, 5, Input::Close, 0, 5},
        BoxCase{"TwoSecondButton", Kind::Warning, 2, 0, 5, Input::Click2, 0, 1},
        BoxCase{"TwoFirstButton", Kind::Information, 2, 1, 5, Input::Click1, 1, 0},
        BoxCase{"TwoEnterOnFirst", Kind::Information, 2, 0, -1, Input::Enter, 0, 0},
        BoxCase{"TwoEnterOnSecond", Kind::Information, 2, 1, -1, Input::Enter, 1, 1},
        BoxCase{"ThreeFocusFirst", Kind::Warning, 3, 0, 9, Input::Enter, 0, 0},
        BoxCase{"ThreeFocusSecond", Kind::Information, 3, 1, 9, Input::Enter, 1, 1},
        BoxCase{"ThreeFocusBeyondCount", Kind::Warning, 3, 7, 9, Input::Enter, 2, 2},
        BoxCase{"ThreeFocusNegative", Kind::Information, 3, -1, 9, Input::Enter, 2, 2},
        BoxCase{"ThreeThirdButton", Kind::Warning, 3, 0, 9, Input::Click3, 0, 2},
        BoxCase{"ThreeEscapeGivesCancelValue", Kind::Information, 3, 1, 9, Input::Escape, 1, 9}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxes, EmptyMessageShowsIconAndButtonsOnly) {
  // Constructed without being run, so the layout and the initial result (the cancel value 3) can
  // be read directly.
  QMessageBox box(owner, "Titre", FXString::null, theme->message_info, "Oui", "Non", FALSE, 3);
  FXComposite* messageRow = static_cast<FXComposite*>(box.getFirst()->getFirst());
  ASSERT_EQ(messageRow->numChildren(), 1);
  EXPECT_EQ(iconLabel(&box)->getText(), FXString::null);
  EXPECT_EQ(buttonRow(&box)->numChildren(), 2);
  EXPECT_EQ(box.getResult(), 3);
}

TEST_F(MessageBoxes, ButtonsWearTheThemesPictures) {
  QMessageBox box(owner, "Titre", "Texte", theme->message_info, "OK");
  ThemeImage* normal = buttonAt(&box, 0)->getBackNormal();
  ASSERT_NE(normal, nullptr);
  // Pixel (5,5) lies inside the 20x12 bouton picture, which is grey 150.
  EXPECT_EQ(normal->getPixel(5, 5), FXRGB(150, 150, 150));
}

// Without a theme there is nothing to take pictures from: the box still
// answers, with plain buttons and no icon.
TEST_F(MessageBoxes, WithoutThemeTheBoxStillAnswers) {
  // Overrides the theme SetUp installed; TearDown clears currentTheme either way.
  currentTheme = nullptr;
  Seen seen;
  ModalDriver driver(app, [&](QMessageBox* box) {
    look(box, seen);
    EXPECT_EQ(buttonAt(box, 1)->getBackNormal(), nullptr);
    give(box, Input::Click2);
  });
  EXPECT_EQ(QMessageBox::warning(owner, "Titre", "Texte", "Oui", "Non", FALSE, 4), 1);
  ASSERT_FALSE(driver.timedOut);
  // look() records 0 when the icon label has no image.
  EXPECT_EQ(seen.iconColor, 0u);
}

} // namespace
