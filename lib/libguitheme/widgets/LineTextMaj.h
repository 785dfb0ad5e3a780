#ifndef SELVAR_LINETEXTMAJ_H
#define SELVAR_LINETEXTMAJ_H

#include "lib/libguitheme/widgets/ThemeTextField.h"

/*
 * A typed input line for upper-case text: the letters a to z are stored
 * upper-case; while digit mapping is on (after construction) the French
 * digit row's unshifted characters are stored as digits.
 */
class LineTextMaj : public ThemeTextField {
  FXDECLARE(LineTextMaj)
protected:
  FX::FXbool mapDigits; // Whether the French digit row types digits
  LineTextMaj();
private:
  LineTextMaj(const LineTextMaj&) = delete;
  LineTextMaj& operator=(const LineTextMaj&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemeTextField::ID_LAST
  };

  /// Construct a line of ncols columns (the length limit) at no fixed
  /// place, with padding 2 on every side
  LineTextMaj(FX::FXComposite* p, FX::FXint ncols = 10, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
              FX::FXuint opts = FX::TEXTFIELD_NORMAL);

  /// Turn the mapping of the French digit row on or off
  void setMapDigits(FX::FXbool map);

  /// Whether the French digit row types digits
  FX::FXbool getMapDigits() const { return mapDigits; }
};

#endif
