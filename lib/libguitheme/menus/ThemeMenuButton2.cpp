#include "lib/libguitheme/menus/ThemeMenuButton2.h"

using namespace FX;

FXDEFMAP(ThemeMenuButton2) ThemeMenuButton2Map[] = {
  FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, ThemeMenuButton2::onLeftBtnPress),
};

FXIMPLEMENT(ThemeMenuButton2, ThemeMenuButton, ThemeMenuButton2Map, ARRAYNUMBER(ThemeMenuButton2Map))

ThemeMenuButton2::ThemeMenuButton2(FXComposite* p, const FXString& text, FXIcon* ic, FXPopup* pup, FXuint opts,
                                   FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : ThemeMenuButton(p, text, ic, pup, opts, x, y, w, h, pl, pr, pt, pb) {
  borderMask = ARROW_BORDER;
}

// Unlike the toolkit's menu button it takes no focus itself: the target
// (the combo box) hears of the press first, even when the button is
// disabled, and the drop-down opens unless the target handled the press.
long ThemeMenuButton2::onLeftBtnPress(FXObject*, FXSelector, void* ptr) {
  flags &= ~FLAG_TIP;
  const bool handled = target && target->tryHandle(this, FXSEL(SEL_LEFTBUTTONPRESS, message), ptr);
  if (!isEnabled()) return 0;
  if (handled) return 1;
  handle(this, FXSEL(SEL_COMMAND, state ? ID_UNPOST : ID_POST), nullptr);
  return 1;
}
