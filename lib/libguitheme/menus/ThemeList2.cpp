/*
 * Refuses the focus, so the drop-down's keys reach the combo box.
 */
#include "lib/libguitheme/menus/ThemeList2.h"

using namespace FX;

FXIMPLEMENT(ThemeList2, ThemeList, nullptr, 0)

bool ThemeList2::canFocus() const {
  return false;
}
