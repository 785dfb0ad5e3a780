#ifndef SELVAR_THEMEGRADIENTPAIR_H
#define SELVAR_THEMEGRADIENTPAIR_H

#include <fox-1.6/fx.h>

class ThemeGradient;

/*
 * A widget's gradient: the template it was given, with band lengths in
 * percent, and the copy scaled to the widget's size at its last layout.
 * Both are owned. Until the first rescale there is no scaled copy and
 * painting paints nothing, as it does while there is no template.
 */
class ThemeGradientPair {
  ThemeGradient* model;   // Template, owned; null when none
  ThemeGradient* scaled;  // Template scaled at the last layout, owned; null before
public:
  /// No template
  ThemeGradientPair();

  /// Copy of a template, or none for null
  explicit ThemeGradientPair(const ThemeGradient* copied);

  ThemeGradientPair(const ThemeGradientPair&) = delete;
  ThemeGradientPair& operator=(const ThemeGradientPair&) = delete;

  /// Take over a new template (null for none); the scaled copy waits for
  /// the next rescale
  void setTemplate(ThemeGradient* owned);

  /// Make the scaled copy again from the template for a new size
  void rescale(FX::FXint size);

  /// The template, or null
  const ThemeGradient* getTemplate() const { return model; }

  /// The scaled copy, or null before the first rescale
  const ThemeGradient* getScaled() const { return scaled; }

  /// Paint rows y to y+h-1 of the scaled copy over columns x to x+w-1;
  /// nothing without one
  void paintVertical(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) const;

  /// Delete both gradients
  ~ThemeGradientPair();
};

#endif
