#ifndef SELVAR_THEMEMENUPANE_H
#define SELVAR_THEMEMENUPANE_H

#include <fox-1.6/fx.h>

class ThemeGradient;

/*
 * The toolkit's menu pane as the holder of its items' look: the themed
 * commands and cascades built in it copy its item gradient (painted behind
 * the highlighted item) and its two text colours when they are constructed.
 * Set them before building the items. By default there is no gradient and
 * both text colours are the scheme's text colour.
 */
class ThemeMenuPane : public FX::FXMenuPane {
  FXDECLARE(ThemeMenuPane)
protected:
  ThemeGradient* itemGradient;     // Template handed to the items, owned; null when none
  FX::FXColor    itemTextColor;    // Text of the items
  FX::FXColor    itemSelTextColor; // Text of the highlighted item
protected:
  ThemeMenuPane();
private:
  ThemeMenuPane(const ThemeMenuPane&) = delete;
  ThemeMenuPane& operator=(const ThemeMenuPane&) = delete;
public:
  /// Construct a pane with the same arguments as FXMenuPane
  ThemeMenuPane(FX::FXWindow* owner, FX::FXuint opts = 0);

  /// Take over the gradient copied by the items built from now on (null for none)
  void setItemGradient(ThemeGradient* owned);

  /// The gradient the items copy, or null
  const ThemeGradient* getItemGradient() const { return itemGradient; }

  /// Text colours copied by the items built from now on
  void setItemColors(FX::FXColor text, FX::FXColor selText);

  /// Text colour the items copy
  FX::FXColor getItemTextColor() const { return itemTextColor; }

  /// Highlighted text colour the items copy
  FX::FXColor getItemSelTextColor() const { return itemSelTextColor; }

  /// Delete the item gradient
  virtual ~ThemeMenuPane();
};

#endif
