#include "lib/libguitheme/engine/LabelPlacement.h"

using namespace FX;

void measureLabel(const FXFont* font, const FXString& text, FXint& width, FXint& height) {
  width = height = 0;
  const FXint length = text.length();
  for (FXint beg = 0, end = 0; end <= length; beg = ++end) {
    while (end < length && text[end] != '\n') ++end;
    width = FXMAX(width, font->getTextWidth(&text[beg], end - beg));
    height += font->getFontHeight();
  }
}

namespace {

// One axis: where the icon (size i) and the text (size t) start in a span
// from a of length n, with gap s between them when both are there.
void placeAxis(bool start, bool end, bool iconFirst, bool textFirst, FXint a, FXint n, FXint i, FXint t, FXint s,
               FXint& icon, FXint& text) {
  if (start) {
    icon = textFirst ? a + t + s : a;
    text = iconFirst ? a + i + s : a;
  } else if (end) {
    if (iconFirst) {
      text = a + n - t;
      icon = text - i - s;
    } else if (textFirst) {
      icon = a + n - i;
      text = icon - t - s;
    } else {
      icon = a + n - i;
      text = a + n - t;
    }
  } else if (iconFirst) {
    icon = a + (n - t - i - s) / 2;
    text = icon + i + s;
  } else if (textFirst) {
    text = a + (n - t - i - s) / 2;
    icon = text + t + s;
  } else {
    icon = a + (n - i) / 2;
    text = a + (n - t) / 2;
  }
}

}  // namespace

LabelSpot placeLabel(FXuint place, FXint x, FXint y, FXint w, FXint h, FXint iw, FXint ih, FXint tw, FXint th) {
  LabelSpot spot;
  // The toolkit leaves 4 pixels between icon and text side by side, none
  // between them stacked.
  const FXint space = (iw && tw) ? 4 : 0;
  placeAxis(place & PLACE_LEFT, place & PLACE_RIGHT, place & PLACE_BEFORE, place & PLACE_AFTER, x, w, iw, tw, space,
            spot.iconX, spot.textX);
  placeAxis(place & PLACE_TOP, place & PLACE_BOTTOM, place & PLACE_ABOVE, place & PLACE_BELOW, y, h, ih, th, 0,
            spot.iconY, spot.textY);
  return spot;
}

void drawLabelLines(FXDC& dc, const FXFont* font, const FXString& text, FXuint place, FXint x, FXint y, FXint tw) {
  const FXint length = text.length();
  for (FXint beg = 0, end = 0; end <= length; beg = ++end) {
    while (end < length && text[end] != '\n') ++end;
    FXint lx = x;
    if (!(place & PLACE_LEFT)) {
      const FXint lw = font->getTextWidth(&text[beg], end - beg);
      lx = (place & PLACE_RIGHT) ? x + tw - lw : x + (tw - lw) / 2;
    }
    dc.drawText(lx, y + font->getFontAscent(), &text[beg], end - beg);
    y += font->getFontHeight();
  }
}
