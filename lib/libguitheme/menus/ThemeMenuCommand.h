#ifndef SELVAR_THEMEMENUCOMMAND_H
#define SELVAR_THEMEMENUCOMMAND_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/engine/ThemeGradientPair.h"

/*
 * The toolkit's menu command with its highlight painted as a gradient, scaled
 * to the item's height at each layout; accelerator text right-aligned. Built in a
 * ThemeMenuPane it takes the pane's item gradient and text colours; without
 * a gradient the highlighted item keeps its background and only its text
 * changes colour. A disabled item shows its label once, in the shadow
 * colour, one pixel right of and below its place.
 */
class ThemeMenuCommand : public FX::FXMenuCommand {
  FXDECLARE(ThemeMenuCommand)
protected:
  ThemeGradientPair activeGradient; // Behind the highlighted item
protected:
  ThemeMenuCommand();
private:
  ThemeMenuCommand(const ThemeMenuCommand&) = delete;
  ThemeMenuCommand& operator=(const ThemeMenuCommand&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Construct a menu command with the same arguments as FXMenuCommand
  ThemeMenuCommand(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* ic = nullptr,
                   FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0, FX::FXuint opts = 0);

  /// Rescale the gradient to the item's height, then lay out as the toolkit
  virtual void layout();

  /// Take over the highlight gradient (null for none); seen from the next layout
  void setActiveGradient(ThemeGradient* owned);

  /// The highlight gradient's template, or null
  const ThemeGradient* getActiveGradient() const { return activeGradient.getTemplate(); }
};

#endif
