#ifndef SELVAR_LINEBOOL_H
#define SELVAR_LINEBOOL_H

#include "lib/libguitheme/widgets/ThemeTextField.h"

/*
 * A line whose value is cycled through a fixed list of choices ("Oui" and
 * "Non" by default) by Space or a click; nothing can be typed. The list is
 * written with the choices separated and enclosed by semicolons
 * (";Oui;Non;"). The text is centred. Each change by the user sends the
 * target SEL_COMMAND with the new text.
 */
class LineBool : public ThemeTextField {
  FXDECLARE(LineBool)
protected:
  FX::FXString choices; // The choices, separated and enclosed by ";"
  LineBool();
private:
  LineBool(const LineBool&) = delete;
  LineBool& operator=(const LineBool&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = ThemeTextField::ID_LAST
  };

  /// Construct a line of ncols columns (the length limit) at no fixed
  /// place, with padding 2 on every side
  LineBool(FX::FXComposite* p, FX::FXint ncols = 10, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
           FX::FXuint opts = FX::TEXTFIELD_NORMAL);

  /// Set the list of choices (";A;B;C;") and show the first, without
  /// notifying the target
  void setChoices(const FX::FXString& list);

  /// The list of choices
  const FX::FXString& getChoices() const { return choices; }

  /// The choice after the one found at position p of the list (the first
  /// after the last, and for a position that is not in the list)
  FX::FXString choiceAfter(FX::FXint p) const;

  /// The choice after the one found at position p of a list written as
  /// ";A;B;C;" (the first after the last, and for a position not in it)
  static FX::FXString choiceAfter(const FX::FXString& list, FX::FXint p);
};

#endif
