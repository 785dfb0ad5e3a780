#ifndef SELVAR_THEMEDRAW_H
#define SELVAR_THEMEDRAW_H

#include <fox-1.6/fx.h>

/*
 * Small drawing primitives of the rounded themed widgets (text fields, tab
 * items, menu buttons, headers, scroll bars).
 *
 * The frames are one pixel wide with corners rounded over two pixels. The
 * pixels around a corner are blended between the frame colour and the
 * colour on either side of it, so the corner looks smooth over any
 * background: corners[] holds the colours outside the frame at its top-left,
 * top-right, bottom-left and bottom-right pixels (sampled from the picture
 * behind the widget), inner[0] the colour inside at the top and inner[2]
 * inside at the bottom (inner[1] and inner[3] are not read).
 *
 * All coordinates are inclusive; (x, y, w, h) is the frame's rectangle.
 */

/// Corner indices into the corner colour arrays
enum ThemeCorner { CORNER_TOPLEFT = 0, CORNER_TOPRIGHT = 1, CORNER_BOTTOMLEFT = 2, CORNER_BOTTOMRIGHT = 3 };

/// Mix a colour with the frame colour: per channel one fifth of the darker
/// and four fifths of the brighter colour (the frame wins a tie); opaque
FX::FXColor blendColor(FX::FXColor a, FX::FXColor frame);

/// A line that paints both of its end points
void drawLineInclusive(FX::FXDC& dc, FX::FXint x1, FX::FXint y1, FX::FXint x2, FX::FXint y2);

/// Closed frame with four rounded corners
void drawRoundFrame(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                    const FX::FXColor corners[4], const FX::FXColor inner[4], FX::FXColor frame);

/// Frame open at the bottom: rounded top corners, sides down to the last row
void drawTopRoundFrame(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                       const FX::FXColor corners[4], const FX::FXColor inner[4], FX::FXColor frame);

/// Frame open on the right: rounded left corners, top and bottom to the last column
void drawLeftRoundFrame(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                        const FX::FXColor corners[4], const FX::FXColor inner[4], FX::FXColor frame);

/// Frame open on the left: rounded right corners, top and bottom from the first column
void drawRightRoundFrame(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                         const FX::FXColor corners[4], const FX::FXColor inner[4], FX::FXColor frame);

/// Repaint only the two bottom corner pixels with their outside colours
void drawBottomCorners(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                       const FX::FXColor corners[4]);

/// Chevron pointing down in the foreground colour, from corner (x, y), size s
void drawChevronDown(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint s);

/// Chevron pointing up
void drawChevronUp(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint s);

/// Chevron pointing left
void drawChevronLeft(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint s);

/// Chevron pointing right
void drawChevronRight(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint s);

#endif
