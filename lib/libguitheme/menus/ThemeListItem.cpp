/*
 * Paints a list item flat: scheme background, focus rectangle inset one pixel, vertically centred
 * icon, then the text.
 */
#include "lib/libguitheme/menus/ThemeListItem.h"

#include "lib/libguitheme/engine/ColorScheme.h"

using namespace FX;

FXIMPLEMENT(ThemeListItem, FXListItem, nullptr, 0)

void ThemeListItem::draw(const FXList* list, FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  dc.setForeground(isSelected() ? currentScheme->appSelBackColor : currentScheme->appBackColor);
  dc.fillRectangle(x, y, w, h);
  if (hasFocus()) dc.drawFocusRectangle(x + 1, y + 1, w - 2, h - 2);
  FXint tx = x + 3;
  if (icon) {
    // With h 20 and a 16-pixel icon, the icon's top lands at y + 2.
    dc.drawIcon(icon, x + 3, y + (h - icon->getHeight()) / 2);
    tx += icon->getWidth() + 4;
  }
  if (label.empty()) return;
  FXFont* font = list->getFont();
  dc.setFont(font);
  if (!isEnabled()) dc.setForeground(makeShadowColor(list->getBackColor()));
  else if (isSelected()) dc.setForeground(list->getSelTextColor());
  else dc.setForeground(list->getTextColor());
  // Baseline for centred text. With h 20, font height 14 and ascent 11, the baseline is y + 3 + 11
  // = y + 14.
  dc.drawText(tx, y + (h - font->getFontHeight()) / 2 + font->getFontAscent(), label);
}
