#include "ThemeTextField.h"

#include <fox-1.6/fxkeys.h>

#include "ColorScheme.h"
#include "ThemeKind.h"

using namespace FX;

FXDEFMAP(ThemeTextField) ThemeTextFieldMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeTextField::onKeyPress),
  FXMAPFUNC(SEL_KEYRELEASE, 0, ThemeTextField::onKeyRelease),
  FXMAPFUNC(SEL_FOCUSIN, 0, ThemeTextField::onFocusIn),
  FXMAPFUNC(SEL_FOCUSOUT, 0, ThemeTextField::onFocusOut),
  FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, ThemeTextField::onRightBtnPress),
  FXMAPFUNC(SEL_VERIFY, 0, ThemeTextField::onVerify),
  FXMAPFUNC(SEL_COMMAND, ThemeTextField::ID_INSERT_STRING, ThemeTextField::onCmdInsertString),
  FXMAPFUNC(SEL_COMMAND, ThemeTextField::ID_OVERST_STRING, ThemeTextField::onCmdOverstString),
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
  setThemeKind(this, KIND_TEXTFIELD);
  setBackColor(fieldBackColor);
  setTextColor(fieldTextColor);
}

void ThemeTextField::setFocus() {
  keepDefault(true);
}

void ThemeTextField::killFocus() {
  keepDefault(false);
}

// The toolkit's field makes itself the default widget while focused and
// consumes Enter there; the window's default button must keep it instead.
void ThemeTextField::keepDefault(bool take) {
  FXWindow* kept = findDefault(getShell());
  if (take) {
    FXTextField::setFocus();
  } else {
    FXTextField::killFocus();
  }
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

bool ThemeTextField::isRefused(FXchar c) {
  return c == ';' || c == '|' || c == '\\';
}

FXint ThemeTextField::getLengthLimit() const {
  return FXMAX(maxLength - 1, 0);
}

// The refused characters taken out; they are single bytes, never part of a
// longer UTF-8 sequence, so what remains is still whole characters.
static FXString withoutRefused(const FXchar* text) {
  FXString kept;
  for (const FXchar* c = text; *c; ++c) {
    if (!ThemeTextField::isRefused(*c)) kept.append(*c);
  }
  return kept;
}

long ThemeTextField::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (!event->text.empty() && isRefused(event->text[0])) return 1;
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
      return FXTextField::onKeyPress(sender, sel, ptr);
  }
}

// The release of Enter belongs to the default button that took its press.
long ThemeTextField::onKeyRelease(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (event->code == KEY_Return || event->code == KEY_KP_Enter) return 0;
  return FXTextField::onKeyRelease(sender, sel, ptr);
}

// Typed keys, pasted text and the insert command sent by code all arrive
// here: the refused characters are dropped and the rest is cut to the room
// left, as typing it key by key would.
long ThemeTextField::onCmdInsertString(FXObject* sender, FXSelector sel, void* ptr) {
  FXString accepted = withoutRefused(static_cast<const FXchar*>(ptr));
  FXint replaced = 0;
  if (isPosSelected(cursor)) {
    const FXint from = FXMIN(anchor, cursor);
    replaced = contents.count(from, FXMAX(anchor, cursor) - from);
  }
  const FXint room = getLengthLimit() - (contents.count() - replaced);
  if (room <= 0 || accepted.empty()) return 1;
  if (accepted.count() > room) accepted.trunc(accepted.offset(room));
  return FXTextField::onCmdInsertString(sender, sel, const_cast<FXchar*>(accepted.text()));
}

// Overstrike replaces as many characters as it writes, up to the end of
// the text; the length check is left to onVerify, which sees the result.
long ThemeTextField::onCmdOverstString(FXObject* sender, FXSelector sel, void* ptr) {
  const FXString accepted = withoutRefused(static_cast<const FXchar*>(ptr));
  if (accepted.empty()) return 1;
  return FXTextField::onCmdOverstString(sender, sel, const_cast<FXchar*>(accepted.text()));
}

// Every edit is checked here before it is made. A text the program set
// longer than the limit may still be shortened or rewritten in place.
long ThemeTextField::onVerify(FXObject* sender, FXSelector sel, void* ptr) {
  const FXString tentative(static_cast<const FXchar*>(ptr));
  const FXint length = tentative.count();
  if (length > getLengthLimit() && length > contents.count()) return 1;
  return FXTextField::onVerify(sender, sel, ptr);
}

long ThemeTextField::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  return showFocus(focusFrameColor, sender, sel, ptr);
}

long ThemeTextField::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  killSelection();
  return showFocus(inactiveFrameColor, sender, sel, ptr);
}

// Both focus changes: the frame takes its colour, then the toolkit's own
// handling of the same message runs (caret, blink timer, repaint).
long ThemeTextField::showFocus(FXColor border, FXObject* sender, FXSelector sel, void* ptr) {
  setBorderColor(border);
  return FXTextField::handle(sender, sel, ptr);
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
