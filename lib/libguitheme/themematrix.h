#ifndef SELVAR_THEMEMATRIX_H
#define SELVAR_THEMEMATRIX_H

#include <fox-1.6/fx.h>

/*
 * A grid of the themed widget library. It lays its children out in rows
 * and columns exactly as the toolkit's FXMatrix does (MATRIX_BY_ROWS or
 * MATRIX_BY_COLUMNS, at most 512 of either), moves the focus across the
 * grid with the arrow keys, and sits on its parent's background colour.
 * Its kind is KIND_CONTAINER.
 */
class ThemeMatrix : public FX::FXMatrix {
  FXDECLARE(ThemeMatrix)
protected:
  ThemeMatrix() {}
private:
  ThemeMatrix(const ThemeMatrix&) = delete;
  ThemeMatrix& operator=(const ThemeMatrix&) = delete;
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXMatrix::ID_LAST
  };

  /// Largest number of rows or columns
  static const FX::FXint MAXNUM = 512;

  /// Construct a grid of n rows or columns, n clamped to 1 ... MAXNUM
  ThemeMatrix(FX::FXComposite* p, FX::FXint n = 1, FX::FXuint opts = FX::MATRIX_BY_ROWS,
              FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
              FX::FXint pl = FX::DEFAULT_SPACING, FX::FXint pr = FX::DEFAULT_SPACING,
              FX::FXint pt = FX::DEFAULT_SPACING, FX::FXint pb = FX::DEFAULT_SPACING,
              FX::FXint hs = FX::DEFAULT_SPACING, FX::FXint vs = FX::DEFAULT_SPACING);
};

#endif
