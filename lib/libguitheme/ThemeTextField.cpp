#include "ThemeTextField.h"

#include <fox-1.6/fxkeys.h>

#include "ColorScheme.h"

using namespace FX;

FXDEFMAP(ThemeTextField) ThemeTextFieldMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeTextField::onKeyPress),
  FXMAPFUNC(SEL_KEYRELEASE, 0, ThemeTextField::onKeyRelease),
  FXMAPFUNC(SEL_FOCUSIN, 0, ThemeTextField::onFocusIn),
  FXMAPFUNC(SEL_FOCUSOUT, 0, ThemeTextField::onFocusOut),
  FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, ThemeTextField::onRightBtnPress),
};

FXIMPLEMENT(ThemeTextField, FXTextField, ThemeTextFieldMap, ARRAYNUMBER(ThemeTextFieldMap))

ThemeTextField::ThemeTextField()
    : inactiveFrameColor(0), frameColor(0), focusFrameColor(0), fieldTextColor(0),
      inactiveTextColor(0), inactiveBackColor(0), fieldBackColor(0), maxLength(0) {}

ThemeTextField::ThemeTextField(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel,
                               FXuint opts, FXint x, FXint y, FXint w, FXint h,
                               FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTextField(p, ncols, tgt, sel, opts, x, y, w, h, pl + 2, pr + 2, pt, pb),
      inactiveFrameColor(currentScheme->inactiveColor),
      frameColor(currentScheme->frameColor),
      focusFrameColor(currentScheme->focusColor),
      fieldTextColor(currentScheme->appForeColor),
      inactiveTextColor(currentScheme->inactiveTextColor),
      inactiveBackColor(currentScheme->inactiveBackColor),
      fieldBackColor(currentScheme->appBackColor),
      maxLength(ncols) {
  setHelpTag("5");
  setBackColor(fieldBackColor);
  setTextColor(fieldTextColor);
}

// The toolkit's field makes itself the default widget while focused and
// consumes Enter there; the window's default button must keep it instead.
void ThemeTextField::setFocus() {
  FXWindow* kept = findDefault(getShell());
  FXTextField::setFocus();
  if (kept != this) {
    setDefault(FALSE);
    if (kept) kept->setDefault(TRUE);
  }
}

void ThemeTextField::killFocus() {
  FXWindow* kept = findDefault(getShell());
  FXTextField::killFocus();
  if (kept != this) {
    setDefault(FALSE);
    if (kept) kept->setDefault(TRUE);
  }
}

void ThemeTextField::enable() {
  FXTextField::enable();
  setBackColor(fieldBackColor);
  setTextColor(fieldTextColor);
}

void ThemeTextField::disable() {
  FXTextField::disable();
  setBackColor(inactiveBackColor);
  setTextColor(inactiveTextColor);
}

long ThemeTextField::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXchar first = event->text.empty() ? '\0' : event->text[0];
  if (first == ';' || first == '|' || first == '\\') return 1;
  switch (event->code) {
    case KEY_Return:
    case KEY_KP_Enter:
      // Left to the window, whose default button acts on it.
      return 0;
    case KEY_Down:
      // The shell moves the focus on for a Tab it receives unhandled.
      event->code = KEY_Tab;
      return 0;
    case KEY_Up:
      event->code = KEY_Tab;
      event->state |= SHIFTMASK;
      return 0;
    default:
      break;
  }
  const long handled = FXTextField::onKeyPress(sender, sel, ptr);
  if (handled && contents.count() >= maxLength) {
    event->code = KEY_BackSpace;
    FXTextField::onKeyPress(sender, sel, ptr);
  }
  return handled;
}

// The release of Enter belongs to the default button that took its press.
long ThemeTextField::onKeyRelease(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (event->code == KEY_Return || event->code == KEY_KP_Enter) return 0;
  return FXTextField::onKeyRelease(sender, sel, ptr);
}

long ThemeTextField::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  setBorderColor(focusFrameColor);
  return FXTextField::onFocusIn(sender, sel, ptr);
}

long ThemeTextField::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  setBorderColor(inactiveFrameColor);
  killSelection();
  return FXTextField::onFocusOut(sender, sel, ptr);
}

long ThemeTextField::onRightBtnPress(FXObject*, FXSelector, void*) {
  return 1;
}

FXString ThemeTextField::getValueText() const {
  return getTrimmedText();
}

FXString ThemeTextField::getTrimmedText() const {
  FXString text(contents);
  return text.trim();
}

FXbool ThemeTextField::isEmpty() const {
  return getTrimmedText().empty();
}

void ThemeTextField::clear() {
  setText(FXString::null, FALSE);
}
