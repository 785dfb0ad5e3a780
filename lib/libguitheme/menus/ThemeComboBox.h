#ifndef SELVAR_THEMECOMBOBOX_H
#define SELVAR_THEMECOMBOBOX_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

class ThemeList;
class ThemeMenuButton;
class ThemeTextField;

/*
 * The toolkit's combo box rebuilt from themed parts: a ThemeTextField open
 * on the right, a ThemeMenuButton2 arrow shaded with the scheme's combo
 * gradients, and a ThemePopup drop-down holding a ThemeList2 of 7 visible
 * items in browse-select mode.
 *
 * The text field keeps its own rules (no ";", "|" or backslash, Up and Down
 * move the focus, Enter left to the window, length limit). While the
 * drop-down is open Up, Down, Page Up and Page Down move the current item,
 * Escape closes it and Enter picks the current item as a click does.
 * Picking an item closes the drop-down and sends the target SEL_SELECTED
 * with the item's index; without a target the item's text goes into the
 * field instead.
 *
 * The arrow copies the scheme's gradients: build a combo box only after
 * applyScheme. Its kind is KIND_COMBOBOX; it draws no frame of its own.
 */
class ThemeComboBox : public FX::FXComboBox, public ThemePlaced {
  FXDECLARE(ThemeComboBox)
protected:
  ThemeComboBox() {}
private:
  void stepCurrent(FX::FXint step);
  ThemeComboBox(const ThemeComboBox&) = delete;
  ThemeComboBox& operator=(const ThemeComboBox&) = delete;
public:
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onListClicked(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);
  long onArrowPress(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_ARROW = FX::FXComboBox::ID_LAST, ///< The arrow button, pressed
    ID_LAST
  };

  /// Construct a combo box with the same arguments as FXComboBox; cols is
  /// also the text field's length limit
  ThemeComboBox(FX::FXComposite* p, FX::FXint cols, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
                FX::FXuint opts = FX::COMBOBOX_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
                FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
                FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
                FX::FXint pb = FX::DEFAULT_PAD);

  /// Run when the arrow button is pressed, just before it opens the
  /// drop-down; does nothing here, for a subclass to fill the list late
  virtual void aboutToDropDown();

  /// Append an item to the list without notification; its index
  FX::FXint appendItem(const FX::FXString& text, void* ptr = nullptr);

  /// Empty the list without notification
  void clearItems();

  /// Change the text field's font (the list keeps its own)
  void setFont(FX::FXFont* fnt);

  /// The field's text without leading and trailing white space
  FX::FXString getTrimmedText() const;

  /// The trimmed text with every apostrophe doubled, for a query text
  FX::FXString getEscapedText() const;

  /// Sample the container's background picture under the corners of the
  /// text field and of the arrow; run by the themed containers
  void adaptToBackground(FX::FXComposite* container);

  /// Take the place in the container's picture (adaptToBackground)
  void placeIn(FX::FXComposite* container) override { adaptToBackground(container); }

  /// True while the drop-down is shown
  FX::FXbool isPaneShown() const;

  /// The text field
  ThemeTextField* getField() const;

  /// The arrow button
  ThemeMenuButton* getButton() const;

  /// The list of the drop-down
  ThemeList* getList() const;

  /// The drop-down
  FX::FXPopup* getPane() const { return pane; }
};

#endif
