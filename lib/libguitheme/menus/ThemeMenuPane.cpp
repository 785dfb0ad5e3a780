/*
 * Menu pane that stores the item gradient and text colours that its themed items copy at
 * construction. The pane owns the gradient and deletes it on replacement and on destruction.
 */
#include "lib/libguitheme/menus/ThemeMenuPane.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"

using namespace FX;

FXIMPLEMENT(ThemeMenuPane, FXMenuPane, nullptr, 0)

ThemeMenuPane::ThemeMenuPane() : itemGradient(nullptr), itemTextColor(0), itemSelTextColor(0) {}

ThemeMenuPane::ThemeMenuPane(FXWindow* owner, FXuint opts)
    : FXMenuPane(owner, opts), itemGradient(nullptr),
      itemTextColor(currentScheme->appForeColor), itemSelTextColor(currentScheme->appForeColor) {}

void ThemeMenuPane::setItemGradient(ThemeGradient* owned) {
  // Passing the held pointer again must not delete it under itself.
  if (owned == itemGradient) return;
  delete itemGradient;
  itemGradient = owned;
}

void ThemeMenuPane::setItemColors(FXColor text, FXColor selText) {
  itemTextColor = text;
  itemSelTextColor = selText;
}

ThemeMenuPane::~ThemeMenuPane() {
  delete itemGradient;
}
