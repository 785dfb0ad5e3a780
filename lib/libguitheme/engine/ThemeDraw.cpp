/*
 * Draws the one-pixel rounded frames and small chevrons of the themed widgets straight into a
 * device context. Each frame routine paints the outermost corner pixels in their outside colours
 * and lays straight frame lines that stop two pixels short of each rounded corner. It then puts a
 * frame pixel on each corner's diagonal and softens the pixels beside it with blendColor against
 * the outside or inside colour. The point helpers set the context's foreground themselves, so a
 * routine must set the frame colour again before drawing plain lines, and the context keeps the
 * last colour used.
 */
#include "lib/libguitheme/engine/ThemeDraw.h"

#include <initializer_list>

using namespace FX;

namespace {

// Sum of the three channels, 0 to 765; only used to decide which of two colours is brighter.
FXint brightness(FXColor c) {
  return FXREDVAL(c) + FXGREENVAL(c) + FXBLUEVAL(c);
}

FXuint mixChannel(FXuint other, FXuint bright) {
  // Weights the brighter channel four to one: other 0 and bright 255 give (0 + 1020) / 5 = 204.
  return (other + 4 * bright) / 5;
}

void point(FXDC& dc, FXColor color, FXint x, FXint y) {
  dc.setForeground(color);
  dc.drawPoint(x, y);
}

void points(FXDC& dc, FXColor color, std::initializer_list<FXPoint> at) {
  dc.setForeground(color);
  for (const FXPoint& p : at) dc.drawPoint(p.x, p.y);
}

FXPoint at(FXint x, FXint y) {
  // FXPoint stores shorts, so the coordinates are narrowed here.
  return FXPoint(static_cast<FXshort>(x), static_cast<FXshort>(y));
}

// Both rounded top corners of a frame whose top row is y and right column r.
void topCorners(FXDC& dc, FXint x, FXint y, FXint r, FXColor outside, FXColor inside, FXColor frame) {
  // The pixels just outside the curve, beside each corner pixel, lean to the outside colour; the
  // one outside colour given serves both corners.
  points(dc, blendColor(outside, frame), {at(x, y + 1), at(x + 1, y), at(r - 1, y), at(r, y + 1)});
  // The pixels just inside the curve lean to the inside colour.
  points(dc, blendColor(inside, frame), {at(x + 1, y + 2), at(x + 2, y + 1), at(r - 2, y + 1), at(r - 1, y + 2)});
}

// One chevron: two parallel V strokes and the point that fills their tip.
void chevron(FXDC& dc, const FXPoint (&line)[8], FXPoint tip) {
  // Pairs (0,1), (2,3), (4,5) and (6,7) are the four strokes: the outer V, then the inner V one
  // pixel closer to the tip.
  for (int i = 0; i < 8; i += 2) drawLineInclusive(dc, line[i].x, line[i].y, line[i + 1].x, line[i + 1].y);
  dc.drawPoint(tip.x, tip.y);
}

}  // namespace

FXColor blendColor(FXColor a, FXColor frame) {
  // Black against a white frame: white is brighter, so each channel is (0 + 4 * 255) / 5 = 204.
  const bool frameBrighter = brightness(frame) >= brightness(a);
  const FXColor bright = frameBrighter ? frame : a;
  const FXColor other = frameBrighter ? a : frame;
  return FXRGB(mixChannel(FXREDVAL(other), FXREDVAL(bright)),
               mixChannel(FXGREENVAL(other), FXGREENVAL(bright)),
               mixChannel(FXBLUEVAL(other), FXBLUEVAL(bright)));
}

// The toolkit's line leaves out its last pixel on some window systems.
void drawLineInclusive(FXDC& dc, FXint x1, FXint y1, FXint x2, FXint y2) {
  dc.drawLine(x1, y1, x2, y2);
  dc.drawPoint(x2, y2);
}

void drawRoundFrame(FXDC& dc, FXint x, FXint y, FXint w, FXint h,
                    const FXColor corners[4], const FXColor inner[4], FXColor frame) {
  // r and d are the inclusive right column and bottom row: x = 0 and w = 10 give r = 9, and the
  // top line then runs from column 2 to 7.
  const FXint r = x + w - 1;
  const FXint d = y + h - 1;
  point(dc, corners[CORNER_TOPLEFT], x, y);
  point(dc, corners[CORNER_TOPRIGHT], r, y);
  point(dc, corners[CORNER_BOTTOMLEFT], x, d);
  point(dc, corners[CORNER_BOTTOMRIGHT], r, d);
  // The point helpers changed the foreground, so the frame colour must be set again before the
  // lines.
  dc.setForeground(frame);
  drawLineInclusive(dc, x + 2, y, r - 2, y);
  drawLineInclusive(dc, x + 2, d, r - 2, d);
  drawLineInclusive(dc, x, y + 2, x, d - 2);
  drawLineInclusive(dc, r, y + 2, r, d - 2);
  // One frame pixel on each corner's diagonal joins the lines that stop two pixels short.
  points(dc, frame, {at(x + 1, y + 1), at(r - 1, y + 1), at(x + 1, d - 1), at(r - 1, d - 1)});
  topCorners(dc, x, y, r, corners[CORNER_TOPLEFT], inner[0], frame);
  // Both bottom corners blend against the bottom-right outside colour, and their inside pixels
  // against inner[2].
  points(dc, blendColor(corners[CORNER_BOTTOMRIGHT], frame), {at(x, d - 1), at(x + 1, d), at(r, d - 1), at(r - 1, d)});
  points(dc, blendColor(inner[2], frame), {at(x + 1, d - 2), at(x + 2, d - 1), at(r - 1, d - 2), at(r - 2, d - 1)});
}

void drawTopRoundFrame(FXDC& dc, FXint x, FXint y, FXint w, FXint h,
                       const FXColor corners[4], const FXColor inner[4], FXColor frame) {
  const FXint r = x + w - 1;
  const FXint d = y + h - 1;
  point(dc, corners[CORNER_TOPLEFT], x, y);
  point(dc, corners[CORNER_TOPRIGHT], r, y);
  dc.setForeground(frame);
  drawLineInclusive(dc, x + 2, y, r - 2, y);
  // The sides run down to the last row d and no bottom line is drawn, so the frame is open below
  // and its bottom corner pixels are left untouched.
  drawLineInclusive(dc, x, y + 2, x, d);
  drawLineInclusive(dc, r, y + 2, r, d);
  dc.drawPoint(x + 1, y + 1);
  dc.drawPoint(r - 1, y + 1);
  topCorners(dc, x, y, r, corners[CORNER_TOPLEFT], inner[0], frame);
}

// The two rounded corners of one side of a frame open on the other: c is
// the side's column, step +1 into the frame from the left side and -1 from
// the right one. The top row is y, the bottom row d.
static void roundSide(FXDC& dc, FXint c, FXint step, FXint y, FXint d, FXColor topOut, FXColor bottomOut,
               const FXColor inner[4], FXColor frame) {
  // in1 and in2 are the first and second columns into the frame: for the right side, c = r gives r
  // - 1 and r - 2.
  const FXint in1 = c + step, in2 = c + 2 * step;
  dc.setForeground(frame);
  drawLineInclusive(dc, c, y + 2, c, d - 2);
  dc.drawPoint(in1, y + 1);
  dc.drawPoint(in1, d - 1);
  points(dc, blendColor(topOut, frame), {at(c, y + 1), at(in1, y)});
  points(dc, blendColor(bottomOut, frame), {at(c, d - 1), at(in1, d)});
  points(dc, blendColor(inner[0], frame), {at(in1, y + 2), at(in2, y + 1)});
  points(dc, blendColor(inner[2], frame), {at(in1, d - 2), at(in2, d - 1)});
}

void drawLeftRoundFrame(FXDC& dc, FXint x, FXint y, FXint w, FXint h,
                        const FXColor corners[4], const FXColor inner[4], FXColor frame) {
  const FXint r = x + w - 1;
  const FXint d = y + h - 1;
  point(dc, corners[CORNER_TOPLEFT], x, y);
  point(dc, corners[CORNER_BOTTOMLEFT], x, d);
  dc.setForeground(frame);
  // The top and bottom lines reach the last column r because the right side is open.
  drawLineInclusive(dc, x + 2, y, r, y);
  drawLineInclusive(dc, x + 2, d, r, d);
  roundSide(dc, x, 1, y, d, corners[CORNER_TOPLEFT], corners[CORNER_BOTTOMLEFT], inner, frame);
}

void drawRightRoundFrame(FXDC& dc, FXint x, FXint y, FXint w, FXint h,
                         const FXColor corners[4], const FXColor inner[4], FXColor frame) {
  const FXint r = x + w - 1;
  const FXint d = y + h - 1;
  point(dc, corners[CORNER_TOPRIGHT], r, y);
  point(dc, corners[CORNER_BOTTOMRIGHT], r, d);
  dc.setForeground(frame);
  // Open on the left, so the lines start at column x itself.
  drawLineInclusive(dc, x, y, r - 2, y);
  drawLineInclusive(dc, x, d, r - 2, d);
  roundSide(dc, r, -1, y, d, corners[CORNER_TOPRIGHT], corners[CORNER_BOTTOMRIGHT], inner, frame);
}

void drawBottomCorners(FXDC& dc, FXint x, FXint y, FXint w, FXint h, const FXColor corners[4]) {
  // Only the outermost pixels; the blended pixels beside them are left as they are.
  point(dc, corners[CORNER_BOTTOMLEFT], x, y + h - 1);
  point(dc, corners[CORNER_BOTTOMRIGHT], x + w - 1, y + h - 1);
}

void drawChevronDown(FXDC& dc, FXint x, FXint y, FXint s) {
  // The size is rounded down to even so the tip sits on the centre column x + k: s = 7 gives d = 6
  // and k = 3, a chevron 7 columns wide and 4 rows high.
  const FXint d = s & ~1;
  const FXint k = d / 2;
  // For s = 7 the outer V runs (x, y) to (x+3, y+3) to (x+6, y), the inner one (x+1, y) to (x+3,
  // y+2) to (x+5, y), and the extra pixel (x+3, y+1) sits just above the inner tip.
  chevron(dc, {at(x, y), at(x + k, y + k), at(x + k, y + k), at(x + d, y),
               at(x + 1, y), at(x + k, y + k - 1), at(x + k, y + k - 1), at(x + d - 1, y)},
          at(x + k, y + k - 2));
}

void drawChevronUp(FXDC& dc, FXint x, FXint y, FXint s) {
  const FXint d = s & ~1;
  const FXint k = d / 2;
  // The same strokes turned over: the tip is on row y and the arms end on row y + k.
  chevron(dc, {at(x, y + k), at(x + k, y), at(x + k, y), at(x + d, y + k),
               at(x + 1, y + k), at(x + k, y + 1), at(x + k, y + 1), at(x + d - 1, y + k)},
          at(x + k, y + 2));
}

void drawChevronLeft(FXDC& dc, FXint x, FXint y, FXint s) {
  const FXint d = s & ~1;
  const FXint k = d / 2;
  // Tip on column x, arms ending on column x + k, rows y to y + d.
  chevron(dc, {at(x + k, y + d), at(x, y + k), at(x, y + k), at(x + k, y),
               at(x + k, y + d - 1), at(x + 1, y + k), at(x + 1, y + k), at(x + k, y + 1)},
          at(x + 2, y + k));
}

void drawChevronRight(FXDC& dc, FXint x, FXint y, FXint s) {
  const FXint d = s & ~1;
  const FXint k = d / 2;
  // Tip on column x + k, arms ending on column x.
  chevron(dc, {at(x, y), at(x + k, y + k), at(x + k, y + k), at(x, y + d),
               at(x, y + d - 1), at(x + k - 1, y + k), at(x + k - 1, y + k), at(x, y + 1)},
          at(x + k - 2, y + k));
}
