/*
 * Samples the container's background picture under a widget's corners through ThemePacker, reading
 * it again only when the widget's place in the picture has moved.
 */
#include "lib/libguitheme/layout/ThemeCornerSample.h"

#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemePacker.h"

using namespace FX;

ThemeCornerSample::ThemeCornerSample(FXColor color)
    : colors{color, color, color, color}, sampleX(0), sampleY(0), sampled(FALSE) {}

bool ThemeCornerSample::adapt(const FXWindow* widget, FXComposite* container, FXint dx, FXint dy) {
  FXint ox, oy;
  ThemePacker::childOrigin(container, ox, oy);
  const ThemeImage* image = ThemePacker::findBackImage(container);
  // Without a picture or its pixels, the colours and the last place stay as they are, so a later
  // call still samples.
  if (!image || !image->getData()) return false;
  const FXint sx = ox + dx + widget->getX();
  const FXint sy = oy + dy + widget->getY();
  if (sampled && sx == sampleX && sy == sampleY) return false;
  sampleX = sx;
  sampleY = sy;
  sampled = TRUE;
  ThemePacker::sampleCorners(image, sx, sy, widget->getWidth(), widget->getHeight(), colors);
  return true;
}
