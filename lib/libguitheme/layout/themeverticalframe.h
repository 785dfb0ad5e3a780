#ifndef SELVAR_THEMEVERTICALFRAME_H
#define SELVAR_THEMEVERTICALFRAME_H

#include "lib/libguitheme/layout/ThemePacker.h"

/*
 * A themed container that stacks its children from top to bottom exactly
 * as the toolkit's FXVerticalFrame does (same hints, sharing of free space,
 * padding and spacing), then passes background offsets down. The previous
 * and next focus moves go to the nearest child above and below.
 */
class ThemeVerticalFrame : public ThemePacker {
  FXDECLARE(ThemeVerticalFrame)
protected:
  ThemeVerticalFrame() {}
private:
  ThemeVerticalFrame(const ThemeVerticalFrame&) = delete;
  ThemeVerticalFrame& operator=(const ThemeVerticalFrame&) = delete;
public:
  /// Construct a vertical frame with the same arguments as FXVerticalFrame
  ThemeVerticalFrame(FX::FXComposite* p, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0,
                     FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_SPACING,
                     FX::FXint pr = FX::DEFAULT_SPACING, FX::FXint pt = FX::DEFAULT_SPACING,
                     FX::FXint pb = FX::DEFAULT_SPACING, FX::FXint hs = FX::DEFAULT_SPACING,
                     FX::FXint vs = FX::DEFAULT_SPACING);

  /// Place the children, then hand them their place in the background
  virtual void layout();

  /// Width of the widest child, with padding and border
  virtual FX::FXint getDefaultWidth();

  /// Heights of the children stacked, with spacing, padding and border
  virtual FX::FXint getDefaultHeight();
};

#endif
