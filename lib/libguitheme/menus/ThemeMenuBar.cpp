/*
 * Stores a title gradient and three colours for themed titles to copy when they are built. Both
 * public constructors read the scheme's label colour through initColors, so a scheme must exist
 * first. The bar deletes its gradient when it is replaced and when the bar is destroyed.
 */
#include "lib/libguitheme/menus/ThemeMenuBar.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"

using namespace FX;

FXIMPLEMENT(ThemeMenuBar, FXMenuBar, nullptr, 0)

ThemeMenuBar::ThemeMenuBar()
    : titleGradient(nullptr), titleTextColor(0), titleSelTextColor(0), titleSpareColor(0) {}

ThemeMenuBar::ThemeMenuBar(FXComposite* p, FXComposite* q, FXuint opts, FXint x, FXint y, FXint w,
                           FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXMenuBar(p, q, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), titleGradient(nullptr) {
  initColors();
}

ThemeMenuBar::ThemeMenuBar(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                           FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXMenuBar(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs), titleGradient(nullptr) {
  initColors();
}

// The spare colour is taken from the background, which FXMenuBar's constructor has already set.
void ThemeMenuBar::initColors() {
  titleTextColor = currentScheme->labelTextColor;
  titleSelTextColor = currentScheme->labelTextColor;
  titleSpareColor = getBackColor();
}

void ThemeMenuBar::setTitleGradient(ThemeGradient* owned) {
  // Passing the held pointer again must not delete the gradient the bar keeps.
  if (owned == titleGradient) return;
  // Any earlier gradient is deleted here, so titles must hold copies and not this pointer.
  delete titleGradient;
  titleGradient = owned;
}

void ThemeMenuBar::setTitleColors(FXColor text, FXColor selText, FXColor spare) {
  titleTextColor = text;
  titleSelTextColor = selText;
  titleSpareColor = spare;
}

ThemeMenuBar::~ThemeMenuBar() {
  delete titleGradient;
}
