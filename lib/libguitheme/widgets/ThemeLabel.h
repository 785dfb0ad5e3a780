#ifndef SELVAR_THEMELABEL_H
#define SELVAR_THEMELABEL_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

namespace FX {
class ThemeImage;
}

/*
 * A label of the themed widget library. It sizes its text as the toolkit's
 * FXLabel does, and paints, through an off-screen image so that it never
 * flickers, the part of its themed container's background picture that
 * lies behind it, its icon composited over that picture (transparent icon
 * pixels show the picture) and its text on top, in the colour scheme's
 * label text colour. Without a background picture it paints its parent's
 * background colour.
 *
 * The icon goes before the text with ICON_BEFORE_TEXT and after it with
 * ICON_AFTER_TEXT, 10 pixels apart; JUSTIFY_LEFT and JUSTIFY_RIGHT push
 * both to one side (both bits: icon and text to opposite sides). The
 * themed container tells the label where it lies in the picture after each
 * layout (placeBackground). Its kind is KIND_LABEL.
 */
class ThemeLabel : public FX::FXLabel, public ThemePlaced {
  FXDECLARE(ThemeLabel)
protected:
  FX::FXint       minTextWidth; // Text width the default width reserves at least
  FX::FXint       minColumns;   // Characters "0" minTextWidth is measured from
  FX::ThemeImage* themeIcon;    // Icon sharing the given image's pixels, owned
  FX::ThemeImage* backImage;    // Nearest container's background picture, not owned
  FX::FXint       offsetX;      // Column of backImage under the left edge
  FX::FXint       offsetY;      // Row of backImage under the top edge
  FX::FXImage*    paintImage;   // Off-screen image the label is drawn into
protected:
  ThemeLabel();
  void placeContent(FX::FXint tw, FX::FXint iw, FX::FXint& tx, FX::FXint& ix) const;
  void measure(FX::FXint& tw, FX::FXint& th, FX::FXint& iw, FX::FXint& ih) const;
  void placeAll(FX::FXint& tw, FX::FXint& th, FX::FXint& iw, FX::FXint& ih, FX::FXint& tx, FX::FXint& ix,
                FX::FXint& ty, FX::FXint& iy);
  FX::ThemeImage* makeIcon(FX::FXImage* image, FX::ThemeImage* parent) const;
  bool newOffset(FX::FXComposite* container);
  void paintBackground(FX::FXDCWindow& dc, const FX::FXRectangle& exposed);
  void drawText(FX::FXDCWindow& dc, FX::FXint tx, FX::FXint ty, FX::FXint tw, FX::FXint th, FX::FXColor color);
  void measureColumns();
private:
  ThemeLabel(const ThemeLabel&) = delete;
  ThemeLabel& operator=(const ThemeLabel&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXLabel::ID_LAST
  };

  /// Construct a label with a text and an optional icon image, whose pixels
  /// the label shares (the image must outlive the label)
  ThemeLabel(FX::FXComposite* p, const FX::FXString& text, FX::FXImage* image = nullptr,
             FX::FXuint opts = FX::LABEL_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
             FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
             FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
             FX::FXint pb = FX::DEFAULT_PAD);

  /// Construct a label without text that reserves the width of n digits;
  /// the icon is made only when the image has pixels
  ThemeLabel(FX::FXComposite* p, FX::FXint n, FX::FXImage* image = nullptr,
             FX::FXuint opts = FX::LABEL_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
             FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD,
             FX::FXint pr = FX::DEFAULT_PAD, FX::FXint pt = FX::DEFAULT_PAD,
             FX::FXint pb = FX::DEFAULT_PAD);

  /// Create the label and its off-screen image
  void create() override;

  /// Keep the off-screen image at the label's size
  void layout() override;

  /// Padding, border and text and icon widths (10 pixels between them)
  FX::FXint getDefaultWidth() override;

  /// Padding, border and text and icon heights
  FX::FXint getDefaultHeight() override;

  /// Replace the icon by one sharing the pixels of the image (none when
  /// the image is null or has no pixels)
  virtual void setImage(FX::FXImage* image);

  /// Take the label's place in the container's background picture; run by
  /// the themed containers after their layout
  virtual void placeBackground(FX::FXComposite* container);

  /// Take the place in the container's picture (placeBackground)
  void placeIn(FX::FXComposite* container) override { placeBackground(container); }

  /// The text without leading and trailing white space
  virtual FX::FXString getValueText() const;

  /// True when the text holds nothing but white space
  FX::FXbool isEmpty() const;

  /// The trimmed text read as a number
  FX::FXdouble getDouble() const;

  /// The trimmed text read as a number, narrowed
  FX::FXfloat getFloat() const;

  /// The trimmed text with every apostrophe doubled, for a query text
  FX::FXString getEscapedText() const;

  /// The icon, or null
  FX::ThemeImage* getIconImage() const { return themeIcon; }

  /// The background picture the label paints from, or null
  FX::ThemeImage* getBackImage() const { return backImage; }

  /// Column of the background picture under the left edge
  FX::FXint getOffsetX() const { return offsetX; }

  /// Row of the background picture under the top edge
  FX::FXint getOffsetY() const { return offsetY; }

  /// Delete the icon and the off-screen image
  virtual ~ThemeLabel();
};

#endif
