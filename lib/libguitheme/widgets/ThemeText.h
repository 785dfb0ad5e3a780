#ifndef SELVAR_THEMETEXT_H
#define SELVAR_THEMETEXT_H

#include <fox-1.6/fx.h>

/*
 * The toolkit's multi-line text with themed scroll bars (ThemeScrollBar),
 * whose arrows show when the view has reached its first or last line or
 * column, and a key filter made for forms. Without Control held:
 *
 * - a backslash or a vertical bar never enters the text (stored records use
 *   them as separators);
 * - Tab and Down on the last line, Up on the first row, Escape, Page Up and
 *   Page Down are left to the window, so that they move the focus or reach
 *   the dialog;
 * - every other key is the toolkit text's.
 *
 * With Control held every key is the toolkit's. The text keeps the
 * toolkit's colours. Its scroll bars use the scheme's gradients, so it may
 * be built only once applyScheme has run.
 */
class ThemeText : public FX::FXText {
  FXDECLARE(ThemeText)
protected:
  ThemeText() {}
  virtual void moveContents(FX::FXint x, FX::FXint y);
private:
  bool onLastLine() const;
  ThemeText(const ThemeText&) = delete;
  ThemeText& operator=(const ThemeText&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXText::ID_LAST
  };

  /// Construct a text with the same arguments as FXText, its scroll bars
  /// replaced by themed ones
  ThemeText(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = 0,
            FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
            FX::FXint pl = 3, FX::FXint pr = 3, FX::FXint pt = 2, FX::FXint pb = 2);

  /// Empty the text without notifying the target
  void clear();

  /// True when the text holds only white space
  FX::FXbool isEmpty() const;

  /// The whole text without leading and trailing white space
  FX::FXString getTrimmedText() const;

  /// The trimmed text with every apostrophe doubled, for a query text
  FX::FXString getEscapedText() const;
};

#endif
