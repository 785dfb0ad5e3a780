#include "lib/libguitheme/layout/ThemeTabBook.h"

#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"

using namespace FX;

FXDEFMAP(ThemeTabBook) ThemeTabBookMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeTabBook::onPaint),
};

FXIMPLEMENT(ThemeTabBook, FXTabBook, ThemeTabBookMap, ARRAYNUMBER(ThemeTabBookMap))

ThemeTabBook::ThemeTabBook() : offsetX(0), offsetY(0), pageImage(nullptr), pageOffsetX(0), pageOffsetY(0) {}

ThemeTabBook::ThemeTabBook(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTabBook(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb), offsetX(0), offsetY(0), pageImage(nullptr),
      pageOffsetX(0), pageOffsetY(0) {
  setThemeKind(this, KIND_TABBOOK);
  setBackColor(p->getBackColor());
}

void ThemeTabBook::setPageImage(ThemeImage* picture) {
  delete pageImage;
  pageImage = nullptr;
  update();
  if (!picture) return;
  ThemeImage* image;
  if (ThemePacker::hasMarks(picture)) {
    image = new ThemeImage(getApp(), nullptr, ThemeImage::sharedKeep, 1, 1);
    *image = *picture;
  } else {
    image = new ThemeImage(getApp(), picture->getData(), ThemeImage::sharedKeep,
                           picture->getWidth(), picture->getHeight());
  }
  image->setBackColor(getBackColor());
  switch (themeKind(getParent())) {
    case KIND_CONTAINER: case KIND_SPLITTER: case KIND_TABBOOK:
      image->setParent(ThemePacker::findBackImage(getParent()));
      break;
    default:
      break;
  }
  pageImage = image;
}

// With a page picture the children count from the pages' origin, which
// is the picture's; without one they count, as in a container without a
// picture, from the tab book's own place.
FXint ThemeTabBook::childOffsetX() const {
  return pageImage ? -pageOffsetX : offsetX;
}

FXint ThemeTabBook::childOffsetY() const {
  return pageImage ? -pageOffsetY : offsetY;
}

void ThemeTabBook::layout() {
  FXTabBook::layout();
  if (!pageImage) return;
  FXWindow* tab = getFirst();
  FXWindow* page = tab ? tab->getNext() : nullptr;
  if (page && ThemePacker::hasMarks(pageImage)) {
    const FXint w = pageImage->getWidth(), h = pageImage->getHeight();
    pageImage->stretch(page->getWidth(), page->getHeight());
    if (w != pageImage->getWidth() || h != pageImage->getHeight()) ThemePacker::dropComposites(pageImage);
  }
  // The pages' own place, not the first tab's size: tabs of unequal
  // widths, padding, and tabs below or on the right move the pages too.
  pageOffsetX = page ? page->getX() : 0;
  pageOffsetY = page ? page->getY() : 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext()) ThemePacker::placeChild(child, this);
}

long ThemeTabBook::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXRectangle& r = event->rect;
  if (pageImage && !pageImage->id()) pageImage->create();
  FXDCWindow dc(this, event);
  if (!ThemePacker::drawPicture(dc, ThemePacker::findBackImage(getParent()), offsetX, offsetY, r)) {
    dc.setForeground(backColor);
    dc.fillRectangle(r.x, r.y, r.w, r.h);
    drawFrame(dc, 0, 0, width, height);
  }
  return 1;
}

// With a page picture the children are placed in it at layout; without
// one the pages and tabs follow the tab book's place in the picture above.
void ThemeTabBook::placeBackground(FXWindow* parent) {
  if (ThemePacker::takeOffset(this, parent, offsetX, offsetY)) {
    if (pageImage) {
      ThemePacker::movePicture(pageImage, this, offsetX, offsetY);
      return;
    }
  } else if (pageImage) {
    return;
  }
  for (FXWindow* child = getFirst(); child; child = child->getNext()) {
    const ThemeKind kind = themeKind(child);
    if (kind == KIND_CONTAINER || kind == KIND_TABITEM) ThemePacker::placeChild(child, this);
  }
}

ThemeTabBook::~ThemeTabBook() {
  delete pageImage;
}
