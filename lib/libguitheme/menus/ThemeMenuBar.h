#ifndef SELVAR_THEMEMENUBAR_H
#define SELVAR_THEMEMENUBAR_H

#include <fox-1.6/fx.h>

class ThemeGradient;

/*
 * The toolkit's menu bar as the holder of its titles' look: the themed
 * titles built in it copy its title gradient (painted behind the open
 * title) and its colours when they are constructed. Set them before
 * building the titles. By default there is no gradient, both text colours
 * are the scheme's label text colour and the spare colour is the bar's
 * background.
 */
class ThemeMenuBar : public FX::FXMenuBar {
  FXDECLARE(ThemeMenuBar)
protected:
  ThemeGradient* titleGradient;     // Template handed to the titles, owned; null when none
  FX::FXColor    titleTextColor;    // Text of the titles
  FX::FXColor    titleSelTextColor; // Text of the open title
  FX::FXColor    titleSpareColor;   // Kept by the titles, not painted
protected:
  ThemeMenuBar();
private:
  void initColors();
  ThemeMenuBar(const ThemeMenuBar&) = delete;
  ThemeMenuBar& operator=(const ThemeMenuBar&) = delete;
public:
  /// Construct a floatable bar with the same arguments as FXMenuBar
  ThemeMenuBar(FX::FXComposite* p, FX::FXComposite* q,
               FX::FXuint opts = FX::LAYOUT_TOP | FX::LAYOUT_LEFT | FX::LAYOUT_FILL_X,
               FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
               FX::FXint pl = 3, FX::FXint pr = 3, FX::FXint pt = 2, FX::FXint pb = 2,
               FX::FXint hs = FX::DEFAULT_SPACING, FX::FXint vs = FX::DEFAULT_SPACING);

  /// Construct a fixed bar with the same arguments as FXMenuBar
  ThemeMenuBar(FX::FXComposite* p, FX::FXuint opts, FX::FXint x = 0, FX::FXint y = 0,
               FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 3, FX::FXint pr = 3,
               FX::FXint pt = 2, FX::FXint pb = 2, FX::FXint hs = FX::DEFAULT_SPACING,
               FX::FXint vs = FX::DEFAULT_SPACING);

  /// Take over the gradient copied by the titles built from now on (null for none)
  void setTitleGradient(ThemeGradient* owned);

  /// The gradient the titles copy, or null
  const ThemeGradient* getTitleGradient() const { return titleGradient; }

  /// Colours copied by the titles built from now on
  void setTitleColors(FX::FXColor text, FX::FXColor selText, FX::FXColor spare);

  /// Text colour the titles copy
  FX::FXColor getTitleTextColor() const { return titleTextColor; }

  /// Open-title text colour the titles copy
  FX::FXColor getTitleSelTextColor() const { return titleSelTextColor; }

  /// Spare colour the titles keep
  FX::FXColor getTitleSpareColor() const { return titleSpareColor; }

  /// Delete the title gradient
  virtual ~ThemeMenuBar();
};

#endif
