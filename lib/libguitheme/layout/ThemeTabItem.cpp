/*
 * Draws one tab of a ThemeTabBook into its own off-screen image, then copies that image to the
 * window with a single drawImage. Each tab owns two gradient templates, plus copies of them that
 * layout rescales to the tab's height. Painting picks the active or the inactive copy by comparing
 * the tab's index with the tab bar's current index. The corner sample, refreshed through
 * adaptToBackground, supplies the background colours under the rounded frame. The static
 * lastCurrentTab is shared by all tabs, so when a top or left tab paints as current, the tab
 * remembered before it is repainted.
 */
#include "lib/libguitheme/layout/ThemeTabItem.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/engine/ToolkitLook.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"
#include "lib/libguitheme/layout/ThemeTabBook.h"

using namespace FX;

FXDEFMAP(ThemeTabItem) ThemeTabItemMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeTabItem::onPaint),
};

FXIMPLEMENT(ThemeTabItem, FXTabItem, ThemeTabItemMap, ARRAYNUMBER(ThemeTabItemMap))

FXint ThemeTabItem::lastCurrentTab = 0;

namespace {

// Until a program gives its own, tabs are opaque black.
ThemeGradient* blackGradient() {
  // Each call allocates a separate gradient, so no two members share one and each can be deleted
  // on its own.
  return new ThemeGradient(FXRGB(0, 0, 0));
}

}  // namespace

ThemeTabItem::ThemeTabItem()
    : activeGradient(nullptr), scaledActive(nullptr), inactiveGradient(nullptr), scaledInactive(nullptr),
      backBuffer(nullptr) {}

// The scaled gradients stay null until the first layout, so a paint before then fills with the
// top-left corner colour. The 2x2 buffer is only a start, because layout resizes it to the tab.
ThemeTabItem::ThemeTabItem(FXTabBar* p, const FXString& text, FXIcon* ic, FXuint opts, FXint x, FXint y,
                           FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTabItem(p, text, ic, opts, x, y, w, h, pl, pr, pt, pb),
      activeGradient(blackGradient()), scaledActive(nullptr), inactiveGradient(blackGradient()),
      scaledInactive(nullptr),
      corners(p->getBackColor()),
      backBuffer(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {
  setThemeKind(this, KIND_TABITEM);
  setTextColor(currentScheme->labelTextColor);
  setBorderColor(currentScheme->tabColor);
  lastCurrentTab = 0;
}

void ThemeTabItem::create() {
  FXTabItem::create();
  // onPaint opens a device context on the buffer, so the buffer's server-side image is created
  // together with the tab.
  backBuffer->create();
}

// Takes ownership of given and deletes both old gradients. The scaled slot gets a fresh black
// gradient, not null. Layout later passes it to ThemeGradient::rescale together with the new
// template.
void ThemeTabItem::replace(ThemeGradient*& kept, ThemeGradient*& scaled, ThemeGradient* given) {
  delete kept;
  delete scaled;
  kept = given;
  scaled = blackGradient();
}

void ThemeTabItem::setActiveGradient(ThemeGradient* gradient) {
  replace(activeGradient, scaledActive, gradient);
  update();
}

void ThemeTabItem::setInactiveGradient(ThemeGradient* gradient) {
  replace(inactiveGradient, scaledInactive, gradient);
  update();
}

void ThemeTabItem::layout() {
  ThemeGradient::rescale(scaledActive, activeGradient, height);
  ThemeGradient::rescale(scaledInactive, inactiveGradient, height);
  FXTabItem::layout();
  // The image is resized only when the size differs, and FXMAX keeps it at least 1x1. For example,
  // a 0x22 tab gets a 1x22 buffer.
  if (backBuffer->getWidth() != width || backBuffer->getHeight() != height) {
    backBuffer->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
}

// Without a page picture the tab book stands where its parent put it in
// the picture above, and its tabs with it.
void ThemeTabItem::adaptToBackground(FXComposite* container) {
  // The offsets stay 0 when the container is not a ThemeTabBook, or when the book has its own page
  // picture. The tab is repainted only when corners.adapt reports a change.
  FXint dx = 0, dy = 0;
  const ThemeTabBook* book = dynamic_cast<const ThemeTabBook*>(container);
  if (book && !book->getPageImage()) {
    dx = book->getOffsetX();
    dy = book->getOffsetY();
  }
  if (corners.adapt(this, container, dx, dy)) update();
}

// Tabs and pages alternate among the tab book's children.
FXint ThemeTabItem::index() const {
  FXint position = 0;
  // Counts the siblings before this tab. Since tabs and pages alternate, position 4 (the third
  // tab) gives index 2.
  for (const FXWindow* w = getParent()->getFirst(); w && w != this; w = w->getNext()) ++position;
  return position / 2;
}

// The tab that was current before is painted again as it now is.
void ThemeTabItem::forgetCurrent(FXint i, FXEvent* event) {
  // The old tab is found at child position 2 * lastCurrentTab. It is repainted with the same event
  // only if it is a created ThemeTabItem other than this one. It then paints as not current,
  // because the tab bar's current index now differs from its own.
  if (i == lastCurrentTab) return;
  FXWindow* old = getParent()->childAtIndex(2 * lastCurrentTab);
  lastCurrentTab = i;
  ThemeTabItem* item = dynamic_cast<ThemeTabItem*>(old);
  if (item && item != this && item->id()) item->handle(this, FXSEL(SEL_PAINT, 0), event);
}

void ThemeTabItem::drawOutline(FXDCWindow& dc, bool current, FXint i) {
  const FXint w = width, h = height;
  const ThemeGradient* shade = current ? (scaledActive ? scaledActive : activeGradient)
                                       : (scaledInactive ? scaledInactive : inactiveGradient);
  const FXColor inner[4] = {shade->firstColor(), shade->firstColor(), shade->lastColor(), shade->lastColor()};
  auto line = [&dc](FXColor color, FXint x1, FXint y1, FXint x2, FXint y2) {
    dc.setForeground(color);
    drawLineInclusive(dc, x1, y1, x2, y2);
  };
  // Only the three placement bits are tested. Having none of them set, or several, falls to the
  // rounded top frame.
  switch (options & (TAB_LEFT | TAB_RIGHT | TAB_BOTTOM)) {
    case TAB_LEFT:
      drawLeftRoundFrame(dc, 0, 0, w - 1, h, corners.colors, inner, borderColor);
      if (current && i == 0) line(borderColor, w - 1, 0, w - 1, 0);
      break;
    case TAB_RIGHT:
      line(hiliteColor, 0, 0, w - 3, 0);
      line(hiliteColor, w - 2, 1, w - 2, 1);
      line(shadowColor, w - 2, 2, w - 2, h - 4);
      line(shadowColor, 0, h - 2, w - 3, h - 2);
      line(borderColor, w - 1, 3, w - 1, h - 4);
      line(borderColor, w - 2, h - 3, w - 2, h - 2);
      line(borderColor, 0, h - 1, w - 3, h - 1);
      break;
    case TAB_BOTTOM:
      line(hiliteColor, 0, 0, 0, h - 4);
      line(hiliteColor, toolkitBottomTabCornerX, h - 3, toolkitBottomTabCornerX, h - 3);
      line(hiliteColor, 1, h - 2, 1, h - 2);
      line(shadowColor, 2, h - 2, w - 4, h - 2);
      line(shadowColor, w - 2, 0, w - 2, h - 4);
      line(shadowColor, w - 1, 0, w - 1, 0);
      line(borderColor, 3, h - 1, w - 4, h - 1);
      line(borderColor, w - 3, h - 2, w - 3, h - 2);
      line(borderColor, w - 2, h - 3, w - 2, h - 3);
      line(borderColor, w - 1, 1, w - 1, h - 4);
      break;
    default:
      drawTopRoundFrame(dc, 0, 0, w, h - 1, corners.colors, inner, currentScheme->tabColor);
      if (current && i == 0) line(currentScheme->tabColor, 0, h - 1, 0, h - 1);
      break;
  }
}

// Icon, text and focus as the toolkit's tab places and draws them.
void ThemeTabItem::drawContent(FXDCWindow& dc) {
  FXint tw = 0, th = 0, iw = 0, ih = 0, tx, ty, ix, iy;
  if (!label.empty()) {
    tw = labelWidth(label);
    th = labelHeight(label);
  }
  if (icon) {
    iw = icon->getWidth();
    ih = icon->getHeight();
  }
  just_x(tx, ix, tw, iw);
  just_y(ty, iy, th, ih);
  if (icon) {
    if (isEnabled()) dc.drawIcon(icon, ix, iy);
    else dc.drawIconSunken(icon, ix, iy);
  }
  dc.setFont(font);
  if (isEnabled()) {
    if (!label.empty()) {
      dc.setForeground(textColor);
      drawLabel(dc, label, hotoff, tx, ty, tw, th);
    }
    if (hasFocus()) dc.drawFocusRectangle(border + 1, border + 1, width - 2 * border - 2, height - 2 * border - 2);
  } else if (!label.empty()) {
    dc.setForeground(hiliteColor);
    drawLabel(dc, label, hotoff, tx + 1, ty + 1, tw, th);
    dc.setForeground(shadowColor);
    drawLabel(dc, label, hotoff, tx, ty, tw, th);
  }
}

long ThemeTabItem::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXint i = index();
  const FXTabBar* book = static_cast<const FXTabBar*>(getParent());
  const bool current = i == book->getCurrent();
  {
    FXDCWindow dc(backBuffer);
    // Before the first layout both scaled gradients are null. The buffer is then filled, only over
    // the exposed rectangle, with the top-left corner colour.
    const ThemeGradient* shade = current ? scaledActive : scaledInactive;
    if (shade) {
      shade->paintVertical(dc, 0, 0, width, height);
    } else {
      dc.setForeground(corners.colors[CORNER_TOPLEFT]);
      dc.fillRectangle(event->rect.x, event->rect.y, event->rect.w, event->rect.h);
    }
    const FXuint placement = options & (TAB_LEFT | TAB_RIGHT | TAB_BOTTOM);
    if (current && (placement == TAB_TOP || placement == TAB_LEFT)) forgetCurrent(i, event);
    drawOutline(dc, current, i);
    drawContent(dc);
  }
  // The buffer's context closes at the end of the block above, before the finished image is copied
  // to the window.
  FXDCWindow dc(this, event);
  dc.drawImage(backBuffer, 0, 0);
  return 1;
}

ThemeTabItem::~ThemeTabItem() {
  delete backBuffer;
  delete activeGradient;
  delete scaledActive;
  delete inactiveGradient;
  delete scaledInactive;
}
