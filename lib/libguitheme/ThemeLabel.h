#ifndef SELVAR_THEMELABEL_H
#define SELVAR_THEMELABEL_H

#include <fox-1.6/fx.h>

/*
 * A label of the themed widget library. It lays out and draws as the
 * toolkit's FXLabel, sits on its parent's background colour and writes its
 * text in the colour scheme's label text colour. Its kind is KIND_LABEL.
 */
class ThemeLabel : public FX::FXLabel {
  FXDECLARE(ThemeLabel)
protected:
  ThemeLabel() {}
private:
  ThemeLabel(const ThemeLabel&) = delete;
  ThemeLabel& operator=(const ThemeLabel&) = delete;
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXLabel::ID_LAST
  };

  /// Construct a label with the same arguments as FXLabel
  ThemeLabel(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* ic = nullptr,
             FX::FXuint opts = FX::LABEL_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
             FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
             FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
             FX::FXint pb = FX::DEFAULT_PAD);

  /// The text without leading and trailing white space
  virtual FX::FXString getValueText() const;

  /// True when the text holds nothing but white space
  FX::FXbool isEmpty() const;
};

#endif
