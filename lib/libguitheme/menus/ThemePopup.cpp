/*
 * Popup whose canFocus always answers false, so it never takes focus.
 */
#include "lib/libguitheme/menus/ThemePopup.h"

using namespace FX;

FXIMPLEMENT(ThemePopup, FXPopup, nullptr, 0)

bool ThemePopup::canFocus() const {
  return false;
}
