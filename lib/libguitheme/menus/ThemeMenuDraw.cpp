/*
 * Shared painting for themed menu items. takePaneLook copies a pane's colours and a private copy
 * of its gradient into a new item. paintMenuItem lays out the icon, label and accelerator, and
 * drawMenuLabel underlines the hot key.
 */
#include "lib/libguitheme/menus/ThemeMenuDraw.h"

#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/engine/ThemeGradientPair.h"
#include "lib/libguitheme/menus/ThemeMenuPane.h"

using namespace FX;

void takePaneLook(FXMenuCaption* item, FXComposite* parent, ThemeGradientPair& active) {
  item->setBackColor(parent->getBackColor());
  if (const FXPopup* popup = dynamic_cast<const FXPopup*>(parent)) item->setShadowColor(popup->getShadowColor());
  if (const ThemeMenuPane* pane = dynamic_cast<const ThemeMenuPane*>(parent)) {
    item->setTextColor(pane->getItemTextColor());
    item->setSelTextColor(pane->getItemSelTextColor());
    // The item gets its own copy, so the pane may later replace or delete its gradient without
    // touching items already built.
    if (pane->getItemGradient()) active.setTemplate(new ThemeGradient(*pane->getItemGradient()));
  }
}

void drawMenuLabel(FXDC& dc, FXFont* font, const FXString& label, FXint hotoff, FXint x, FXint baseline) {
  dc.drawText(x, baseline, label);
  // The underline starts after the text before the hot key and spans the one character at hotoff,
  // one pixel below the baseline; a hotoff of -1 draws none.
  if (0 <= hotoff && hotoff < label.length()) {
    dc.fillRectangle(x + font->getTextWidth(label.text(), hotoff), baseline + 1,
                     font->getTextWidth(&label[hotoff], label.extent(hotoff)), 1);
  }
}

// Label and accelerator in one colour; dx is 1 for the disabled look,
// drawn one pixel right of and below the normal place.
static void drawTexts(FXDC& dc, FXint w, FXint x, FXint baseline, FXint dx, const ThemeMenuItemLook& look) {
  drawMenuLabel(dc, look.font, *look.label, look.hotoff, x + dx, baseline + dx);
  if (look.accel && !look.accel->empty()) {
    dc.drawText(w - look.font->getTextWidth(*look.accel) - 16 + dx, baseline + dx, *look.accel);
  }
}

void paintMenuItem(FXDC& dc, FXint w, FXint h, const ThemeMenuItemLook& look) {
  FXFont* font = look.font;
  dc.setFont(font);
  const FXint iw = look.icon ? look.icon->getWidth() : 0;
  const FXint iy = look.icon ? (h - look.icon->getHeight()) / 2 : 0;
  // Text starts at least 22 pixels in; a 24-pixel icon at x 3 pushes it to 29.
  const FXint tx = FXMAX(22, iw + 5);
  // Centres the font box: with h 20, font height 14 and ascent 11, the baseline is 3 + 11 = 14.
  const FXint baseline = (h - font->getFontHeight()) / 2 + font->getFontAscent();
  if (!look.enabled) {
    dc.setForeground(look.back);
    dc.fillRectangle(0, 0, w, h);
    if (look.icon) dc.drawIconSunken(look.icon, 3, iy);
    dc.setForeground(look.shadow);
    drawTexts(dc, w, tx, baseline, 1, look);
    return;
  }
  if (look.active) {
    // Without a gradient nothing is filled: the highlight shows only in the text.
    look.gradient->paintVertical(dc, 0, 0, w, h);
  } else {
    dc.setForeground(look.back);
    dc.fillRectangle(0, 0, w, h);
  }
  if (look.icon) dc.drawIcon(look.icon, 3, iy);
  dc.setForeground(look.active ? look.selText : look.text);
  drawTexts(dc, w, tx, baseline, 0, look);
}
