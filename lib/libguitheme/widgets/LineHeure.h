#ifndef SELVAR_LINEHEURE_H
#define SELVAR_LINEHEURE_H

#include "lib/libguitheme/widgets/ThemeTextField.h"

/*
 * A typed input line for times written HH:MM: digits only (the French
 * digit row included), the ":" inserted before the third digit; a ":" typed
 * after one digit or none pads the hours with "0". On losing the focus a
 * short text is completed ("9" and "9:" give 09:00) and hours above 24 or
 * minutes above 59 erase it.
 */
class LineHeure : public ThemeTextField {
  FXDECLARE(LineHeure)
protected:
  LineHeure();
private:
  LineHeure(const LineHeure&) = delete;
  LineHeure& operator=(const LineHeure&) = delete;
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
  LineHeure(FX::FXComposite* p, FX::FXint ncols = 10, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
            FX::FXuint opts = FX::TEXTFIELD_NORMAL);
};

#endif
