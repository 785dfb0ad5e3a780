/*
 * Builds, runs and reads back a themed modal message box with one, two or three buttons. Each
 * constructor seeds the result with the cancel value and calls build, which lays out the icon, the
 * optional text and one button per label. Every button targets the box with its own id, so a click
 * reaches onCmdButton, which turns the id back into a 0-based index. The cancel command reaches
 * onCmdCancel instead. Both go through accept, which closes the modal loop first and stores the
 * result after. The static helpers pick the theme's icon, build the box on the stack, run it and
 * return getResult().
 */
#include "lib/libguitheme/dialogs/QMessageBox.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/Theming.h"
#include "lib/libguitheme/layout/themehorizontalframe.h"
#include "lib/libguitheme/layout/themeverticalframe.h"
#include "lib/libguitheme/widgets/ThemeButton.h"
#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

// One range entry sends all three button ids to onCmdButton, which tells them apart by the
// selector. The cancel command is taken over so that it can store cancelValue instead of only
// closing.
FXDEFMAP(QMessageBox) QMessageBoxMap[] = {
  FXMAPFUNCS(SEL_COMMAND, QMessageBox::ID_BUTTON1, QMessageBox::ID_BUTTON3, QMessageBox::onCmdButton),
  FXMAPFUNC(SEL_COMMAND, FXDialogBox::ID_CANCEL, QMessageBox::onCmdCancel),
};

// Registers the class with FXDialogBox as its base, so messages not mapped here fall through to
// the dialog box's own handlers.
FXIMPLEMENT(QMessageBox, FXDialogBox, QMessageBoxMap, ARRAYNUMBER(QMessageBoxMap))

namespace {

// Decorations shared by every box: a close control and a border, with no resize handles.
const FXuint boxOptions = DECOR_CLOSE | DECOR_BORDER;

// The theme's picture for a kind of box, or null without a theme.
ThemeImage* themeIcon(ThemeImage* Theming::*member) {
  // The member pointer lets one helper serve all three icon fields. Without a theme, the icon
  // label is built with a null icon.
  return currentTheme ? currentTheme->*member : nullptr;
}

FXint run(QMessageBox& box) {
  // The box's result is read only after execute returns, because accept stores it after the modal
  // loop has been left.
  box.execute(PLACEMENT_OWNER);
  return box.getResult();
}

} // namespace

// Default constructor that the FOX metaclass machinery needs; it builds no widgets.
QMessageBox::QMessageBox() : result(0), cancelValue(0) {}

QMessageBox::QMessageBox(FXWindow* owner, const FXString& caption, const FXString& text, FXImage* icon,
                         const FXString& button1)
    : FXDialogBox(owner, caption, boxOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), result(0), cancelValue(0) {
  // With one button, both result and cancelValue are 0, so pressing the button and cancelling both
  // give 0.
  build(text, icon, &button1, 1, 0);
}

QMessageBox::QMessageBox(FXWindow* owner, const FXString& caption, const FXString& text, FXImage* icon,
                         const FXString& button1, const FXString& button2, FXbool focusSecond, FXint cancel)
    : FXDialogBox(owner, caption, boxOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), result(cancel),
      cancelValue(cancel) {
  const FXString labels[2] = {button1, button2};
  // focusSecond maps to a button index: true gives 1 and false gives 0.
  build(text, icon, labels, 2, focusSecond ? 1 : 0);
}

QMessageBox::QMessageBox(FXWindow* owner, const FXString& caption, const FXString& text, FXImage* icon,
                         const FXString& button1, const FXString& button2, const FXString& button3,
                         FXint focused, FXint cancel)
    : FXDialogBox(owner, caption, boxOptions, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), result(cancel),
      cancelValue(cancel) {
  const FXString labels[3] = {button1, button2, button3};
  // Indices 0 and 1 are kept; any other value, such as -1 or 7, focuses the third button (index
  // 2).
  build(text, icon, labels, 3, focused == 0 || focused == 1 ? focused : 2);
}

void QMessageBox::build(const FXString& text, FXImage* icon, const FXString* labels, FXint count,
                        FXint focused) {
  // currentScheme points at a scheme from program start, so it is never null here.
  setBackColor(currentScheme->appBaseColor);
  ThemeVerticalFrame* content =
      new ThemeVerticalFrame(this, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 10, 10, 10, 12, 12, 12);
  ThemeHorizontalFrame* messageRow =
      new ThemeHorizontalFrame(content, LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The icon label is always created, so the message text always starts at the same place; with a
  // null icon it stays empty.
  new ThemeLabel(messageRow, FXString::null, icon, ICON_BEFORE_TEXT | LAYOUT_FILL_X | LAYOUT_FILL_Y, 0, 0, 0, 0,
                 2, 2, 2, 2);
  // An empty message adds no label, which leaves the row with the icon alone.
  if (!text.empty()) {
    new ThemeLabel(messageRow, text, nullptr, ICON_BEFORE_TEXT | JUSTIFY_LEFT | LAYOUT_FILL_X | LAYOUT_FILL_Y,
                   0, 0, 0, 0, 2, 2, 2, 2);
  }
  ThemeHorizontalFrame* buttonRow =
      new ThemeHorizontalFrame(content, LAYOUT_FILL_X | PACK_UNIFORM_WIDTH, 0, 0, 0, 0, 10, 10, 0, 0, 12, 12);
  for (FXint k = 0; k < count; ++k) {
    ThemeButton* button =
        new ThemeButton(buttonRow, labels[k], this, ID_BUTTON1 + k,
                        FRAME_RAISED | FRAME_THICK | ICON_BEFORE_TEXT | LAYOUT_CENTER_X, 0, 0, 0, 0, 10, 10, 12, 12);
    // Without a theme, the buttons keep their default look.
    if (currentTheme) button->setBack(currentTheme->bouton, currentTheme->bouton_dessus);
    // Only the button whose index equals focused gets the focus. The clamping in the constructors
    // keeps focused within 0 to count - 1.
    if (k == focused) button->setFocus();
  }
}

// The result is set after the accept returns: the modal loop is left by
// then, so whoever reads it sees the final value.
long QMessageBox::accept(FXint value) {
  // The dialog box's own accept handler stops the modal loop and hides the box.
  handle(this, FXSEL(SEL_COMMAND, FXDialogBox::ID_ACCEPT), nullptr);
  result = value;
  return 1;
}

long QMessageBox::onCmdButton(FXObject*, FXSelector sel, void*) {
  // Example: ID_BUTTON2 minus ID_BUTTON1 gives 1, the second button.
  return accept(FXSELID(sel) - ID_BUTTON1);
}

long QMessageBox::onCmdCancel(FXObject*, FXSelector, void*) {
  // Escape and the cancel command both end up here with the value passed at construction.
  return accept(cancelValue);
}

void QMessageBox::error(FXWindow* owner, const FXString& caption, const FXString& text, const FXString& button1) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_erreur), button1);
  // One-button boxes always yield 0, so the result is not returned.
  run(box);
}

void QMessageBox::warning(FXWindow* owner, const FXString& caption, const FXString& text,
                          const FXString& button1) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_warning), button1);
  run(box);
}

void QMessageBox::information(FXWindow* owner, const FXString& caption, const FXString& text,
                              const FXString& button1) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_info), button1);
  run(box);
}

FXint QMessageBox::warning(FXWindow* owner, const FXString& caption, const FXString& text,
                           const FXString& button1, const FXString& button2, FXbool focusSecond, FXint cancel) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_warning), button1, button2, focusSecond,
                  cancel);
  // The result is 0, 1, or the cancel value given by the caller.
  return run(box);
}

FXint QMessageBox::information(FXWindow* owner, const FXString& caption, const FXString& text,
                               const FXString& button1, const FXString& button2, FXbool focusSecond,
                               FXint cancel) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_info), button1, button2, focusSecond,
                  cancel);
  return run(box);
}

FXint QMessageBox::warning(FXWindow* owner, const FXString& caption, const FXString& text,
                           const FXString& button1, const FXString& button2, const FXString& button3,
                           FXint focused, FXint cancel) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_warning), button1, button2, button3,
                  focused, cancel);
  // The result is 0, 1, 2, or the cancel value.
  return run(box);
}

FXint QMessageBox::information(FXWindow* owner, const FXString& caption, const FXString& text,
                               const FXString& button1, const FXString& button2, const FXString& button3,
                               FXint focused, FXint cancel) {
  QMessageBox box(owner, caption, text, themeIcon(&Theming::message_info), button1, button2, button3, focused,
                  cancel);
  return run(box);
}
