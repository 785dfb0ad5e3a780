/*
 * Keeps a widget's gradient template and the copy scaled at its last layout, owning both:
 * setTemplate drops the scaled copy, rescale rebuilds it from the template, and paintVertical
 * paints only once rescale has built one.
 */
#include "lib/libguitheme/engine/ThemeGradientPair.h"

#include "lib/libguitheme/engine/ThemeGradient.h"

using namespace FX;

ThemeGradientPair::ThemeGradientPair() : model(nullptr), scaled(nullptr) {}

ThemeGradientPair::ThemeGradientPair(const ThemeGradient* copied)
    : model(copied ? new ThemeGradient(*copied) : nullptr), scaled(nullptr) {}

void ThemeGradientPair::setTemplate(ThemeGradient* owned) {
  delete model;
  delete scaled;
  model = owned;
  scaled = nullptr;
}

void ThemeGradientPair::rescale(FXint size) {
  delete scaled;
  scaled = nullptr;
  if (!model) return;
  scaled = new ThemeGradient(*model);
  scaled->scaleTo(size);
}

void ThemeGradientPair::paintVertical(FXDC& dc, FXint x, FXint y, FXint w, FXint h) const {
  if (scaled) scaled->paintVertical(dc, x, y, w, h);
}

ThemeGradientPair::~ThemeGradientPair() {
  delete model;
  delete scaled;
}
