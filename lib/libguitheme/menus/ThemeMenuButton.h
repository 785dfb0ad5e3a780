#ifndef SELVAR_THEMEMENUBUTTON_H
#define SELVAR_THEMEMENUBUTTON_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/engine/ThemeGradientPair.h"
#include "lib/libguitheme/layout/ThemeCornerSample.h"

/*
 * The toolkit's menu button painted with two gradients, the normal one and
 * the one shown while its popup is posted, each scaled to the button's
 * height at every layout, inside the rounded, blended frame of the themed
 * text field (FRAME_SUNKEN or FRAME_RAISED; the border mask takes the
 * text field's BORDER_* values). Until it has gradients a framed button
 * shows its background colour. Without an icon it draws a chevron
 * pointing where the popup opens, unless MENUBUTTON_NOARROWS is given.
 * With MENUBUTTON_TOOLBAR it looks like a toolkit toolbar button; without
 * a frame it is flat. It paints into an off-screen image copied to the
 * screen in one operation.
 */
class ThemeMenuButton : public FX::FXMenuButton {
  FXDECLARE(ThemeMenuButton)
protected:
  ThemeGradientPair normalGradient; // Surface while the popup is not posted
  ThemeGradientPair hoverGradient;  // Surface while it is posted
  FX::FXuint        borderMask;     // Parts of the frame drawn (ThemeTextField::BORDER_*)
  ThemeCornerSample corners;        // Background under the corners
  FX::FXImage*      backBuffer;     // Off-screen image of the button's size, owned
protected:
  ThemeMenuButton();
private:
  void paintSurface(FX::FXDCWindow& dc, FX::FXint w, FX::FXint h);
  void paintLabel(FX::FXDCWindow& dc);
  ThemeMenuButton(const ThemeMenuButton&) = delete;
  ThemeMenuButton& operator=(const ThemeMenuButton&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXMenuButton::ID_LAST
  };

  /// Size of the chevron drawn in place of an icon
  static const FX::FXint CHEVRON_SIZE = 8;

  /// Construct a menu button with the same arguments as FXMenuButton
  ThemeMenuButton(FX::FXComposite* p, const FX::FXString& text, FX::FXIcon* ic = nullptr,
                  FX::FXPopup* pup = nullptr,
                  FX::FXuint opts = FX::JUSTIFY_NORMAL | FX::ICON_BEFORE_TEXT | FX::MENUBUTTON_DOWN,
                  FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
                  FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
                  FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);

  /// Create the button and its off-screen image
  virtual void create();

  /// Rescale both gradients to the button's height, lay out as the toolkit
  /// and keep the off-screen image at the button's size
  virtual void layout();

  /// Take over the normal and the posted gradient (either may be null);
  /// seen from the next layout
  void setGradients(ThemeGradient* normal, ThemeGradient* hover);

  /// Choose the parts of the frame drawn (ThemeTextField::BORDER_*)
  void setBorderMask(FX::FXuint mask);

  /// Parts of the frame drawn
  FX::FXuint getBorderMask() const { return borderMask; }

  /// Sample the container's background picture under the four corners
  /// when the button's place in it changed; (dx, dy) is the place of the
  /// button's parent in the container, for the arrow of a combo box
  void adaptToBackground(FX::FXComposite* container, FX::FXint dx = 0, FX::FXint dy = 0);

  /// Colour of the background under a corner (ThemeCorner index)
  FX::FXColor getCornerColor(FX::FXint corner) const { return corners.colors[corner & 3]; }

  /// True while the popup is posted
  FX::FXbool isPosted() const { return state; }

  /// Delete the off-screen image
  virtual ~ThemeMenuButton();
};

#endif
