#ifndef SELVAR_THEMESPLITTER_H
#define SELVAR_THEMESPLITTER_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

namespace FX {
class ThemeImage;
}

/*
 * The toolkit's splitter taking part in the themed containers' background:
 * it paints a picture of its own, stretched to its size, or else plain
 * #B4B4B4 (the bars between the panes show it), with no frame. It answers a
 * default width of 0, so that it takes the width its container gives it.
 *
 * Its themed children (containers and tab books) are handed offsets counted
 * from the splitter's own place in the nearest picture above it. Its kind
 * is KIND_SPLITTER.
 */
class ThemeSplitter : public FX::FXSplitter, public ThemePlaced {
  FXDECLARE(ThemeSplitter)
protected:
  FX::FXint       offsetX;     // Column of the nearest picture above under the left edge
  FX::FXint       offsetY;     // Row of the same under the top edge
  FX::ThemeImage* backImage;   // Picture painted as background, owned; null when none
  FX::ThemeImage* secondImage; // Picture kept at the splitter's size, never painted, owned
protected:
  ThemeSplitter();
private:
  FX::ThemeImage* copyOf(FX::ThemeImage* picture);
  ThemeSplitter(const ThemeSplitter&) = delete;
  ThemeSplitter& operator=(const ThemeSplitter&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Colour painted where there is no picture
  static const FX::FXColor plainColor;

  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXSplitter::ID_LAST
  };

  /// Construct a splitter with the same arguments as FXSplitter; it takes
  /// its parent's background colour
  ThemeSplitter(FX::FXComposite* p, FX::FXObject* tgt = nullptr, FX::FXSelector sel = 0,
                FX::FXuint opts = FX::SPLITTER_NORMAL, FX::FXint x = 0, FX::FXint y = 0,
                FX::FXint w = 0, FX::FXint h = 0);

  /// Zero: the splitter takes the width it is given
  FX::FXint getDefaultWidth() override;

  /// Place the panes, then stretch the pictures to the splitter
  void layout() override;

  /// Copy two pictures (either may be null): the first is painted as the
  /// background, the second only kept at the splitter's size. Replaces and
  /// deletes the previous ones
  void setImages(FX::ThemeImage* first, FX::ThemeImage* second);

  /// The background picture, or null
  FX::ThemeImage* getBackImage() const { return backImage; }

  /// The second picture, or null
  FX::ThemeImage* getSecondImage() const { return secondImage; }

  /// Take a new offset from the parent and pass offsets on to the themed
  /// containers and tab books inside
  virtual void placeBackground(FX::FXWindow* parent);

  /// Take the place in the container's picture (placeBackground)
  void placeIn(FX::FXComposite* container) override { placeBackground(container); }

  /// The splitter's own offset, passed on to the panes
  void offsetForChildren(FX::FXint& ox, FX::FXint& oy) const override {
    ox = offsetX;
    oy = offsetY;
  }

  /// Column of the nearest picture above under the left edge
  FX::FXint getOffsetX() const { return offsetX; }

  /// Row of the nearest picture above under the top edge
  FX::FXint getOffsetY() const { return offsetY; }

  /// Delete both pictures
  virtual ~ThemeSplitter();
};

#endif
