/*
 * Holds a themed table cell's extra state and draws its label. setPicture swaps the thumbnail the
 * cell owns, and the destructor frees whatever thumbnail is still held. drawLabel works inside the
 * cell less the table's margins. It measures the text, with a fast path for a single line, then
 * asks the placement helper where the icon and text go, and sets a clip only when their combined
 * size can exceed the room.
 */
#include "lib/libguitheme/table/ThemeTableItem.h"

#include "lib/libguitheme/engine/LabelPlacement.h"
#include "lib/libguitheme/engine/ThemeImageJPG.h"

using namespace FX;

FXIMPLEMENT(ThemeTableItem, FXTableItem, nullptr, 0)

ThemeTableItem::ThemeTableItem(const FXString& text, FXIcon* ic, void* ptr)
    : FXTableItem(text, ic, ptr), rowState(0), rowHeight(0), picture(nullptr), pictureLength(0) {}

void ThemeTableItem::setPicture(ThemeImageJPG* image) {
  // Giving the same pointer again must not free it; deleting first would leave the cell holding a
  // freed thumbnail.
  if (image == picture) return;
  delete picture;
  picture = image;
}

void ThemeTableItem::drawLabel(const FXTable* table, FXDC& dc, FXint x, FXint y, FXint w, FXint h, FXImage* image,
                               FXColor color) const {
  FXFont* font = table->getFont();
  x += table->getMarginLeft();
  y += table->getMarginTop();
  w -= table->getMarginLeft() + table->getMarginRight();
  h -= table->getMarginTop() + table->getMarginBottom();

  // One line is the common case: measure it without scanning for breaks.
  const FXint length = label.length();
  const bool oneLine = label.find('\n') < 0;
  FXint tw = 0, th = 0;
  if (oneLine) {
    if (length > 0) {
      tw = font->getTextWidth(label.text(), length);
      th = font->getFontHeight();
    }
  } else {
    measureLabel(font, label, tw, th);
  }
  const FXuint place = labelPlaceOf<FXTableItem>(state);
  const FXint iw = image ? image->getWidth() : 0, ih = image ? image->getHeight() : 0;
  const LabelSpot spot = placeLabel(place, x, y, w, h, iw, ih, tw, th);
  // Clip only what may spill out of the cell: icon and text side by side
  // or stacked, whichever way they are placed.
  const bool clip = tw + iw + 4 > w || th + ih > h;
  // For example, with w = 50, an icon 16 pixels wide and text 31 pixels wide, 31 + 16 + 4 = 51 >
  // 50, so the clip is set; with text of 30 pixels it is not.
  if (clip) dc.setClipRectangle(x, y, w, h);
  if (image) dc.drawImage(image, spot.iconX, spot.iconY);
  if (length > 0) {
    dc.setForeground(color);
    if (oneLine) {
      dc.drawText(spot.textX, spot.textY + font->getFontAscent(), label.text(), length);
    } else {
      drawLabelLines(dc, font, label, place, spot.textX, spot.textY, tw);
    }
  }
  if (clip) dc.clearClipRectangle();
}

ThemeTableItem::~ThemeTableItem() {
  delete picture;
}
