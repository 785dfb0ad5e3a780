#include "lib/libguitheme/dialogs/Patienter2.h"

#include <fox-1.6/fxkeys.h>

#include "lib/libguitheme/widgets/ThemeLabel.h"

using namespace FX;

FXDEFMAP(Patienter2) Patienter2Map[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, Patienter2::onKeyPress),
};

FXIMPLEMENT(Patienter2, FXDialogBox, Patienter2Map, ARRAYNUMBER(Patienter2Map))

Patienter2::Patienter2() : messageLabel(nullptr) {}

Patienter2::Patienter2(FXWindow* owner, const FXString& text)
    : FXDialogBox(owner, FXString::null, DECOR_BORDER, 0, 0, 0, 0, 10, 10, 10, 10, 4, 4),
      messageLabel(new ThemeLabel(this, text, nullptr, ICON_BEFORE_TEXT | LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2)) {
  create();
  show(PLACEMENT_OWNER);
}

// Taking the key presses here keeps them from the dialog box's own
// handling, where Escape would cancel and Enter would accept.
long Patienter2::onKeyPress(FXObject*, FXSelector, void* ptr) {
  return static_cast<const FXEvent*>(ptr)->code == KEY_Escape ? 1 : 0;
}

// A longer message widens the dialog about its centre instead of being
// clipped; it never shrinks, so a changing message does not make it jump.
// It stays on the screen: a part beyond its edge would never be seen.
void Patienter2::setMessage(const FXString& text) {
  messageLabel->setText(text);
  const FXint w = FXMAX(width, getDefaultWidth());
  const FXint h = FXMAX(height, getDefaultHeight());
  if (w != width || h != height) {
    const FXint x = FXMAX(0, FXMIN(xpos - (w - width) / 2, getRoot()->getWidth() - w));
    const FXint y = FXMAX(0, FXMIN(ypos - (h - height) / 2, getRoot()->getHeight() - h));
    position(x, y, w, h);
  }
  update();
}

FXString Patienter2::getMessage() const {
  return messageLabel->getText();
}

Patienter2::~Patienter2() {
  hide();
}
