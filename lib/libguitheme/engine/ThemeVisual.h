#ifndef SELVAR_THEMEVISUAL_H
#define SELVAR_THEMEVISUAL_H

#include <fox-1.6/fx.h>

namespace FX {

/*
 * The theme library's visual. It adds nothing to the toolkit's visual;
 * theme images use the application's default visual, not this one.
 */
class ThemeVisual : public FXVisual {
  FXDECLARE(ThemeVisual)
protected:
  ThemeVisual() {}
private:
  ThemeVisual(const ThemeVisual&) = delete;
  ThemeVisual& operator=(const ThemeVisual&) = delete;
public:
  /// Visual of the application with the given flags and depth, as FXVisual
  ThemeVisual(FXApp* a, FXuint flgs, FXuint d = 32);
};

}

#endif
