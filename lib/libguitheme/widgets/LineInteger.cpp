/*
 * Makes a whole-number line. Only digit-row digits and navigation keys are passed on, and the text
 * is read with strtol or textToNumber.
 */
#include "lib/libguitheme/widgets/LineInteger.h"

#include <cstdlib>

#include "lib/libguitheme/widgets/DigitRow.h"
#include "support/NumberText.h"

using namespace FX;

FXDEFMAP(LineInteger) LineIntegerMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, LineInteger::onKeyPress),
};

FXIMPLEMENT(LineInteger, ThemeTextField, LineIntegerMap, ARRAYNUMBER(LineIntegerMap))

LineInteger::LineInteger() {}

LineInteger::LineInteger(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts)
    : ThemeTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, 2, 2, 2, 2) {}

long LineInteger::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  // A keypad minus or any other key returns 0 and types nothing.
  if (mapDigitRow(event->text, event->code) || isNavigationKey(event->code)) return passOn(sender, sel, ptr);
  return 0;
}

FXString LineInteger::getValueText() const {
  // The text is returned untrimmed, unlike in LineFloat::getValueText.
  return contents.empty() ? FXString("0") : contents;
}

FXint LineInteger::getInt() const {
  // strtol stops at the first non-digit, and an empty text reads 0.
  return static_cast<FXint>(std::strtol(contents.text(), nullptr, 10));
}

FXdouble LineInteger::getDouble() const {
  return static_cast<FXdouble>(textToNumber(contents));
}
