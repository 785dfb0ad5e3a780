#ifndef SELVAR_THEMEHORIZONTALFRAME_H
#define SELVAR_THEMEHORIZONTALFRAME_H

#include "lib/libguitheme/layout/ThemePacker.h"

/*
 * A themed container that stacks its children from left to right exactly
 * as the toolkit's FXHorizontalFrame does (same hints, sharing of free space,
 * padding and spacing), then passes background offsets down. The previous
 * and next focus moves go to the nearest child on the left and on the right.
 */
class ThemeHorizontalFrame : public ThemePacker {
  FXDECLARE(ThemeHorizontalFrame)
protected:
  ThemeHorizontalFrame() {}
private:
  ThemeHorizontalFrame(const ThemeHorizontalFrame&) = delete;
  ThemeHorizontalFrame& operator=(const ThemeHorizontalFrame&) = delete;
public:
  /// Construct a horizontal frame with the same arguments as FXHorizontalFrame
  ThemeHorizontalFrame(FX::FXComposite* p, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0,
                     FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_SPACING,
                     FX::FXint pr = FX::DEFAULT_SPACING, FX::FXint pt = FX::DEFAULT_SPACING,
                     FX::FXint pb = FX::DEFAULT_SPACING, FX::FXint hs = FX::DEFAULT_SPACING,
                     FX::FXint vs = FX::DEFAULT_SPACING);

  /// Place the children, then hand them their place in the background
  virtual void layout();

  /// Widths of the children side by side, with spacing, padding and border
  virtual FX::FXint getDefaultWidth();

  /// Height of the tallest child, with padding and border
  virtual FX::FXint getDefaultHeight();
};

#endif
