/*
 * Menu button with only the arrow border. A left press first serves a ThemeComboBox parent, then
 * lets the target take the press or toggles the popup.
 */
#include "ThemeMenuButton2.h"

#include "ThemeComboBox.h"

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

long ThemeMenuButton2::onLeftBtnPress(FXObject*, FXSelector, void* ptr) {
  if (ThemeComboBox* combo = dynamic_cast<ThemeComboBox*>(getParent())) {
    // This runs before the enabled check, so even a disabled button focuses its combo box.
    if (!combo->hasFocus()) combo->handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
    if (!combo->isPaneShown() && combo->isEnabled()) combo->aboutToDropDown();
  }
  flags &= ~FLAG_TIP;
  if (!isEnabled()) return 0;
  // A target that handles the press takes it over, and the popup is not toggled.
  if (target && target->tryHandle(this, FXSEL(SEL_LEFTBUTTONPRESS, message), ptr)) return 1;
  // A set state means the popup is up, so the press unposts it; otherwise it posts it.
  handle(this, FXSEL(SEL_COMMAND, state ? ID_UNPOST : ID_POST), nullptr);
  return 1;
}
