#ifndef SELVAR_THEMEPACKER_H
#define SELVAR_THEMEPACKER_H

#include <fox-1.6/fx.h>

#include "lib/libguitheme/layout/ThemePlaced.h"

namespace FX {
class ThemeImage;
}

/*
 * The base of the themed layout containers: a toolkit packer that may own
 * a background picture, stretched to its size, which every themed widget
 * inside it (at any depth) shows the part of that lies behind it. A widget
 * with its own picture (a button, a nested container) has that picture
 * composited over the background.
 *
 * Each container knows its offset: where its left and top edges lie inside
 * the nearest background picture above it. A container with a picture of
 * its own hands its children offsets counted from its own origin; one
 * without hands them its own offset plus their place. The offsets are
 * passed down after every layout by the subclasses (ThemeVerticalFrame,
 * ThemeHorizontalFrame, ThemeMatrix, ThemeSwitcher); ThemePacker itself
 * lays out as the toolkit packer and passes nothing down.
 *
 * The themed children take their place in the picture through ThemePlaced;
 * other windows are left alone. Its kind is KIND_CONTAINER.
 */
class ThemePacker : public FX::FXPacker, public ThemePlaced {
  FXDECLARE(ThemePacker)
protected:
  FX::FXint       offsetX;   // Column of the nearest picture above under the left edge
  FX::FXint       offsetY;   // Row of the nearest picture above under the top edge
  FX::ThemeImage* backImage; // Own background picture, owned; null when none
protected:
  ThemePacker();
  void layoutFrame(bool vertical);
  FX::FXint frameLength(bool vertical);
  FX::FXint frameBreadth(bool vertical);
  void finishLayout();
  static FX::FXint shareSpace(FX::FXint natural, FX::FXint remain, FX::FXint sum, FX::FXint count,
                              FX::FXint& carry);
private:
  ThemePacker(const ThemePacker&) = delete;
  ThemePacker& operator=(const ThemePacker&) = delete;
public:
  long onPaint(FX::FXObject*, FX::FXSelector, void*);
public:
  /// Message identifiers; a derived class numbers its own from ID_LAST
  enum {
    ID_LAST = FX::FXPacker::ID_LAST
  };

  /// Construct a packer with the same arguments as FXPacker; it takes its
  /// parent's background colour
  ThemePacker(FX::FXComposite* p, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0,
              FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_SPACING,
              FX::FXint pr = FX::DEFAULT_SPACING, FX::FXint pt = FX::DEFAULT_SPACING,
              FX::FXint pb = FX::DEFAULT_SPACING, FX::FXint hs = FX::DEFAULT_SPACING,
              FX::FXint vs = FX::DEFAULT_SPACING);

  /// Create the window, then every child
  void create() override;

  /// Enable the themed children that can be disabled (containers, buttons,
  /// splitters, text fields, combo boxes, tab books, check buttons); the
  /// container itself and its labels stay as they are
  void enable() override;

  /// Disable the same children as enable
  void disable() override;

  /// Give the container a background picture made from a master (its
  /// pixels are shared when it has no stretch marks, copied when it has);
  /// null removes it. Replaces and deletes any previous one
  void setBack(FX::ThemeImage* master);

  /// The container's own background picture, or null
  FX::ThemeImage* getBack() const { return backImage; }

  /// The first background picture found from a window up its parents: a
  /// container's own picture or a tab book's page picture
  static FX::ThemeImage* findBackImage(FX::FXWindow* window);

  /// Drop the device bitmaps of every picture composited over an image, at
  /// any depth, so that they are composed again from its new pixels
  static void dropComposites(FX::ThemeImage* image);

  /// Where the children's offsets are counted from: the origin of the
  /// container's own picture, or else its own offset; 0, 0 for any window
  /// that is not a themed container
  static void childOrigin(const FX::FXWindow* container, FX::FXint& ox, FX::FXint& oy);

  /// The offset a window hands the containers, splitters and tab books
  /// placed in it (ThemePlaced::offsetForChildren); 0, 0 for a window that
  /// is no themed widget
  static void childOffset(const FX::FXWindow* window, FX::FXint& ox, FX::FXint& oy);

  /// Hand one child of a container its place in the background picture;
  /// a window that is no themed widget is left alone
  static void placeChild(FX::FXWindow* child, FX::FXComposite* container);

  /// Read the picture's pixels under the four corners of a rectangle
  /// (top-left, top-right, bottom-left, bottom-right); a corner outside
  /// the picture keeps its colour
  static void sampleCorners(const FX::ThemeImage* image, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h,
                            FX::FXColor corners[4]);

  /// Store a window's new offset (the parent's child offset plus its place)
  /// and repaint it; false, and nothing done, when the offset is unchanged
  static bool takeOffset(FX::FXWindow* window, FX::FXWindow* parent, FX::FXint& offsetX, FX::FXint& offsetY);

  /// Move a window's own picture to a new offset in the picture above: the
  /// pictures composited over it are composed again and the themed
  /// children repainted (their places inside it have not changed)
  static void movePicture(FX::ThemeImage* picture, FX::FXComposite* owner, FX::FXint x, FX::FXint y);

  /// True when a picture has stretch marks in either direction
  static bool hasMarks(const FX::ThemeImage* picture);

  /// Draw the part of a picture under a rectangle, the picture's (ox, oy)
  /// at the drawing's (0, 0); false, and nothing drawn, without a picture
  static bool drawPicture(FX::FXDC& dc, FX::ThemeImage* picture, FX::FXint ox, FX::FXint oy,
                          const FX::FXRectangle& r);

  /// Take a new offset from the parent and pass offsets on to the children
  virtual void placeBackground(FX::FXWindow* parent);

  /// Take the place in the container's picture (placeBackground)
  void placeIn(FX::FXComposite* container) override { placeBackground(container); }

  /// Offsets counted from the own picture's origin, or the own offset
  void offsetForChildren(FX::FXint& ox, FX::FXint& oy) const override;

  /// The own background picture, or null
  FX::ThemeImage* pictureForChildren() const override { return backImage; }

  /// Stretch the own picture to the container and place every child in it;
  /// run at the end of each layout of a container that has a picture
  void layoutBackground();

  /// Column of the nearest picture above under the left edge
  FX::FXint getOffsetX() const { return offsetX; }

  /// Row of the nearest picture above under the top edge
  FX::FXint getOffsetY() const { return offsetY; }

  /// Delete the own picture
  virtual ~ThemePacker();
};

#endif
