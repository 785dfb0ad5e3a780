/*
 * Makes a date line. Each key press goes through dateKey with the cursor position, and leaving the
 * field calls validate. validate reads the day, month and year from fixed positions, stores the
 * date in dateValue and rewrites or erases the text. dateValid and dateValue keep the outcome of
 * the last check for isValid and getDate.
 */
#include "lib/libguitheme/widgets/LineDate.h"

#include <cstdlib>

#include "lib/libguitheme/widgets/DigitRow.h"
#include "support/NumberText.h"

using namespace FX;

FXDEFMAP(LineDate) LineDateMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, LineDate::onKeyPress),
  FXMAPFUNC(SEL_FOCUSOUT, 0, LineDate::onFocusOut),
};

FXIMPLEMENT(LineDate, ThemeTextField, LineDateMap, ARRAYNUMBER(LineDateMap))

namespace {

// The number written in n characters of text from index start (0 when
// there is none), as strtol reads it.
FXint partOf(const FXString& text, FXint start, FXint n) {
  // A part missing from a short text reads 0, which validate treats as invalid.
  if (start >= text.length()) return 0;
  return static_cast<FXint>(std::strtol(text.mid(start, n).text(), nullptr, 10));
}

}  // namespace

LineDate::LineDate() : dateValid(FALSE), dateValue(0u) {}

LineDate::LineDate(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts)
    : ThemeTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, 2, 2, 2, 2), dateValid(FALSE), dateValue(0u) {}

long LineDate::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  switch (dateKey(event->text, event->code, cursor)) {
    case TypedKey::Pass: return passOn(sender, sel, ptr);
    // A refused key is consumed by returning 1, so nothing enters.
    case TypedKey::Refused: return 1;
    case TypedKey::Other: break;
  }
  return isNavigationKey(event->code) ? passOn(sender, sel, ptr) : 0;
}

long LineDate::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  validate();
  return ThemeTextField::onFocusOut(sender, sel, ptr);
}

FXDate LineDate::validate() {
  dateValid = TRUE;
  const FXString text = getValueText();
  if (text.empty()) {
    dateValid = FALSE;
    // An empty text leaves dateValue at the date of the previous check.
    return dateValue;
  }
  // Example: "12/03/24" gives day 12, month 3 and year 24, which becomes 2024 below.
  FXint year = partOf(text, 6, 4);
  const FXint month = partOf(text, 3, 2);
  const FXint day = partOf(text, 0, 2);
  if (year == 0 || month == 0 || day == 0 || month > 12 || day >= 32) dateValid = FALSE;
  if (dateValid) {
    if (year < 100) year += 2000;
    dateValue = FXDate(year, month, day);
    setText(dateToText(dateValue), FALSE);
  } else {
    // On failure the text is erased, but dateValue keeps the date of an earlier check, and that
    // date is returned.
    setText(FXString::null, FALSE);
  }
  return dateValue;
}

FXbool LineDate::isValid() {
  validate();
  return dateValid;
}
