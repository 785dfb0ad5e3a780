#ifndef SELVAR_THEMEBUTTON2_H
#define SELVAR_THEMEBUTTON2_H

#include "lib/libguitheme/widgets/ThemeButton.h"

/*
 * A themed button that never takes the keyboard focus, neither when the
 * pointer enters it nor when it is clicked (for buttons inside tables and
 * other widgets that keep the focus themselves).
 */
class ThemeButton2 : public ThemeButton {
  FXDECLARE(ThemeButton2)
protected:
  ThemeButton2() {}
private:
  ThemeButton2(const ThemeButton2&) = delete;
  ThemeButton2& operator=(const ThemeButton2&) = delete;
public:
  /// Construct a button that sends SEL_COMMAND with sel to tgt
  ThemeButton2(FX::FXComposite* p, const FX::FXString& text, FX::FXObject* tgt = nullptr,
               FX::FXSelector sel = 0, FX::FXuint opts = FX::BUTTON_NORMAL,
               FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
               FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
               FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// The button never takes the focus
  virtual bool canFocus() const;

  /// Nothing of its own to free
  virtual ~ThemeButton2();
};

#endif
