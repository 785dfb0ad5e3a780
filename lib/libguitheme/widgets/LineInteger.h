#ifndef SELVAR_LINEINTEGER_H
#define SELVAR_LINEINTEGER_H

#include "lib/libguitheme/widgets/ThemeTextField.h"

/*
 * A typed input line for whole numbers: only digits (the French digit row
 * included, so "-" types 6) and the navigation keys are accepted. Its
 * value text is "0" while it is empty.
 */
class LineInteger : public ThemeTextField {
  FXDECLARE(LineInteger)
protected:
  LineInteger();
private:
  LineInteger(const LineInteger&) = delete;
  LineInteger& operator=(const LineInteger&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemeTextField::ID_LAST
  };

  /// Construct a line of ncols columns (the length limit) at no fixed
  /// place, with padding 2 on every side
  LineInteger(FX::FXComposite* p, FX::FXint ncols = 10, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
              FX::FXuint opts = FX::TEXTFIELD_NORMAL);

  /// The text as it is, or "0" when empty
  virtual FX::FXString getValueText() const;

  /// The leading digits of the text as a number (0 without any)
  FX::FXint getInt() const;

  /// The text read as a number
  FX::FXdouble getDouble() const;
};

#endif
