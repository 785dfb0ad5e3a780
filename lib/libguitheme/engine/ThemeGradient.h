#ifndef SELVAR_THEMEGRADIENT_H
#define SELVAR_THEMEGRADIENT_H

#include <fox-1.6/fx.h>

/*
 * A shaded surface made of bands stacked along one axis, each band running
 * from a top colour to a bottom colour. In a scheme's table the band
 * lengths are percentages and the last one is a placeholder; scaleTo turns
 * them into pixels, the last band taking what the others leave. Painting
 * steps each band through at most 128 colours, never more than one per row.
 * Position 0 of the gradient's axis is row (or column) 0 of the device
 * context painted into.
 */
class ThemeGradient {
public:
  /// One band: a colour ramp of a given length
  struct Band {
    FX::FXColor topColor;     ///< Colour at the band's first row
    FX::FXColor bottomColor;  ///< Colour at the band's last row
    FX::FXint   length;       ///< Rows (percent before scaleTo)
  };
private:
  Band*       bands;         // Owned band array; null when empty
  FX::FXint   bandCapacity;  // Allocated bands
  FX::FXint   bandCount;     // Bands in use
  FX::FXColor plainColor;    // Colour of a gradient without bands
  FX::FXbool  scaled;        // Lengths are pixels
private:
  void grow();
  void paint(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h, bool vertical) const;
  static void fillBand(FX::FXDC& dc, FX::FXColor a, FX::FXColor b, FX::FXint x, FX::FXint y,
                       FX::FXint w, FX::FXint h, bool vertical);
public:
  /// Empty gradient painting the given colour
  explicit ThemeGradient(FX::FXColor plain = 0);

  /// Deep copy
  ThemeGradient(const ThemeGradient& other);

  /// Deep copy
  ThemeGradient& operator=(const ThemeGradient& other);

  /// Add a band after the others
  void appendBand(FX::FXColor top, FX::FXColor bottom, FX::FXint length);

  /// Add a band before the others
  void prependBand(FX::FXColor top, FX::FXColor bottom, FX::FXint length);

  /// Turn percentage lengths into pixels of a gradient size long
  void scaleTo(FX::FXint size);

  /// Replace a widget's scaled copy by a copy of a template scaled to a
  /// size; nothing when there is no template
  static void rescale(ThemeGradient*& scaled, const ThemeGradient* model, FX::FXint size);

  /// Number of bands
  FX::FXint getBandCount() const { return bandCount; }

  /// Band i, for i below getBandCount()
  const Band& getBand(FX::FXint i) const { return bands[i]; }

  /// Colour painted when there are no bands
  FX::FXColor getPlainColor() const { return plainColor; }

  /// True once scaleTo has run
  FX::FXbool isScaled() const { return scaled; }

  /// First band's top colour, or the plain colour
  FX::FXColor firstColor() const;

  /// Last band's bottom colour, or the plain colour
  FX::FXColor lastColor() const;

  /// Colour painted at an offset into a band; a negative offset counts as
  /// the band's first row, an offset past its end gives its bottom colour
  FX::FXColor colorAt(FX::FXint band, FX::FXint offset) const;

  /// Paint rows y to y+h-1 of the gradient across columns x to x+w-1
  void paintVertical(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) const;

  /// Paint columns x to x+w-1 of the gradient across rows y to y+h-1
  void paintHorizontal(FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h) const;

  /// Paint n rows from colour a down to colour b, w columns wide
  static void fillBandVertical(FX::FXDC& dc, FX::FXColor a, FX::FXColor b, FX::FXint x, FX::FXint y,
                               FX::FXint w, FX::FXint n);

  /// Paint w columns from colour a across to colour b, h rows high
  static void fillBandHorizontal(FX::FXDC& dc, FX::FXColor a, FX::FXColor b, FX::FXint x, FX::FXint y,
                                 FX::FXint w, FX::FXint h);

  /// Free the bands
  ~ThemeGradient();
};

#endif
