#ifndef SELVAR_THEMEMENUTITLE_H
#define SELVAR_THEMEMENUTITLE_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/engine/ThemeGradientPair.h"

/*
 * The toolkit's menu title with the open title painted as a gradient with a
 * rounded top, scaled to the title's height at each layout; otherwise the
 * title shows the bar's background. Built in a ThemeMenuBar it takes the
 * bar's title gradient and colours.
 */
class ThemeMenuTitle : public FX::FXMenuTitle {
  FXDECLARE(ThemeMenuTitle)
protected:
  ThemeGradientPair activeGradient; // Behind the open title
  FX::FXColor       spareColor;     // The bar's spare colour, kept
  ThemeGradient     backGradient;   // No bands: the bar's background colour
protected:
  ThemeMenuTitle();
private:
  ThemeMenuTitle(const ThemeMenuTitle&) = delete;
  ThemeMenuTitle& operator=(const ThemeMenuTitle&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Construct a title with the same arguments as FXMenuTitle
  ThemeMenuTitle(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* ic = nullptr,
                 FX::FXPopup* pup = nullptr, FX::FXuint opts = 0);

  /// Rescale the gradient to the title's height, then lay out as the toolkit
  virtual void layout();

  /// Take over the open-title gradient (null for none); seen from the next layout
  void setActiveGradient(ThemeGradient* owned);

  /// The open-title gradient's template, or null
  const ThemeGradient* getActiveGradient() const { return activeGradient.getTemplate(); }

  /// The bar's spare colour, kept at construction
  FX::FXColor getSpareColor() const { return spareColor; }
};

#endif
