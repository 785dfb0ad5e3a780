#ifndef SELVAR_THEMEIMAGE_H
#define SELVAR_THEMEIMAGE_H

#include <fox-1.6/fx.h>

#include <vector>

namespace FX {

/*
 * The picture a themed widget paints itself with: 32-bit RGBA client
 * pixels, with two additions over the toolkit's image.
 *
 * Stretch marks. decode() reads column ("H") and row ("V") marks from the
 * picture's file name, as in "bouton.H15.H65.V18.V25.V40.V46.png". Each
 * mark list, closed by the width (height), cuts the picture into bands;
 * even bands are kept pixel for pixel, odd bands are widened by stretch().
 * A direction whose list does not end on the current size (after a crop,
 * rotation, shear or resize) no longer stretches.
 *
 * Image tree. Each image sits at (x, y) inside its parent image, mirroring
 * the widget tree. The device bitmap that FXDCWindow::drawArea copies from
 * holds the composite: where the image is transparent its ancestors show
 * through, and where every level is transparent, the back colour.
 *
 * Everything that changes what the image shows only drops the device
 * bitmap; the next create() composes it again. The device bitmap itself is
 * the toolkit image's (an X pixmap, or a GDI bitmap on Windows).
 */
class ThemeImage : public FXImage {
  FXDECLARE(ThemeImage)
protected:
  ThemeImage*        parent;     // Image this one is composited over
  ThemeImage*        first;      // First child
  ThemeImage*        last;       // Last child
  ThemeImage*        next;       // Next sibling
  ThemeImage*        prev;       // Previous sibling
  FXint              x;          // Column of the parent covered by column 0
  FXint              y;          // Row of the parent covered by row 0
  FXColor            backColor;  // Colour under the whole stack
  std::vector<FXint> hmark;      // Column marks, closed by the width
  std::vector<FXint> vmark;      // Row marks, closed by the height
  FXint              minWidth;   // Smallest width stretch accepts
  FXint              minHeight;  // Smallest height stretch accepts
protected:
  ThemeImage();
  void unlink();
  void place(FXint& position, FXint value);
  void reallocPixels(FXint w, FXint h, bool fatal);
  void resample(FXint w, FXint h, bool keepBitmap);
  void shearLines(FXint shear, FXColor color, bool horizontal);
private:
  ThemeImage(const ThemeImage&) = delete;
public:
  /// Options of a widget's own image: the pixels stay after create() (the
  /// tree composes them again at every re-creation), and the toolkit's two
  /// shared-memory bits
  static constexpr FXuint sharedKeep = IMAGE_KEEP | IMAGE_SHMI | IMAGE_SHMP;

  /// Image of w x h pixels over the given pixels; with IMAGE_OWNED and no
  /// pixels, a buffer of its own is allocated
  ThemeImage(FXApp* a, const FXColor* pix = nullptr, FXuint opts = 0, FXint w = 1, FXint h = 1);

  /// Take the pixels, size, marks and smallest size of another image; the
  /// tree place, back colour and device bitmap stay
  ThemeImage& operator=(const ThemeImage& source);

  /// Read the stretch marks from a file name; call once the pixels are loaded
  void decode(const FXString& name);

  /// Rebuild the pixels at a new size, widening only the marked bands
  void stretch(FXint w, FXint h);

  /// Move under another parent image; null makes a root
  void setParent(ThemeImage* p);

  /// Place column 0 over the parent's column nx (negative values store 0)
  void setX(FXint nx);

  /// Place row 0 over the parent's row ny (negative values store 0)
  void setY(FXint ny);

  /// Change the colour shown where the whole stack is transparent
  virtual void setBackColor(FXColor color);

  /// Parent image, or null
  ThemeImage* getParent() const { return parent; }

  /// First child image, or null
  ThemeImage* getFirst() const { return first; }

  /// Last child image, or null
  ThemeImage* getLast() const { return last; }

  /// Next sibling, or null
  ThemeImage* getNext() const { return next; }

  /// Previous sibling, or null
  ThemeImage* getPrev() const { return prev; }

  /// Column of the parent under column 0
  FXint getX() const { return x; }

  /// Row of the parent under row 0
  FXint getY() const { return y; }

  /// Colour under the whole stack
  FXColor getBackColor() const { return backColor; }

  /// Column marks, closed by the width; empty before decode
  const std::vector<FXint>& getHMarks() const { return hmark; }

  /// Row marks, closed by the height; empty before decode
  const std::vector<FXint>& getVMarks() const { return vmark; }

  /// Smallest width stretch accepts
  FXint getMinWidth() const { return minWidth; }

  /// Smallest height stretch accepts
  FXint getMinHeight() const { return minHeight; }

  /// Compose the image over its ancestors into the device bitmap
  virtual void render();

  /// Resample pixels and marks to w x h with a gamma-correct box filter
  /// (the quality argument is not used), then drop the device bitmap
  virtual void scale(FXint w, FXint h, FXint quality = 0);

  /// Resample pixels and marks like scale, keeping the device bitmap
  virtual void scalePixels(FXint w, FXint h);

  /// Change the size of the pixel buffer only; the device bitmap is kept
  virtual void resize2(FXint w, FXint h);

  /// Scale both sides by a factor
  void scaleBy(FXfloat factor);

  /// Scale to fit inside w x h, keeping the aspect ratio
  void adjustTo(FXint w, FXint h);

  /// Mirror horizontally and/or vertically
  virtual void mirror(bool horizontal, bool vertical);

  /// Rotate by a multiple of 90 degrees, counter-clockwise
  virtual void rotate(FXint degrees);

  /// Keep the rectangle x, y, w, h; what lies outside the old image takes color
  virtual void crop(FXint cx, FXint cy, FXint w, FXint h, FXColor color = 0);

  /// Every pixel becomes color
  virtual void fill(FXColor color);

  /// Move every byte towards color; factor 255 keeps the pixel, 0 gives the colour
  virtual void fade(FXColor color, FXint factor = 255);

  /// Shear horizontally by shear/256 pixels, widening the image
  virtual void xshear(FXint shear, FXColor color = 0);

  /// Shear vertically by shear/256 pixels, heightening the image
  virtual void yshear(FXint shear, FXColor color = 0);

  /// Fill with a left-to-right gradient
  virtual void hgradient(FXColor left, FXColor right);

  /// Fill with a top-to-bottom gradient
  virtual void vgradient(FXColor top, FXColor bottom);

  /// Fill with a gradient between four corner colours
  virtual void gradient(FXColor topleft, FXColor topright, FXColor bottomleft, FXColor bottomright);

  /// Composite every pixel over color by its own alpha
  virtual void blend(FXColor color);

  /// Print both mark lists on the standard output
  void dumpMarks() const;

  /// Print the tree below this image on the standard output
  void dumpTree() const;

  /// Drop the device bitmap, free owned pixels and leave the tree
  virtual ~ThemeImage();
};

}

#endif
