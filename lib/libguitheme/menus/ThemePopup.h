#ifndef SELVAR_THEMEPOPUP_H
#define SELVAR_THEMEPOPUP_H

#include <fox-1.6/fx.h>

/*
 * A popup that never takes the keyboard focus: the themed combo box's
 * drop-down, whose keys stay with the combo box.
 */
class ThemePopup : public FX::FXPopup {
  FXDECLARE(ThemePopup)
protected:
  ThemePopup() {}
private:
  ThemePopup(const ThemePopup&) = delete;
  ThemePopup& operator=(const ThemePopup&) = delete;
public:
  /// Construct a popup with the same arguments as FXPopup
  ThemePopup(FX::FXWindow* owner, FX::FXuint opts = FX::POPUP_VERTICAL | FX::FRAME_RAISED | FX::FRAME_THICK,
             FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0)
      : FX::FXPopup(owner, opts, x, y, w, h) {}

  /// Never takes the focus
  virtual bool canFocus() const;
};

#endif
