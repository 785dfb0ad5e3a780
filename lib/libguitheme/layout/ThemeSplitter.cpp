/*
 * Paints the splitter from an owned copy of a picture, or from plain colour where there is none,
 * and passes offsets down to the themed containers and tab books in its panes. setImages makes the
 * copies, layout stretches the marked ones after the toolkit places the panes, and onPaint draws
 * whatever part of the background picture covers the exposed rectangle.
 */
#include "lib/libguitheme/layout/ThemeSplitter.h"

#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"

using namespace FX;

FXDEFMAP(ThemeSplitter) ThemeSplitterMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeSplitter::onPaint),
};

FXIMPLEMENT(ThemeSplitter, FXSplitter, ThemeSplitterMap, ARRAYNUMBER(ThemeSplitterMap))

const FXColor ThemeSplitter::plainColor = FXRGB(0xB4, 0xB4, 0xB4);

ThemeSplitter::ThemeSplitter() : offsetX(0), offsetY(0), backImage(nullptr), secondImage(nullptr) {}

ThemeSplitter::ThemeSplitter(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts,
                             FXint x, FXint y, FXint w, FXint h)
    : FXSplitter(p, tgt, sel, opts, x, y, w, h), offsetX(0), offsetY(0), backImage(nullptr),
      secondImage(nullptr) {
  setThemeKind(this, KIND_SPLITTER);
  setBackColor(p->getBackColor());
}

FXint ThemeSplitter::getDefaultWidth() {
  return 0;
}

// Returns a new picture that the caller owns, built by assigning the source onto a 1x1 placeholder
// and then given the splitter's back colour; a null source gives null.
ThemeImage* ThemeSplitter::copyOf(ThemeImage* picture) {
  if (!picture) return nullptr;
  ThemeImage* image = new ThemeImage(getApp(), nullptr, ThemeImage::sharedKeep, 1, 1);
  *image = *picture;
  image->setBackColor(getBackColor());
  return image;
}

void ThemeSplitter::setImages(ThemeImage* first, ThemeImage* second) {
  delete backImage;
  delete secondImage;
  // Both fields are null before the copies are built, so neither one points at a deleted picture
  // in the meantime.
  backImage = nullptr;
  secondImage = nullptr;
  backImage = copyOf(first);
  secondImage = copyOf(second);
  update();
}

void ThemeSplitter::layout() {
  // The toolkit layout runs first so that width and height are final before the pictures are
  // stretched; pictures without marks keep their size.
  FXSplitter::layout();
  if (backImage && ThemePacker::hasMarks(backImage)) backImage->stretch(width, height);
  if (secondImage && ThemePacker::hasMarks(secondImage)) secondImage->stretch(width, height);
}

long ThemeSplitter::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXRectangle& r = event->rect;
  FXDCWindow dc(this, event);
  if (backImage) {
    if (backImage->getWidth() != width || backImage->getHeight() != height) backImage->stretch(width, height);
    if (!backImage->id()) backImage->create();
    // A picture without marks keeps its size: plain colour beyond it.
    const FXint w = FXMIN(r.x + r.w, backImage->getWidth()) - r.x;
    const FXint h = FXMIN(r.y + r.h, backImage->getHeight()) - r.y;
    if (w < r.w || h < r.h) {
      dc.setForeground(plainColor);
      dc.fillRectangle(r.x, r.y, r.w, r.h);
    }
    if (w > 0 && h > 0) dc.drawArea(backImage, r.x, r.y, w, h, r.x, r.y);
  } else {
    dc.setForeground(plainColor);
    dc.fillRectangle(r.x, r.y, r.w, r.h);
  }
  return 1;
}

// Only containers and tab books inside are placed: the splitter's own
// picture is not theirs to show.
void ThemeSplitter::placeBackground(FXWindow* parent) {
  // The result is not used: the containers and tab books are placed again even when the splitter's
  // own offset is unchanged.
  ThemePacker::takeOffset(this, parent, offsetX, offsetY);
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    const ThemeKind kind = themeKind(child);
    if (kind == KIND_CONTAINER || kind == KIND_TABBOOK) ThemePacker::placeChild(child, this);
  }
}

ThemeSplitter::~ThemeSplitter() {
  delete backImage;
  delete secondImage;
}
