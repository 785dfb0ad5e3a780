/*
 * Makes a decimal line. Keys go through decimalKey against the current value text, then a minus
 * sign is checked, then the navigation keys. Any other key returns 0 and is not passed on.
 */
#include "lib/libguitheme/widgets/LineFloat.h"

#include "lib/libguitheme/widgets/DigitRow.h"
#include "support/NumberText.h"

using namespace FX;

FXDEFMAP(LineFloat) LineFloatMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, LineFloat::onKeyPress),
};

FXIMPLEMENT(LineFloat, ThemeTextField, LineFloatMap, ARRAYNUMBER(LineFloatMap))

LineFloat::LineFloat() : allowNegative(FALSE) {}

LineFloat::LineFloat(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts)
    : ThemeTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, 2, 2, 2, 2), allowNegative(FALSE) {}

long LineFloat::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  // It is read before decimalKey, because decimalKey may rewrite the text.
  const FXchar c = event->text.empty() ? '\0' : event->text[0];
  switch (decimalKey(event->text, event->code, getValueText())) {
    case TypedKey::Pass: return passOn(sender, sel, ptr);
    // Unlike in LineDate, a refused separator returns 0 (unhandled).
    case TypedKey::Refused: return 0;
    case TypedKey::Other: break;
  }
  // This is reached only by a "-" whose key code is not KEY_minus, since that key maps to 6. It is
  // accepted at the start only.
  if (c == '-') return (cursor == 0 && allowNegative) ? passOn(sender, sel, ptr) : 0;
  return isNavigationKey(event->code) ? passOn(sender, sel, ptr) : 0;
}

FXString LineFloat::getValueText() const {
  const FXString text = getTrimmedText();
  // Because of the "0" fallback, decimalKey sees no "." in an empty line.
  return text.empty() ? FXString("0") : text;
}

FXdouble LineFloat::getDouble() const {
  return static_cast<FXdouble>(textToNumber(contents));
}

FXfloat LineFloat::getFloat() const {
  return textToFloat(contents);
}

void LineFloat::setValue(FXdouble value) {
  setText(formatNumber(value, 2), FALSE);
}

void LineFloat::setAllowNegative(FXbool allow) {
  allowNegative = allow;
}
