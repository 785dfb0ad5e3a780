/*
 * Makes a ThemeButton variant that uses one icon for its normal, over and pressed looks, takes the
 * scheme's start-button text colour and is never the default button, even with BUTTON_INITIAL. Its
 * key handler answers Return and keypad Enter itself and hands every other key to ThemeButton.
 */
#include "lib/libguitheme/widgets/ButtonStart.h"

#include <fox-1.6/fxkeys.h>

#include "lib/libguitheme/engine/ColorScheme.h"

using namespace FX;

FXDEFMAP(ButtonStart) ButtonStartMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, ButtonStart::onKeyPress),
};

FXIMPLEMENT(ButtonStart, ThemeButton, ButtonStartMap, ARRAYNUMBER(ButtonStartMap))

ButtonStart::ButtonStart(FXComposite* p, const FXString& text, FXImage* icon, FXObject* tgt, FXSelector sel,
                         FXuint opts, FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : ThemeButton(p, text, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  setIcon2(icon, icon, icon);
  setTextColor(currentScheme->startButtonTextColor);
  setDefault(FALSE);
}

long ButtonStart::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (event->code == KEY_Return || event->code == KEY_KP_Enter) {
    // The command goes out at once with 1 as data, without the enabled check or the pressed state
    // of ThemeButton::onKeyPress.
    if (target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), reinterpret_cast<void*>(static_cast<FXival>(1)));
    return 1;
  }
  return ThemeButton::onKeyPress(sender, sel, ptr);
}

ButtonStart::~ButtonStart() {}
