#ifndef SELVAR_THEMEMENUBUTTON2_H
#define SELVAR_THEMEMENUBUTTON2_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/menus/ThemeMenuButton.h"

/*
 * The arrow button of the themed combo box: a themed menu button whose
 * frame is open on the left, where the combo box's text field (open on the
 * right) joins it. A press goes to the button's target first, SEL_LEFTBUTTONPRESS
 * with the button's message (the combo box takes the focus there and
 * prepares its drop-down); then the button posts the drop-down, or takes
 * it down when it is already posted, unless the target handled the press.
 */
class ThemeMenuButton2 : public ThemeMenuButton {
  FXDECLARE(ThemeMenuButton2)
protected:
  ThemeMenuButton2() {}
private:
  ThemeMenuButton2(const ThemeMenuButton2&) = delete;
  ThemeMenuButton2& operator=(const ThemeMenuButton2&) = delete;
public:
  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Border mask of the arrow button: open on the left, plus a bit no
  /// painting reads, kept for programs that test for it
  static const FX::FXuint ARROW_BORDER = 48;

  /// Construct a button with the same arguments as ThemeMenuButton
  ThemeMenuButton2(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* ic = nullptr,
                   FX::FXPopup* pup = nullptr,
                   FX::FXuint opts = FX::JUSTIFY_NORMAL | FX::ICON_BEFORE_TEXT | FX::MENUBUTTON_DOWN,
                   FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                   FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
                   FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);
};

#endif
