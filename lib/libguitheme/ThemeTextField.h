#ifndef SELVAR_THEMETEXTFIELD_H
#define SELVAR_THEMETEXTFIELD_H

#include <fox-1.6/fx.h>

/*
 * The single-line text input of the themed widget library: the toolkit's
 * FXTextField with the colour scheme's colours and a keyboard filter made
 * for forms.
 *
 * - ";", "|" and the backslash never enter the text, typed or pasted:
 *   stored records use them as separators.
 * - Enter is left to the window, so the default button fires; the target
 *   never gets a command for it.
 * - Down and Up move the focus to the next and previous widget, as Tab and
 *   Shift+Tab do.
 * - The text stops growing one character short of the column count given
 *   at construction: typing stops there and a paste is cut to the room
 *   left. Only the program (setText) may set a longer text; it is kept
 *   whole, and may then be shortened but not lengthened by the user.
 *
 * The field never takes the window's default role on focus, as the toolkit's
 * text field does, so the default button keeps Enter. Right clicks are
 * swallowed. Its kind is KIND_TEXTFIELD.
 */
class ThemeTextField : public FX::FXTextField {
  FXDECLARE(ThemeTextField)
protected:
  FX::FXColor inactiveFrameColor; // Frame while disabled
  FX::FXColor frameColor;         // Frame while enabled, without focus
  FX::FXColor focusFrameColor;    // Frame while focused
  FX::FXColor fieldTextColor;     // Text while enabled
  FX::FXColor inactiveTextColor;  // Text while disabled
  FX::FXColor inactiveBackColor;  // Background while disabled
  FX::FXColor fieldBackColor;     // Background while enabled
  FX::FXint   maxLength;          // Text stops growing one short of this length
protected:
  ThemeTextField();
private:
  void keepDefault(bool take);
  long showFocus(FX::FXColor border, FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  ThemeTextField(const ThemeTextField&) = delete;
  ThemeTextField& operator=(const ThemeTextField&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);
  long onFocusIn(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
  long onRightBtnPress(FX::FXObject*, FX::FXSelector, void*);
  long onVerify(FX::FXObject*, FX::FXSelector, void*);
  long onCmdInsertString(FX::FXObject*, FX::FXSelector, void*);
  long onCmdOverstString(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXTextField::ID_LAST
  };

  /// True for the characters the field refuses: ";", "|" and the backslash
  static bool isRefused(FX::FXchar c);

  /// Construct a field with the same arguments as FXTextField; the left and
  /// right padding each get 2 more pixels, and ncols is the length limit
  ThemeTextField(FX::FXComposite* p, FX::FXint ncols, FX::FXObject* tgt = nullptr,
                 FX::FXSelector sel = 0, FX::FXuint opts = FX::TEXTFIELD_NORMAL,
                 FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                 FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
                 FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// Take the focus, leaving the window's default button as it is
  virtual void setFocus();

  /// Give up the focus, leaving the window's default button as it is
  virtual void killFocus();

  /// Enable the field, with the scheme's colours for an active field
  virtual void enable();

  /// Disable the field, with the scheme's colours for an inactive field
  virtual void disable();

  /// The value the field stands for; here the trimmed text
  virtual FX::FXString getValueText() const;

  /// The text without leading and trailing white space
  FX::FXString getTrimmedText() const;

  /// True when the trimmed text is empty
  FX::FXbool isEmpty() const;

  /// Empty the field without notifying the target
  void clear();

  /// Length limit given at construction
  FX::FXint getMaxLength() const { return maxLength; }

  /// Most characters typing or pasting may bring the text to
  FX::FXint getLengthLimit() const;
};

#endif
