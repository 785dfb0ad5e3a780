#ifndef SELVAR_LINEFLOAT_H
#define SELVAR_LINEFLOAT_H

#include "lib/libguitheme/widgets/ThemeTextField.h"

/*
 * A typed input line for decimal numbers: digits (the French digit row
 * included), one decimal separator ("," is stored as "."), a minus sign at
 * the start when negative values are allowed (from the keypad: the main
 * keyboard's "-" types 6) and the navigation keys. Its value text is "0"
 * while it is empty.
 */
class LineFloat : public ThemeTextField {
  FXDECLARE(LineFloat)
protected:
  FX::FXbool allowNegative; // Whether a leading minus sign may be typed
  LineFloat();
private:
  LineFloat(const LineFloat&) = delete;
  LineFloat& operator=(const LineFloat&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemeTextField::ID_LAST
  };

  /// Construct a line of ncols columns (the length limit) at no fixed
  /// place, with padding 2 on every side
  LineFloat(FX::FXComposite* p, FX::FXint ncols = 10, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
            FX::FXuint opts = FX::TEXTFIELD_NORMAL);

  /// The trimmed text, or "0" when empty
  virtual FX::FXString getValueText() const;

  /// The text read as a number
  FX::FXdouble getDouble() const;

  /// The text read as a number, narrowed
  FX::FXfloat getFloat() const;

  /// Show a value with two decimals, without notifying the target
  void setValue(FX::FXdouble value);

  /// Allow or refuse a leading minus sign (refused after construction)
  void setAllowNegative(FX::FXbool allow);

  /// Whether a leading minus sign may be typed
  FX::FXbool getAllowNegative() const { return allowNegative; }
};

#endif
