#ifndef SELVAR_THEMEMATRIX_H
#define SELVAR_THEMEMATRIX_H

#include "lib/libguitheme/layout/ThemePacker.h"

/*
 * A grid of the themed widget library. It lays its children out in rows
 * and columns exactly as the toolkit's FXMatrix does (MATRIX_BY_ROWS or
 * MATRIX_BY_COLUMNS, at most 512 of either; a row or column stretches when
 * every child in it asks to fill it), moves the focus across the grid with
 * the arrow keys, sits on its parent's background colour and passes
 * background offsets down after each layout. Its kind is KIND_CONTAINER.
 */
class ThemeMatrix : public ThemePacker {
  FXDECLARE(ThemeMatrix)
protected:
  FX::FXint num; // Number of rows (by rows) or columns (by columns)
protected:
  ThemeMatrix() : num(1) {}
  long moveFocus(FX::FXSelector sel, void* ptr, FX::FXint dr, FX::FXint dc, bool forward);
  void cellOf(FX::FXint index, FX::FXint& r, FX::FXint& c) const;
private:
  ThemeMatrix(const ThemeMatrix&) = delete;
  ThemeMatrix& operator=(const ThemeMatrix&) = delete;
public:
  long onFocusUp(FX::FXObject*, FX::FXSelector, void*);
  long onFocusDown(FX::FXObject*, FX::FXSelector, void*);
  long onFocusLeft(FX::FXObject*, FX::FXSelector, void*);
  long onFocusRight(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemePacker::ID_LAST
  };

  /// Largest number of rows or columns
  static const FX::FXint MAXNUM = 512;

  /// Construct a grid of n rows or columns, n clamped to 1 ... MAXNUM
  ThemeMatrix(FX::FXComposite* p, FX::FXint n = 1, FX::FXuint opts = FX::MATRIX_BY_ROWS,
              FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
              FX::FXint pl = FX::DEFAULT_SPACING, FX::FXint pr = FX::DEFAULT_SPACING,
              FX::FXint pt = FX::DEFAULT_SPACING, FX::FXint pb = FX::DEFAULT_SPACING,
              FX::FXint hs = FX::DEFAULT_SPACING, FX::FXint vs = FX::DEFAULT_SPACING);

  /// Place the children in the grid, then hand them their place in the background
  virtual void layout();

  /// Widths of the non-empty columns, with spacing, padding and border
  virtual FX::FXint getDefaultWidth();

  /// Heights of the non-empty rows, with spacing, padding and border
  virtual FX::FXint getDefaultHeight();

  /// The child at a row and column, or null
  FX::FXWindow* childAtRowCol(FX::FXint r, FX::FXint c) const;

  /// The row of a child
  FX::FXint rowOfChild(const FX::FXWindow* child) const;

  /// The column of a child
  FX::FXint colOfChild(const FX::FXWindow* child) const;

  /// Order by rows or by columns (MATRIX_BY_COLUMNS)
  void setMatrixStyle(FX::FXuint style);

  /// MATRIX_BY_COLUMNS or 0
  FX::FXuint getMatrixStyle() const;

  /// Change the number of rows of a grid ordered by rows; 1 ... MAXNUM - 1,
  /// anything else stops the program
  void setNumRows(FX::FXint nr);

  /// Number of rows
  FX::FXint getNumRows() const;

  /// Change the number of columns of a grid ordered by columns; 1 ...
  /// MAXNUM - 1, anything else stops the program
  void setNumColumns(FX::FXint nc);

  /// Number of columns
  FX::FXint getNumColumns() const;
};

#endif
