/*
 * Stores a gradient as an array of colour bands and paints it into a device context along one
 * axis. Bands are added at either end, turned from percentages into pixel lengths by scaleTo, and
 * painted by walking the bands from row 0 of the context and clipping to the requested rows. Each
 * band, or slice of one, goes through fillBand, which uses the Ramp stepper to fill one rectangle
 * per colour step. colorAt runs the same stepper to find the colour on a given row, so a painted
 * slice starts and ends on the colours the whole band shows there.
 */
#include "lib/libguitheme/engine/ThemeGradient.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace FX;

namespace {

// The colour steps of one band of n rows, in 16.16 fixed point: at most
// one step per colour level of the largest channel difference, per row,
// and 128 in all.
class Ramp {
  FXlong red, green, blue;
  FXlong redStep, greenStep, blueStep;
  FXlong row;
  FXlong rowStep;
  FXint  rows;
public:
  // Example: black to white over n = 4 rows has 256 levels but is capped at 4 steps of one row
  // each, whose colours come out 0, 64, 127 and 191.
  Ramp(FXColor a, FXColor b, FXint n) : rows(n) {
    FXint dr = FXREDVAL(b) - FXREDVAL(a);
    FXint dg = FXGREENVAL(b) - FXGREENVAL(a);
    FXint db = FXBLUEVAL(b) - FXBLUEVAL(a);
    // One step per colour level plus one, but no more steps than rows and never more than 128.
    FXint steps = std::min(std::max({std::abs(dr), std::abs(dg), std::abs(db)}) + 1, std::min(n, 128));
    rowStep = (static_cast<FXlong>(n) << 16) / steps;
    redStep = static_cast<FXlong>(dr) * 65536 / steps;
    greenStep = static_cast<FXlong>(dg) * 65536 / steps;
    blueStep = static_cast<FXlong>(db) * 65536 / steps;
    // The 32767 offsets add about half a unit, so the truncating >> 16 in color(), first() and
    // end() rounds to the nearest value.
    red = static_cast<FXlong>(FXREDVAL(a)) * 65536 + 32767;
    green = static_cast<FXlong>(FXGREENVAL(a)) * 65536 + 32767;
    blue = static_cast<FXlong>(FXBLUEVAL(a)) * 65536 + 32767;
    row = 32767;
  }
  FXColor color() const {
    return FXRGB(static_cast<FXuchar>(red >> 16), static_cast<FXuchar>(green >> 16),
                 static_cast<FXuchar>(blue >> 16));
  }
  FXint first() const { return static_cast<FXint>(row >> 16); }
  FXint end() const { return static_cast<FXint>((row + rowStep) >> 16); }
  // Move to the next step; false after the step that reaches the last row.
  bool next() {
    red += redStep;
    green += greenStep;
    blue += blueStep;
    // Stops once the current step already reaches the last row; otherwise the step moves on to the
    // following rows.
    if (end() >= rows) return false;
    row += rowStep;
    return true;
  }
};

}  // namespace

ThemeGradient::ThemeGradient(FXColor plain)
    : bands(nullptr), bandCapacity(0), bandCount(0), plainColor(plain), scaled(false) {}

ThemeGradient::ThemeGradient(const ThemeGradient& other) : ThemeGradient(other.plainColor) {
  *this = other;
}

ThemeGradient& ThemeGradient::operator=(const ThemeGradient& other) {
  if (this == &other) return *this;
  // The copy is made before the old array is freed, so a failed allocation leaves this gradient
  // unchanged.
  Band* copy = nullptr;
  if (other.bandCount > 0) {
    copy = new Band[other.bandCapacity];
    std::copy(other.bands, other.bands + other.bandCount, copy);
  }
  delete[] bands;
  bands = copy;
  // An empty source leaves this gradient with no array at all.
  bandCapacity = copy ? other.bandCapacity : 0;
  bandCount = other.bandCount;
  plainColor = other.plainColor;
  scaled = other.scaled;
  return *this;
}

ThemeGradient::~ThemeGradient() {
  delete[] bands;
}

void ThemeGradient::grow() {
  // Returns only while at least two slots are free, so one slot is still free after the add;
  // capacity runs 4, 8, 16 and so on.
  if (bandCount + 1 < bandCapacity) return;
  FXint capacity = bandCapacity == 0 ? 4 : bandCapacity * 2;
  Band* moved = new Band[capacity];
  if (bands) std::copy(bands, bands + bandCount, moved);
  delete[] bands;
  bands = moved;
  bandCapacity = capacity;
}

void ThemeGradient::appendBand(FXColor top, FXColor bottom, FXint length) {
  grow();
  bands[bandCount++] = Band{top, bottom, length};
}

void ThemeGradient::prependBand(FXColor top, FXColor bottom, FXint length) {
  grow();
  // Shifts every band one slot up, into the room grow has kept free.
  std::copy_backward(bands, bands + bandCount, bands + bandCount + 1);
  bands[0] = Band{top, bottom, length};
  ++bandCount;
}

void ThemeGradient::scaleTo(FXint size) {
  if (size <= 0 || bandCount == 0) return;
  scaled = true;
  FXlong used = 0;
  // Every band but the last takes its percentage of size, truncated: size 50 with 30, 30 and a
  // placeholder gives 15, 15 and 20 for the last.
  for (FXint i = 0; i + 1 < bandCount; ++i) {
    bands[i].length = static_cast<FXint>(static_cast<FXlong>(size) * bands[i].length / 100);
    used += bands[i].length;
  }
  // The last band takes the remainder, so the lengths add up to size exactly; it goes negative
  // when the other percentages exceed 100.
  bands[bandCount - 1].length = static_cast<FXint>(size - used);
}

FXColor ThemeGradient::firstColor() const {
  return bandCount ? bands[0].topColor : plainColor;
}

FXColor ThemeGradient::lastColor() const {
  return bandCount ? bands[bandCount - 1].bottomColor : plainColor;
}

FXColor ThemeGradient::colorAt(FXint band, FXint offset) const {
  if (bandCount == 0) return plainColor;
  if (band < 0) return firstColor();
  if (band >= bandCount) return lastColor();
  const Band& b = bands[band];
  // A band with a negative length gives 0.
  if (b.length < 0) return 0;
  offset = std::max(offset, 0);
  // Steps through the same Ramp fillBand uses for the whole band and returns the colour of the
  // step covering the offset; an offset at or past the end, or a zero length, falls through to the
  // bottom colour.
  if (offset < b.length) {
    Ramp ramp(b.topColor, b.bottomColor, b.length);
    do {
      if (ramp.end() > offset) return ramp.color();
    } while (ramp.next());
  }
  printf("   couleur pas trouvé\n");
  return b.bottomColor;
}

void ThemeGradient::fillBand(FXDC& dc, FXColor a, FXColor b, FXint x, FXint y, FXint w, FXint h,
                             bool vertical) {
  FXint n = vertical ? h : w;
  // Nothing is painted when either side is empty.
  if ((vertical ? w : h) < 1 || n < 1) return;
  Ramp ramp(a, b, n);
  do {
    dc.setForeground(ramp.color());
    FXint from = ramp.first();
    // Each step covers rows first() to end() - 1 of the band.
    FXint count = ramp.end() - from;
    if (vertical) {
      dc.fillRectangle(x, y + from, w, count);
    } else {
      dc.fillRectangle(x + from, y, count, h);
    }
  } while (ramp.next());
}

void ThemeGradient::fillBandVertical(FXDC& dc, FXColor a, FXColor b, FXint x, FXint y, FXint w, FXint n) {
  fillBand(dc, a, b, x, y, w, n, true);
}

void ThemeGradient::fillBandHorizontal(FXDC& dc, FXColor a, FXColor b, FXint x, FXint y, FXint w, FXint h) {
  fillBand(dc, a, b, x, y, w, h, false);
}

void ThemeGradient::paint(FXDC& dc, FXint x, FXint y, FXint w, FXint h, bool vertical) const {
  // Without bands the whole rectangle takes the plain colour.
  if (bandCount == 0) {
    dc.setForeground(plainColor);
    dc.fillRectangle(x, y, w, h);
    return;
  }
  // pos and size run along the gradient's axis; rows before its start
  // belong to no band and stay unpainted, like rows past its end.
  FXint pos = vertical ? y : x;
  FXint size = vertical ? h : w;
  if (pos < 0) {
    size += pos;
    pos = 0;
  }
  if (size < 1) return;
  // stop is one past the last requested row, in context coordinates, which are also gradient
  // positions.
  const FXlong stop = static_cast<FXlong>(pos) + size;
  FXlong start = 0;  // first row of band k
  bool first = true;
  for (FXint k = 0; k < bandCount; ++k) {
    const Band& b = bands[k];
    // Empty and negative bands take no rows.
    if (b.length <= 0) continue;
    FXlong end = start + b.length;
    if (pos < end) {
      FXint runStart = first ? pos : static_cast<FXint>(start);
      FXint runEnd = static_cast<FXint>(std::min(end, stop));
      // The first band painted may start mid-band, on the colour the whole band shows at pos.
      // Example: a 20-row band painted from row 5 to 14 is re-ramped from colorAt(k, 5) to
      // colorAt(k, 15).
      FXColor from = first ? colorAt(k, static_cast<FXint>(pos - start)) : b.topColor;
      // A run cut short by stop ends on the colour of the band's first unpainted row; a whole run
      // ends on the bottom colour.
      FXColor to = runEnd == end ? b.bottomColor : colorAt(k, static_cast<FXint>(runEnd - start));
      if (vertical) {
        fillBand(dc, from, to, x, runStart, w, runEnd - runStart, true);
      } else {
        fillBand(dc, from, to, runStart, y, runEnd - runStart, h, false);
      }
      // Done once stop is reached; if the bands run out first, the rows beyond them stay
      // unpainted.
      if (runEnd == stop) return;
      first = false;
    }
    start = end;
  }
}

void ThemeGradient::paintVertical(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  paint(dc, x, y, w, h, true);
}

void ThemeGradient::paintHorizontal(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  paint(dc, x, y, w, h, false);
}

void ThemeGradient::rescale(ThemeGradient*& scaled, const ThemeGradient* model, FXint size) {
  // A null template leaves the existing scaled copy in place.
  if (!model) return;
  ThemeGradient* copy = new ThemeGradient(*model);
  copy->scaleTo(size);
  // The old scaled copy is freed only after the new one exists.
  delete scaled;
  scaled = copy;
}
