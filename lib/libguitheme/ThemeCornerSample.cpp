/*
 * Keeps four corner colours of a widget, read from its container's background image at the
 * widget's place there; adapt reads them again only when that place moves.
 */
#include "ThemeCornerSample.h"

#include "ThemeImage.h"
#include "ThemePacker.h"

using namespace FX;

ThemeCornerSample::ThemeCornerSample(FXColor color)
    : colors{color, color, color, color}, sampleX(0), sampleY(0), sampled(FALSE) {}

bool ThemeCornerSample::adapt(const FXWindow* widget, FXComposite* container) {
  FXint ox, oy;
  ThemePacker::childOrigin(container, ox, oy);
  const ThemeImage* image = ThemePacker::findBackImage(container);
  if (!image || !image->getData()) return false;
  const FXint sx = ox + widget->getX();
  const FXint sy = oy + widget->getY();
  // The place is unchanged since the last read, so the colours stand and false reports no change.
  if (sampled && sx == sampleX && sy == sampleY) return false;
  sampleX = sx;
  sampleY = sy;
  sampled = TRUE;
  // Corners are inclusive: a widget at x 5 of width 10 is read at columns 5 and 14.
  const FXint right = sx + widget->getWidth() - 1, bottom = sy + widget->getHeight() - 1;
  const FXint xs[4] = {sx, right, sx, right};
  const FXint ys[4] = {sy, sy, bottom, bottom};
  for (int i = 0; i < 4; ++i) {
    // A corner outside the image keeps its earlier colour, which at first is the constructor's
    // colour.
    if (0 <= xs[i] && xs[i] < image->getWidth() && 0 <= ys[i] && ys[i] < image->getHeight()) {
      colors[i] = image->getPixel(xs[i], ys[i]);
    }
  }
  return true;
}
