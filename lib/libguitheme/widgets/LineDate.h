#ifndef SELVAR_LINEDATE_H
#define SELVAR_LINEDATE_H

#include "lib/libguitheme/widgets/ThemeTextField.h"

/*
 * A typed input line for dates written DD/MM/YYYY: digits only (the French
 * digit row included), the "/" inserted before the third and fifth digit
 * as they are typed (a "/" typed anywhere else is ignored). On losing the
 * focus the date is checked: a two-digit year is taken in 2000-2099, a day
 * beyond the month's end rolls into the next month, and the text becomes
 * the full date; a zero part, a month above 12 or a day above 31 erases
 * the text.
 */
class LineDate : public ThemeTextField {
  FXDECLARE(LineDate)
protected:
  FX::FXbool dateValid; // Whether the last check found a date
  FX::FXDate dateValue; // Date last found; Julian day 0 before any
  LineDate();
private:
  LineDate(const LineDate&) = delete;
  LineDate& operator=(const LineDate&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemeTextField::ID_LAST
  };

  /// Construct a line of ncols columns (the length limit) at no fixed
  /// place, with padding 2 on every side
  LineDate(FX::FXComposite* p, FX::FXint ncols = 10, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
           FX::FXuint opts = FX::TEXTFIELD_NORMAL);

  /// Check the text and rewrite it as a full date (or erase it); the date
  /// last found
  FX::FXDate validate();

  /// Check the text; true when it holds a date
  FX::FXbool isValid();

  /// The date last found by a check
  FX::FXDate getDate() const { return dateValue; }
};

#endif
