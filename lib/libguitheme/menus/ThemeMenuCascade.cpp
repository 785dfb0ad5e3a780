/*
 * Menu cascade whose highlight is a gradient. Construction copies the look of the pane it is built
 * in, and each layout rescales the gradient to the item's height before the toolkit lays out.
 * Painting hands a ThemeMenuItemLook to the shared paintMenuItem.
 */
#include "lib/libguitheme/menus/ThemeMenuCascade.h"

#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/menus/ThemeMenuDraw.h"

using namespace FX;

FXDEFMAP(ThemeMenuCascade) ThemeMenuCascadeMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeMenuCascade::onPaint),
};

FXIMPLEMENT(ThemeMenuCascade, FXMenuCascade, ThemeMenuCascadeMap, ARRAYNUMBER(ThemeMenuCascadeMap))

ThemeMenuCascade::ThemeMenuCascade() {}

ThemeMenuCascade::ThemeMenuCascade(FXComposite* p, const FXString& text, FXIcon* ic, FXPopup* pup, FXuint opts)
    : FXMenuCascade(p, text, ic, pup, opts) {
  takePaneLook(this, p, activeGradient);
}

void ThemeMenuCascade::layout() {
  // Rescaled before the toolkit's layout so that the next paint sees a gradient matching the
  // current height.
  activeGradient.rescale(height);
  FXMenuCascade::layout();
}

void ThemeMenuCascade::setActiveGradient(ThemeGradient* owned) {
  activeGradient.setTemplate(owned);
  update();
}

long ThemeMenuCascade::onPaint(FXObject*, FXSelector, void* ptr) {
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  const ThemeMenuItemLook look = {&label, nullptr, icon, font, hotoff, backColor, textColor, seltextColor,
                                  shadowColor, isEnabled(), isActive(), &activeGradient};
  paintMenuItem(dc, width, height, look);
  return 1;
}
