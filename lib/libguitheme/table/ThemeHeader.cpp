/*
 * Header that paints the scheme's header gradient and its items into an off-screen image, then
 * copies it to the window in one operation. The gradient template is owned, and a copy scaled to
 * the header's thickness is rebuilt at each layout. create must run before painting so that the
 * image is realized, and layout keeps the image at the window's size. Items are ThemeHeaderItem,
 * so paint may cast them. A left press in the left edge zone of an item that follows hidden ones
 * resizes the nearest shown item instead.
 */
#include "lib/libguitheme/table/ThemeHeader.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/table/ThemeHeaderItem.h"

using namespace FX;

FXDEFMAP(ThemeHeader) ThemeHeaderMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeHeader::onPaint),
  FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, ThemeHeader::onLeftBtnPress),
};

FXIMPLEMENT(ThemeHeader, FXHeader, ThemeHeaderMap, ARRAYNUMBER(ThemeHeaderMap))

namespace {

// Width of the zone at an item's edges where a press starts a resize, as
// the toolkit's header measures it.
const FXint resizeZone = 4;

}  // namespace

ThemeHeader::ThemeHeader() : headerGradient(nullptr), scaledGradient(nullptr), backBuffer(nullptr) {}

ThemeHeader::ThemeHeader(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w,
                         FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXHeader(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb),
      headerGradient(nullptr),
      scaledGradient(nullptr),
      backBuffer(nullptr) {
  textColor = currentScheme->headerTextColor;
  hiliteColor = currentScheme->headerTextColor;
  borderColor = currentScheme->headerLineColor;
  // setGradient takes ownership of this copy of the scheme's header gradient.
  setGradient(new ThemeGradient(currentScheme->gradients[currentScheme->headerGradient]));
  // Starts at 2 by 2; layout resizes it to the window.
  backBuffer = new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2);
}

FXHeaderItem* ThemeHeader::createItem(const FXString& text, FXIcon* icon, FXint size, void* ptr) {
  return new ThemeHeaderItem(text, icon, size, ptr);
}

void ThemeHeader::create() {
  FXHeader::create();
  backBuffer->create();
}

void ThemeHeader::layout() {
  FXHeader::layout();
  if (headerGradient) {
    ThemeGradient* scaled = new ThemeGradient(*headerGradient);
    // Vertical headers shade across their width, horizontal ones down their height.
    scaled->scaleTo((options & HEADER_VERTICAL) ? width : height);
    delete scaledGradient;
    scaledGradient = scaled;
  }
  // At least one pixel each way, so an unsized header still gets a valid image.
  const FXint w = FXMAX(width, 1), h = FXMAX(height, 1);
  if (backBuffer->getWidth() != w || backBuffer->getHeight() != h) backBuffer->resize(w, h);
}

void ThemeHeader::setGradient(ThemeGradient* gradient) {
  delete headerGradient;
  delete scaledGradient;
  headerGradient = gradient;
  // Until the next layout rebuilds it, the scaled gradient is opaque black with no bands.
  scaledGradient = new ThemeGradient(FXRGBA(0, 0, 0, 255));
}

long ThemeHeader::onPaint(FXObject*, FXSelector, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  const FXint ex = event->rect.x, ey = event->rect.y, ew = event->rect.w, eh = event->rect.h;
  {
    // Only the exposed rectangle is refreshed in the image; the rest keeps what earlier paints
    // left, and the whole image is copied out below.
    FXDCWindow dc(backBuffer);
    dc.setFont(font);
    const FXint count = items.no();
    if (options & HEADER_VERTICAL) {
      scaledGradient->paintHorizontal(dc, ex, ey, ew, eh);
      for (FXint i = 0; i < count; ++i) {
        ThemeHeaderItem* item = static_cast<ThemeHeaderItem*>(items[i]);
        const FXint iy = pos + item->getPos(), size = item->getSize();
        // Items wholly outside the exposed band are skipped.
        if (iy >= ey + eh || iy + size <= ey) continue;
        if (item->isPressed()) {
          drawSunkenRectangle(dc, 0, iy, width, size);
          if (options & FRAME_THICK) drawSunkenRectangle(dc, 1, iy + 1, width - 2, size - 2);
        } else {
          drawRaisedRectangle(dc, 0, iy, width, size);
          if (options & FRAME_THICK) drawRaisedRectangle(dc, 1, iy + 1, width - 2, size - 2);
        }
        item->drawItem(this, dc, 0, iy, width, size);
      }
    } else {
      scaledGradient->paintVertical(dc, ex, ey, ew, eh);
      dc.setForeground(currentScheme->headerLineColor);
      if (count > 0) {
        const FXint first = pos + items[0]->getPos();
        const FXint end = pos + items[count - 1]->getPos() + items[count - 1]->getSize();
        // Outlines the empty strips before the first item and after the last when they are
        // exposed; a first item at 0 leaves no strip to draw.
        if (ex < first && first >= 1) dc.drawRectangle(0, 0, first, height);
        if (ex + ew > end && end < width) dc.drawRectangle(end, 0, width - end, height);
      }
      for (FXint i = 0; i < count; ++i) {
        ThemeHeaderItem* item = static_cast<ThemeHeaderItem*>(items[i]);
        const FXint ix = pos + item->getPos(), size = item->getSize();
        if (ix >= ex + ew || ix + size <= ex) continue;
        dc.setForeground(currentScheme->headerLineColor);
        dc.drawRectangle(ix, 0, size, height - 1);
        item->drawItem(this, dc, ix, 0, size, height);
      }
    }
  }
  FXDCWindow dc(this, const_cast<FXEvent*>(event));
  dc.drawImage(backBuffer, 0, 0);
  return 1;
}

long ThemeHeader::onLeftBtnPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const bool vertical = (options & HEADER_VERTICAL) != 0;
  FXint& coord = vertical ? event->win_y : event->win_x;
  const FXint at = getItemAt(coord);
  if (!isEnabled() || !(options & HEADER_RESIZE) || at <= 0 || at >= items.no()) {
    return FXHeader::onLeftBtnPress(sender, sel, ptr);
  }
  const FXint start = pos + items[at]->getPos();
  const bool rightZone = start + items[at]->getSize() - resizeZone < coord;
  // Only a press inside the first resizeZone pixels of an item whose left neighbour is hidden is
  // redirected: for an item at 100 of size 80, that is x 100 to 103.
  if (rightZone || coord >= start + resizeZone || items[at - 1]->getSize() > 0) {
    return FXHeader::onLeftBtnPress(sender, sel, ptr);
  }
  // The item just before is hidden: resize the nearest one shown.
  FXint shown = at - 2;
  while (shown >= 0 && items[shown]->getSize() <= 0) --shown;
  // Every earlier item is hidden too, so the press is consumed with nothing done.
  if (shown < 0) return 1;
  // Press it at its own right edge, where the toolkit starts a resize,
  // then move the grab point back to where the pointer really is.
  const FXint real = coord;
  coord = start - 1;
  const long handled = FXHeader::onLeftBtnPress(sender, sel, ptr);
  coord = real;
  // For example, with start 100 and the pointer at 102, the toolkit saw 99, so offset grows by 3
  // and the dragged edge follows the real pointer.
  if (active == shown) offset += real - (start - 1);
  return handled;
}

ThemeHeader::~ThemeHeader() {
  delete backBuffer;
  delete scaledGradient;
  delete headerGradient;
}
