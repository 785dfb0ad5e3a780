/*
 * Menu title painted by hand. Construction takes the bar's colours and a copy of its title
 * gradient, and layout rescales that gradient to the title's height. Paint fills the bar's
 * background, then the open title's gradient with a rounded top, then the icon and label.
 */
#include "lib/libguitheme/menus/ThemeMenuTitle.h"

#include "lib/libguitheme/menus/ThemeMenuBar.h"
#include "lib/libguitheme/menus/ThemeMenuDraw.h"

using namespace FX;

FXDEFMAP(ThemeMenuTitle) ThemeMenuTitleMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeMenuTitle::onPaint),
};

FXIMPLEMENT(ThemeMenuTitle, FXMenuTitle, ThemeMenuTitleMap, ARRAYNUMBER(ThemeMenuTitleMap))

ThemeMenuTitle::ThemeMenuTitle() : spareColor(0) {}

ThemeMenuTitle::ThemeMenuTitle(FXComposite* p, const FXString& text, FXIcon* ic, FXPopup* pup, FXuint opts)
    : FXMenuTitle(p, text, ic, pup, opts), spareColor(p->getBackColor()), backGradient(p->getBackColor()) {
  if (const FXPacker* packer = dynamic_cast<const FXPacker*>(p)) setShadowColor(packer->getShadowColor());
  if (const ThemeMenuBar* bar = dynamic_cast<const ThemeMenuBar*>(p)) {
    setTextColor(bar->getTitleTextColor());
    setSelTextColor(bar->getTitleSelTextColor());
    spareColor = bar->getTitleSpareColor();
    if (bar->getTitleGradient()) activeGradient.setTemplate(new ThemeGradient(*bar->getTitleGradient()));
  }
}

void ThemeMenuTitle::layout() {
  activeGradient.rescale(height);
  FXMenuTitle::layout();
}

void ThemeMenuTitle::setActiveGradient(ThemeGradient* owned) {
  activeGradient.setTemplate(owned);
  update();
}

long ThemeMenuTitle::onPaint(FXObject*, FXSelector, void* ptr) {
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  dc.setFont(font);
  // The open title's rounded top leaves the bar's background at its corners.
  backGradient.paintVertical(dc, 0, 0, width, height);
  const bool open = isEnabled() && isActive();
  const ThemeGradient* gradient = activeGradient.getScaled();
  if (open && gradient) {
    // The body starts three pixels down and one in from each side; the two rows above, in the
    // gradient's first colour, step in to round the top: for width 60, row 1 spans x 3 to 56 and
    // row 2 spans x 2 to 57.
    gradient->paintVertical(dc, 1, 3, width - 2, height);
    dc.setForeground(gradient->firstColor());
    dc.fillRectangle(3, 1, width - 6, 1);
    dc.fillRectangle(2, 2, width - 4, 1);
  }
  FXint x = 6;
  if (icon) {
    const FXint iy = (height - icon->getHeight()) / 2;
    if (isEnabled()) dc.drawIcon(icon, x, iy);
    else dc.drawIconSunken(icon, x, iy);
    x += icon->getWidth() + 5;
  }
  if (!label.empty()) {
    dc.setForeground(!isEnabled() ? shadowColor : open ? seltextColor : textColor);
    drawMenuLabel(dc, font, label, hotoff, x, (height - font->getFontHeight()) / 2 + font->getFontAscent());
  }
  return 1;
}
