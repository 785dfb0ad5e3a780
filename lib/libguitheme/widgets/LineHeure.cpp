/*
 * Makes a time line. Key presses insert ":" before the third digit, or pad the hours when ":" is
 * typed. Leaving the field completes a short text to HH:MM, then erases it when the hours or
 * minutes are out of range.
 */
#include "lib/libguitheme/widgets/LineHeure.h"

#include <cstdlib>

#include "lib/libguitheme/widgets/DigitRow.h"

using namespace FX;

FXDEFMAP(LineHeure) LineHeureMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, LineHeure::onKeyPress),
  FXMAPFUNC(SEL_FOCUSOUT, 0, LineHeure::onFocusOut),
};

FXIMPLEMENT(LineHeure, ThemeTextField, LineHeureMap, ARRAYNUMBER(LineHeureMap))

LineHeure::LineHeure() {}

LineHeure::LineHeure(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel, FXuint opts)
    : ThemeTextField(p, ncols, tgt, sel, opts, 0, 0, 0, 0, 2, 2, 2, 2) {}

long LineHeure::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  if (mapDigitRow(event->text, event->code)) {
    // Example: "1" typed at cursor 2 enters as ":1".
    if (cursor == 2) event->text = ":" + event->text.left(1);
    return passOn(sender, sel, ptr);
  }
  if (!event->text.empty() && event->text[0] == ':') {
    // The hours typed so far, padded to two digits.
    if (cursor <= 2) replaceTyped(FXString('0', 2 - cursor) + contents + ":");
    return 1;
  }
  return isNavigationKey(event->code) ? passOn(sender, sel, ptr) : 0;
}

long LineHeure::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  const FXint length = contents.length();
  if (length > 0) {
    // Only texts of one to four characters are completed; longer ones are only range-checked.
    if (length <= 4) {
      FXString text(contents);
      const FXint colon = text.find(':');
      if (colon < 0) {
        if (length < 2) text.prepend('0');
        text.append(':');
      } else if (colon < 2) {
        text.prepend(FXString('0', 2 - colon));
      }
      while (text.length() < 5) text.append('0');
      replaceTyped(text);
    }
    const FXint hours = static_cast<FXint>(std::strtol(contents.left(2).text(), nullptr, 10));
    // Once the text is erased, the minutes below read 0, so the second check does not fire as
    // well.
    if (hours > 24) handle(this, FXSEL(SEL_COMMAND, ID_DELETE_ALL), nullptr);
    const FXint minutes = static_cast<FXint>(std::strtol(contents.mid(3, 2).text(), nullptr, 10));
    if (minutes > 59) handle(this, FXSEL(SEL_COMMAND, ID_DELETE_ALL), nullptr);
  }
  return ThemeTextField::onFocusOut(sender, sel, ptr);
}
