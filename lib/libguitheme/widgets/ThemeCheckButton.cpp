/*
 * Draws a toolkit check button over the themed containers' background picture. The constructor
 * makes a 2-by-2 off-screen image, and layout keeps it at the widget's size. adaptToBackground
 * records where the button lies in the nearest picture and repaints when that changes. onPaint
 * composes picture, box, text and frame into the image and then copies it to the window in one
 * call. create must run before painting, because it is what creates the off-screen image on the
 * server.
 */
#include "lib/libguitheme/widgets/ThemeCheckButton.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ToolkitLook.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"

using namespace FX;

// Only painting is overridden; every other message is looked up in FXCheckButton's map.
FXDEFMAP(ThemeCheckButton) ThemeCheckButtonMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeCheckButton::onPaint),
};

FXIMPLEMENT(ThemeCheckButton, FXCheckButton, ThemeCheckButtonMap, ARRAYNUMBER(ThemeCheckButtonMap))

namespace {

// The toolkit's box is 13 pixels square, whatever its style.
const FXint boxSize = 13;

// Narrows the coordinates to FXSegment's short fields, so a value outside the short range would
// wrap.
FXSegment segment(FXint x1, FXint y1, FXint x2, FXint y2) {
  FXSegment s;
  s.x1 = static_cast<FXshort>(x1);
  s.y1 = static_cast<FXshort>(y1);
  s.x2 = static_cast<FXshort>(x2);
  s.y2 = static_cast<FXshort>(y2);
  return s;
}

}  // namespace

ThemeCheckButton::ThemeCheckButton() : offsetX(0), offsetY(0), backBuffer(nullptr) {}

// The off-screen image starts at 2 by 2 pixels and gets the widget's size only in layout. The
// background colour is copied from the parent once, here.
ThemeCheckButton::ThemeCheckButton(FXComposite* p, const FXString& text, FXObject* tgt, FXSelector sel,
                                   FXuint opts, FXint x, FXint y, FXint w, FXint h,
                                   FXint pl, FXint pr, FXint pt, FXint pb)
    : FXCheckButton(p, text, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb), offsetX(0), offsetY(0),
      backBuffer(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {
  setTextColor(currentScheme->labelTextColor);
  setThemeKind(this, KIND_CHECKBUTTON);
  setBackColor(p->getBackColor());
}

void ThemeCheckButton::create() {
  FXCheckButton::create();
  backBuffer->create();
}

void ThemeCheckButton::layout() {
  FXCheckButton::layout();
  // Resizes only when the size has changed. FXMAX keeps the image at least 1 by 1 while the widget
  // is still 0 by 0.
  if (backBuffer->getWidth() != width || backBuffer->getHeight() != height) {
    backBuffer->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
}

void ThemeCheckButton::adaptToBackground(FXComposite* container) {
  FXint ox, oy;
  // The offset is the origin ThemePacker::childOrigin reports plus the button's place in the
  // container: origin (40, 8) with xpos 12 and ypos 30 gives (52, 38). A repaint is asked for only
  // when the offset moves.
  ThemePacker::childOrigin(container, ox, oy);
  const FXint nx = ox + xpos;
  const FXint ny = oy + ypos;
  if (nx == offsetX && ny == offsetY) return;
  offsetX = nx;
  offsetY = ny;
  update();
}

// Sunken box with a check mark in three strokes of three segments' width.
void ThemeCheckButton::drawBox(FXDCWindow& dc, FXint ix, FXint iy) {
  // An undecided or disabled box uses the base colour for its fill and the shadow colour for its
  // mark. The 13-pixel square gets shadow and then border lines on the top and left, highlight and
  // then base on the bottom and right, around a 9-by-9 fill at (2, 2).
  const bool plain = check == MAYBE || !isEnabled();
  dc.setForeground(plain ? baseColor : boxColor);
  dc.fillRectangle(ix + 2, iy + 2, 9, 9);
  dc.setForeground(shadowColor);
  dc.fillRectangle(ix, iy, 12, 1);
  dc.fillRectangle(ix, iy, 1, 12);
  dc.setForeground(borderColor);
  dc.fillRectangle(ix + 1, iy + 1, 10, 1);
  dc.fillRectangle(ix + 1, iy + 1, 1, 10);
  dc.setForeground(hiliteColor);
  dc.fillRectangle(ix, iy + 12, 13, 1);
  dc.fillRectangle(ix + 12, iy, 1, 13);
  dc.setForeground(baseColor);
  dc.fillRectangle(ix + 1, iy + 11, 11, 1);
  dc.fillRectangle(ix + 11, iy + 1, 1, 11);
  // FALSE draws no mark; MAYBE draws it too, but in the shadow colour.
  if (check == FALSE) return;
  const FXint e = toolkitCheckMarkEnd;
  // Three short strokes run down-right from column 3 to 5. Three more run from column 6 to
  // toolkitCheckMarkEnd, and their end rows move opposite to it, so this arm rises one row per
  // column.
  const FXSegment mark[6] = {
    segment(ix + 3, iy + 5, ix + 5, iy + 7), segment(ix + 3, iy + 6, ix + 5, iy + 8),
    segment(ix + 3, iy + 7, ix + 5, iy + 9), segment(ix + 6, iy + 6, ix + e, iy + 12 - e),
    segment(ix + 6, iy + 7, ix + e, iy + 13 - e), segment(ix + 6, iy + 8, ix + e, iy + 14 - e)};
  dc.setForeground(plain ? shadowColor : checkColor);
  dc.drawLineSegments(mark, 6);
}

// A 9-pixel box inside the 13-pixel place: minus while checked, plus
// otherwise (greyed while undecided).
void ThemeCheckButton::drawPlusBox(FXDCWindow& dc, FXint ix, FXint iy) {
  // The small box sits at (ix+2, iy+2): a 9-by-9 outline in the text colour around a 7-by-7 fill.
  const bool plain = check == MAYBE || !isEnabled();
  const FXint bx = ix + 2, by = iy + 2;
  dc.setForeground(plain ? baseColor : boxColor);
  dc.fillRectangle(bx + 1, by + 1, 7, 7);
  dc.setForeground(textColor);
  dc.fillRectangle(bx, by, 9, 1);
  dc.fillRectangle(bx, by + 8, 9, 1);
  dc.fillRectangle(bx, by + 1, 1, 7);
  dc.fillRectangle(bx + 8, by + 1, 1, 7);
  dc.setForeground(plain ? shadowColor : checkColor);
  // The horizontal bar alone is the minus. For every state except TRUE, the vertical bar crosses
  // it into a plus, so MAYBE shows a greyed plus.
  dc.fillRectangle(bx + 2, by + 4, 5, 1);
  if (check != TRUE) dc.fillRectangle(bx + 4, by + 2, 1, 5);
}

long ThemeCheckButton::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  {
    // All drawing goes into backBuffer inside this block. Its context ends with the block, before
    // the image is copied to the window.
    FXDCWindow dc(backBuffer);
    const FXRectangle whole(0, 0, static_cast<FXshort>(width), static_cast<FXshort>(height));
    // The picture is looked up from the parent at each paint. When drawPicture reports nothing
    // drawn, only the exposed rectangle is filled with the background colour.
    if (!ThemePacker::drawPicture(dc, ThemePacker::findBackImage(getParent()), offsetX, offsetY, whole)) {
      dc.setForeground(backColor);
      dc.fillRectangle(event->rect.x, event->rect.y, event->rect.w, event->rect.h);
    }
    // Without text, tw and th stay 0, so just_x and just_y place only the 13-pixel box.
    FXint tw = 0, th = 0, tx, ty, ix, iy;
    if (!label.empty()) {
      dc.setFont(font);
      tw = labelWidth(label);
      th = labelHeight(label);
    }
    just_x(tx, ix, tw, boxSize);
    just_y(ty, iy, th, boxSize);
    if (options & CHECKBUTTON_PLUS) drawPlusBox(dc, ix, iy);
    else drawBox(dc, ix, iy);
    if (!label.empty()) {
      if (isEnabled()) {
        dc.setForeground(textColor);
        drawLabel(dc, label, hotoff, tx, ty, tw, th);
        if (hasFocus()) dc.drawFocusRectangle(tx - 1, ty - 1, tw + 2, th + 2);
      } else {
        dc.setForeground(hiliteColor);
        drawLabel(dc, label, hotoff, tx + 1, ty + 1, tw, th);
        dc.setForeground(shadowColor);
        drawLabel(dc, label, hotoff, tx, ty, tw, th);
      }
    }
    drawFrame(dc, 0, 0, width, height);
  }
  // This context is clipped to the event's exposed area, while the whole image is copied from (0,
  // 0).
  FXDCWindow dc(this, event);
  dc.drawImage(backBuffer, 0, 0);
  return 1;
}

ThemeCheckButton::~ThemeCheckButton() {
  delete backBuffer;
}
