#ifndef SELVAR_BUTTONSTART_H
#define SELVAR_BUTTONSTART_H

#include "lib/libguitheme/widgets/ThemeButton.h"

/*
 * The themed start button: a ThemeButton with one icon for all its states,
 * written in the scheme's start-button text colour, that is never the
 * window's default button. Return and keypad Enter send its command at
 * once, without showing the pressed look (and even while disabled).
 */
class ButtonStart : public ThemeButton {
  FXDECLARE(ButtonStart)
protected:
  ButtonStart() {}
private:
  ButtonStart(const ButtonStart&) = delete;
  ButtonStart& operator=(const ButtonStart&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Construct a start button with a text and an icon image, whose pixels
  /// it shares
  ButtonStart(FX::FXComposite* p, const FX::FXString& text, FX::FXImage* icon,
              FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = FX::BUTTON_NORMAL,
              FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
              FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
              FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// Nothing of its own to free
  virtual ~ButtonStart();
};

#endif
