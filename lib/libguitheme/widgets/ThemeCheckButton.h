#ifndef SELVAR_THEMECHECKBUTTON_H
#define SELVAR_THEMECHECKBUTTON_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

/*
 * The toolkit's check button over the themed containers' background: it
 * shows the part of the nearest picture that lies behind it (or its
 * background colour without one), then box, check mark (or plus and minus
 * signs with CHECKBUTTON_PLUS), text, focus and frame exactly as the
 * toolkit's check button draws them. Its text takes the scheme's label
 * colour. Its kind is KIND_CHECKBUTTON; it paints into an off-screen
 * image, copied to the screen in one operation.
 */
class ThemeCheckButton : public FX::FXCheckButton, public ThemePlaced {
  FXDECLARE(ThemeCheckButton)
protected:
  FX::FXint    offsetX;    // Column of the nearest picture under the left edge
  FX::FXint    offsetY;    // Row of the same under the top edge
  FX::FXImage* backBuffer; // Off-screen image of the button's size, owned
protected:
  ThemeCheckButton();
private:
  void drawBox(FX::FXDCWindow& dc, FX::FXint ix, FX::FXint iy);
  void drawPlusBox(FX::FXDCWindow& dc, FX::FXint ix, FX::FXint iy);
  ThemeCheckButton(const ThemeCheckButton&) = delete;
  ThemeCheckButton& operator=(const ThemeCheckButton&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXCheckButton::ID_LAST
  };

  /// Construct a check button with the same arguments as FXCheckButton; it
  /// takes its parent's background colour
  ThemeCheckButton(FX::FXComposite* p, const FX::FXString& text, FX::FXObject* tgt = nullptr,
                   FX::FXSelector sel = 0, FX::FXuint opts = FX::CHECKBUTTON_NORMAL, FX::FXint x = 0,
                   FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
                   FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
                   FX::FXint pb = FX::DEFAULT_PAD);

  /// Create the button and its off-screen image
  void create() override;

  /// Keep the off-screen image at the button's size
  void layout() override;

  /// Take the button's place in the container's background picture;
  /// run by the themed containers and tab books
  void adaptToBackground(FX::FXComposite* container);

  /// Take the place in the container's picture (adaptToBackground)
  void placeIn(FX::FXComposite* container) override { adaptToBackground(container); }

  /// Column of the nearest picture under the left edge
  FX::FXint getOffsetX() const { return offsetX; }

  /// Row of the nearest picture under the top edge
  FX::FXint getOffsetY() const { return offsetY; }

  /// Delete the off-screen image
  virtual ~ThemeCheckButton();
};

#endif
