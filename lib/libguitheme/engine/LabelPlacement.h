#ifndef SELVAR_LABELPLACEMENT_H
#define SELVAR_LABELPLACEMENT_H

#include <fox-1.6/fx.h>

/*
 * Placement of an icon and a multi-line text inside a rectangle, as the
 * toolkit's header and table items place theirs. The two items number their
 * justification bits differently; they translate them into PLACE_* first.
 */

/// Justification bits
enum LabelPlace : FX::FXuint {
  PLACE_LEFT   = 1,    ///< Against the left side (else centred, or RIGHT)
  PLACE_RIGHT  = 2,    ///< Against the right side
  PLACE_TOP    = 4,    ///< Against the top (else centred, or BOTTOM)
  PLACE_BOTTOM = 8,    ///< Against the bottom
  PLACE_BEFORE = 16,   ///< Icon left of the text
  PLACE_AFTER  = 32,   ///< Icon right of the text
  PLACE_ABOVE  = 64,   ///< Icon above the text
  PLACE_BELOW  = 128   ///< Icon below the text
};

/// The PLACE_* bits of a toolkit item's justification state (the header
/// and table items name their bits alike)
template <class Item>
FX::FXuint labelPlaceOf(FX::FXuint state) {
  return ((state & Item::LEFT) ? FX::FXuint(PLACE_LEFT) : 0u) | ((state & Item::RIGHT) ? FX::FXuint(PLACE_RIGHT) : 0u) |
         ((state & Item::TOP) ? FX::FXuint(PLACE_TOP) : 0u) | ((state & Item::BOTTOM) ? FX::FXuint(PLACE_BOTTOM) : 0u) |
         ((state & Item::BEFORE) ? FX::FXuint(PLACE_BEFORE) : 0u) | ((state & Item::AFTER) ? FX::FXuint(PLACE_AFTER) : 0u) |
         ((state & Item::ABOVE) ? FX::FXuint(PLACE_ABOVE) : 0u) | ((state & Item::BELOW) ? FX::FXuint(PLACE_BELOW) : 0u);
}

/// Where the icon and the text go
struct LabelSpot {
  FX::FXint iconX, iconY;  ///< Icon's top-left corner
  FX::FXint textX, textY;  ///< Text block's top-left corner
};

/// Width of the widest line and height of all lines of a text in a font
void measureLabel(const FX::FXFont* font, const FX::FXString& text, FX::FXint& width, FX::FXint& height);

/// Place an icon iw x ih and a text block tw x th inside (x, y, w, h)
LabelSpot placeLabel(FX::FXuint place, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                     FX::FXint iw, FX::FXint ih, FX::FXint tw, FX::FXint th);

/// Draw a text block of width tw from (x, y), each line aligned in the
/// block by the horizontal bits of place, in the context's colour
void drawLabelLines(FX::FXDC& dc, const FX::FXFont* font, const FX::FXString& text, FX::FXuint place,
                    FX::FXint x, FX::FXint y, FX::FXint tw);

#endif
