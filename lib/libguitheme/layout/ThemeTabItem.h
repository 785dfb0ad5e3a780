#ifndef SELVAR_THEMETABITEM_H
#define SELVAR_THEMETABITEM_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

#include "lib/libguitheme/layout/ThemeCornerSample.h"

class ThemeGradient;

/*
 * A tab of a ThemeTabBook, shaded with one gradient while it is the current
 * tab and another while it is not (opaque black until a program gives them:
 * setActiveGradient, setInactiveGradient). Top and left tabs get a frame
 * with rounded outer corners, open towards the page, in the scheme's tab
 * colour, blended into the background picture under the corners; right and
 * bottom tabs keep the toolkit's outline. Icon and text are placed as the
 * toolkit's tab places them, the text in the scheme's label colour.
 *
 * The tab last painted as current is remembered for every tab of the
 * program: when another tab of a top tab book is painted as current, the
 * remembered one is repainted at once as not current. Its kind is
 * KIND_TABITEM. It paints into an off-screen image, copied to the screen
 * in one operation.
 */
class ThemeTabItem : public FX::FXTabItem, public ThemePlaced {
  FXDECLARE(ThemeTabItem)
protected:
  ThemeGradient* activeGradient;   // Template of the current tab, owned
  ThemeGradient* scaledActive;     // The same at the tab's height, owned; null before the first layout
  ThemeGradient* inactiveGradient; // Template of the other tabs, owned
  ThemeGradient* scaledInactive;   // The same at the tab's height, owned; null before the first layout
  ThemeCornerSample corners;       // Background under the corners
  FX::FXImage*   backBuffer;       // Off-screen image of the tab's size, owned
  static FX::FXint lastCurrentTab; // Index of the tab last painted as current, shared by all tabs
protected:
  ThemeTabItem();
private:
  FX::FXint index() const;
  void forgetCurrent(FX::FXint i, FX::FXEvent* event);
  void drawOutline(FX::FXDCWindow& dc, bool current, FX::FXint i);
  void drawContent(FX::FXDCWindow& dc);
  static void replace(ThemeGradient*& kept, ThemeGradient*& scaled, ThemeGradient* given);
  ThemeTabItem(const ThemeTabItem&) = delete;
  ThemeTabItem& operator=(const ThemeTabItem&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXTabItem::ID_LAST
  };

  /// Construct a tab with the same arguments as FXTabItem; text in the
  /// scheme's label colour, frame in its tab colour. Every tab built
  /// resets the remembered current tab to the first
  ThemeTabItem(FX::FXTabBar* p, const FX::FXString& text, FX::FXIcon* ic = nullptr,
               FX::FXuint opts = FX::TAB_TOP_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
               FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
               FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// Create the tab and its off-screen image
  void create() override;

  /// Scale the gradients to the tab's height and keep the off-screen image
  /// at the tab's size
  void layout() override;

  /// Take over the gradient of the current tab, deleting the previous one;
  /// it is scaled at the next layout
  void setActiveGradient(ThemeGradient* gradient);

  /// Take over the gradient of the other tabs, likewise
  void setInactiveGradient(ThemeGradient* gradient);

  /// Sample the background picture under the four corners when the tab's
  /// place in it changed; run by the tab book
  void adaptToBackground(FX::FXComposite* container);

  /// Take the place in the container's picture (adaptToBackground)
  void placeIn(FX::FXComposite* container) override { adaptToBackground(container); }

  /// Colour of the background under a corner (ThemeCorner index)
  FX::FXColor getCornerColor(FX::FXint corner) const { return corners.colors[corner & 3]; }

  /// Index of the tab last painted as current, shared by every tab
  static FX::FXint getLastCurrentTab() { return lastCurrentTab; }

  /// Delete the gradients and the off-screen image
  virtual ~ThemeTabItem();
};

#endif
