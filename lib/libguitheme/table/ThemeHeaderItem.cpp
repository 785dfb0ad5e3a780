/*
 * Paints one column header item of the themed header. The toolkit's draw entry point goes straight
 * to drawItem. drawItem shrinks the item rectangle by the header's padding and border and clips to
 * what is left. It draws a chevron at the right edge for a sort arrow and narrows the label area
 * to keep clear of it. It then places the icon and text by the item's justification through the
 * shared label placement helpers, and finally clears the clip so the next item is not limited by
 * it.
 */
#include "lib/libguitheme/table/ThemeHeaderItem.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/LabelPlacement.h"
#include "lib/libguitheme/engine/ThemeDraw.h"

using namespace FX;

FXIMPLEMENT(ThemeHeaderItem, FXHeaderItem, nullptr, 0)

ThemeHeaderItem::ThemeHeaderItem(const FXString& text, FXIcon* ic, FXint s, void* ptr)
    : FXHeaderItem(text, ic, s, ptr) {}

void ThemeHeaderItem::draw(const FXHeader* header, FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  drawItem(header, dc, x, y, w, h);
}

void ThemeHeaderItem::drawItem(const FXHeader* header, FXDC& dc, FXint x, FXint y, FXint w, FXint h) {
  FXFont* font = header->getFont();
  const FXint border = header->getBorderWidth();
  // Inner area, less padding and border on each side: with padding 2 on both sides and a border of
  // 1, a 100-pixel item keeps 100 - (2 + 2 + 2) = 94 pixels.
  x += header->getPadLeft() + border;
  w -= header->getPadLeft() + header->getPadRight() + 2 * border;
  y += header->getPadTop() + border;
  h -= header->getPadTop() + header->getPadBottom() + 2 * border;
  dc.setClipRectangle(x, y, w, h);

  FXint tw, th;
  measureLabel(font, label, tw, th);
  const FXint iw = icon ? icon->getWidth() : 0;
  const FXint ih = icon ? icon->getHeight() : 0;

  if (state & (ARROW_UP | ARROW_DOWN)) {
    dc.setForeground(currentScheme->headerTextColor);
    if (state & ARROW_UP) {
      drawChevronUp(dc, x + w - 10, y + 5, 8);
    } else {
      drawChevronDown(dc, x + w - 10, y + 5, 8);
    }
    // The label keeps clear of the arrow by the room the toolkit leaves for its own.
    w -= ((font->getFontHeight() - 5) | 1) + 4;
    // For a font height of 14 the width shrinks by (9 | 1) + 4 = 13 pixels. Clipping again to the
    // narrowed width keeps a long label from running under the chevron.
    dc.setClipRectangle(x, y, w, h);
  }

  const FXuint place = labelPlaceOf<FXHeaderItem>(state);
  const LabelSpot spot = placeLabel(place, x, y, w, h, iw, ih, tw, th);
  if (icon) dc.drawIcon(icon, spot.iconX, spot.iconY);
  if (!label.empty()) {
    dc.setFont(font);
    dc.setForeground(header->getTextColor());
    drawLabelLines(dc, font, label, place, spot.textX, spot.textY, tw);
  }
  dc.clearClipRectangle();
}

ThemeHeaderItem::~ThemeHeaderItem() {}
