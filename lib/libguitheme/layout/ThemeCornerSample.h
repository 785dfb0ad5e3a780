#ifndef SELVAR_THEMECORNERSAMPLE_H
#define SELVAR_THEMECORNERSAMPLE_H

#include <fox-1.6/fx.h>

/*
 * The colours of the container's background picture under a rounded
 * widget's four corners, which its frame blends into. A widget keeps where
 * it last sampled, and the picture is read again only when it has moved.
 */
struct ThemeCornerSample {
  FX::FXColor colors[4];  ///< Top-left, top-right, bottom-left, bottom-right (ThemeCorner)
  FX::FXint   sampleX;    ///< Column of the picture where the corners were sampled
  FX::FXint   sampleY;    ///< Row of the same
  FX::FXbool  sampled;    ///< Whether the corners were ever sampled

  /// All four corners of one colour, never sampled
  explicit ThemeCornerSample(FX::FXColor color = 0);

  /// Sample the container's background picture under the widget's corners
  /// when its place in the picture changed; true when it was read again.
  /// (dx, dy) is where the widget's parent lies in the container, for a
  /// widget that is a part of one of its children. Corners outside the
  /// picture keep their colour
  bool adapt(const FX::FXWindow* widget, FX::FXComposite* container, FX::FXint dx = 0, FX::FXint dy = 0);
};

#endif
