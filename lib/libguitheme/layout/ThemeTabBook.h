#ifndef SELVAR_THEMETABBOOK_H
#define SELVAR_THEMETABBOOK_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

namespace FX {
class ThemeImage;
}

/*
 * The toolkit's tab book taking part in the themed containers' background.
 * It paints the part of the nearest picture above it that lies behind it
 * (or its background colour and frame when there is none).
 *
 * It may keep a page picture of its own, stretched to the first page, which
 * the themed widgets on its pages show behind them; their offsets are then
 * counted from the pages' origin. Without one, its pages and tab items take
 * their place in the picture above, like the children of a container
 * without a picture. Its kind is KIND_TABBOOK; its tab items are
 * ThemeTabItem.
 */
class ThemeTabBook : public FX::FXTabBook, public ThemePlaced {
  FXDECLARE(ThemeTabBook)
protected:
  FX::FXint       offsetX;     // Column of the nearest picture above under the left edge
  FX::FXint       offsetY;     // Row of the same under the top edge
  FX::ThemeImage* pageImage;   // Picture behind the pages, owned; null when none
  FX::FXint       pageOffsetX; // Column where the pages begin, while there is a page picture
  FX::FXint       pageOffsetY; // Row where the pages begin, likewise
protected:
  ThemeTabBook();
private:
  ThemeTabBook(const ThemeTabBook&) = delete;
  ThemeTabBook& operator=(const ThemeTabBook&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXTabBook::ID_LAST
  };

  /// Construct a tab book with the same arguments as FXTabBook; it takes
  /// its parent's background colour
  ThemeTabBook(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
               FX::FXuint opts = FX::TABBOOK_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
               FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_SPACING,
               FX::FXint pr = FX::DEFAULT_SPACING, FX::FXint pt = FX::DEFAULT_SPACING,
               FX::FXint pb = FX::DEFAULT_SPACING);

  /// Place tabs and pages; with a page picture, stretch it to the first
  /// page and hand the themed children their place in it
  void layout() override;

  /// Give the pages a picture made from a master (its pixels are shared
  /// when it has no stretch marks, copied when it has); null removes it.
  /// Replaces and deletes any previous one
  void setPageImage(FX::ThemeImage* picture);

  /// The page picture, or null
  FX::ThemeImage* getPageImage() const { return pageImage; }

  /// Column the tab book hands its children: from the pages' origin with a
  /// page picture, its own offset without one
  FX::FXint childOffsetX() const;

  /// Row the tab book hands its children, likewise
  FX::FXint childOffsetY() const;

  /// Take a new offset from the parent; without a page picture pass offsets
  /// on to the pages and tab items
  virtual void placeBackground(FX::FXWindow* parent);

  /// Take the place in the container's picture (placeBackground)
  void placeIn(FX::FXComposite* container) override { placeBackground(container); }

  /// The child offset (childOffsetX, childOffsetY)
  void offsetForChildren(FX::FXint& ox, FX::FXint& oy) const override {
    ox = childOffsetX();
    oy = childOffsetY();
  }

  /// The page picture, or null
  FX::ThemeImage* pictureForChildren() const override { return pageImage; }

  /// Column of the nearest picture above under the left edge
  FX::FXint getOffsetX() const { return offsetX; }

  /// Row of the nearest picture above under the top edge
  FX::FXint getOffsetY() const { return offsetY; }

  /// Column where the pages begin, while there is a page picture
  FX::FXint getPageOffsetX() const { return pageOffsetX; }

  /// Row where the pages begin, while there is a page picture
  FX::FXint getPageOffsetY() const { return pageOffsetY; }

  /// Delete the page picture
  virtual ~ThemeTabBook();
};

#endif
