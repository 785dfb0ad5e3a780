/*
 * Makes an upper-case line. Every key is passed on after lower-case ASCII letters are upper-cased
 * or, while mapDigits is set, digit-row keys are turned into digits.
 */
#include "lib/libguitheme/widgets/LineTextMaj.h"

#include "lib/libguitheme/widgets/DigitRow.h"

using namespace FX;

FXDEFMAP(LineTextMaj) LineTextMajMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, LineTextMaj::onKeyPress),
};

FXIMPLEMENT(LineTextMaj, ThemeTextField, LineTextMajMap, ARRAYNUMBER(LineTextMajMap))

LineTextMaj::LineTextMaj() : mapDigits(TRUE) {}

LineTextMaj::LineTextMaj(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts)
    : ThemeTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, 2, 2, 2, 2), mapDigits(TRUE) {}

long LineTextMaj::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  const FXchar c = event->text.empty() ? '\0' : event->text[0];
  // Only the first character decides. A letter never reaches mapDigitRow, so it is never turned
  // into a digit.
  if ('a' <= c && c <= 'z') {
    event->text.upper();
  } else if (mapDigits) {
    mapDigitRow(event->text, event->code);
  }
  return passOn(sender, sel, ptr);
}

void LineTextMaj::setMapDigits(FXbool map) {
  mapDigits = map;
}
