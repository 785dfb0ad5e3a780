/*
 * Menu command painted by the shared menu-item drawing. Construction copies its pane's look,
 * layout rescales the highlight gradient to the item's height, and paint passes the accelerator
 * text so that it is drawn right-aligned.
 */
#include "lib/libguitheme/menus/ThemeMenuCommand.h"

#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/menus/ThemeMenuDraw.h"

using namespace FX;

FXDEFMAP(ThemeMenuCommand) ThemeMenuCommandMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeMenuCommand::onPaint),
};

FXIMPLEMENT(ThemeMenuCommand, FXMenuCommand, ThemeMenuCommandMap, ARRAYNUMBER(ThemeMenuCommandMap))

ThemeMenuCommand::ThemeMenuCommand() {}

ThemeMenuCommand::ThemeMenuCommand(FXComposite* p, const FXString& text, FXIcon* ic, FXObject* tgt, FXSelector sel, FXuint opts)
    : FXMenuCommand(p, text, ic, tgt, sel, opts) {
  takePaneLook(this, p, activeGradient);
}

void ThemeMenuCommand::layout() {
  activeGradient.rescale(height);
  FXMenuCommand::layout();
}

void ThemeMenuCommand::setActiveGradient(ThemeGradient* owned) {
  activeGradient.setTemplate(owned);
  update();
}

long ThemeMenuCommand::onPaint(FXObject*, FXSelector, void* ptr) {
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  // Unlike the cascade, the accelerator is passed, so paintMenuItem draws it 16 pixels from the
  // right edge.
  const ThemeMenuItemLook look = {&label, &accel, icon, font, hotoff, backColor, textColor, seltextColor,
                                  shadowColor, isEnabled(), isActive(), &activeGradient};
  paintMenuItem(dc, width, height, look);
  return 1;
}
