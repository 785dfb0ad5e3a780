/*
 * Paints a themed menu button off-screen and copies the finished image to the window. layout
 * rescales both gradients to the button's height and resizes the buffer. onPaint draws the surface
 * (gradient frame, toolbar look or flat), then the icon or chevron and the text, then the focus
 * rectangle. create must run before painting so that the buffer has its server-side image.
 */
#include "lib/libguitheme/menus/ThemeMenuButton.h"

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/engine/ThemeGradient.h"
#include "lib/libguitheme/widgets/ThemeTextField.h"

using namespace FX;

FXDEFMAP(ThemeMenuButton) ThemeMenuButtonMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeMenuButton::onPaint),
};

FXIMPLEMENT(ThemeMenuButton, FXMenuButton, ThemeMenuButtonMap, ARRAYNUMBER(ThemeMenuButtonMap))

ThemeMenuButton::ThemeMenuButton() : borderMask(ThemeTextField::BORDER_ROUNDED), backBuffer(nullptr) {}

ThemeMenuButton::ThemeMenuButton(FXComposite* p, const FXString& text, FXIcon* ic, FXPopup* pup, FXuint opts,
                                 FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXMenuButton(p, text, ic, pup, opts, x, y, w, h, pl, pr, pt, pb),
      borderMask(ThemeTextField::BORDER_ROUNDED), corners(p->getBackColor()),
      backBuffer(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {
  textColor = currentScheme->labelTextColor;
  borderColor = currentScheme->inactiveColor;
}

void ThemeMenuButton::create() {
  FXMenuButton::create();
  backBuffer->create();
}

void ThemeMenuButton::layout() {
  normalGradient.rescale(height);
  hoverGradient.rescale(height);
  FXMenuButton::layout();
  // The size is kept at least 1 by 1 so the image always has a valid size.
  if (backBuffer->getWidth() != width || backBuffer->getHeight() != height) {
    backBuffer->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
}

void ThemeMenuButton::setGradients(ThemeGradient* normal, ThemeGradient* hover) {
  normalGradient.setTemplate(normal);
  hoverGradient.setTemplate(hover);
  update();
}

void ThemeMenuButton::setBorderMask(FXuint mask) {
  if (borderMask != mask) {
    borderMask = mask;
    update();
  }
}

void ThemeMenuButton::adaptToBackground(FXComposite* container, FXint dx, FXint dy) {
  // adapt returns true when the sampled corner colours change, and only then is a repaint needed.
  if (corners.adapt(this, container, dx, dy)) update();
}

// The surface under the label: gradient and frame, toolbar look, or flat.
void ThemeMenuButton::paintSurface(FXDCWindow& dc, FXint w, FXint h) {
  const bool framed = (options & (FRAME_SUNKEN | FRAME_RAISED)) != 0;
  const bool toolbar = (options & MENUBUTTON_TOOLBAR) != 0;
  if (framed && !toolbar) {
    // state is set while the popup is posted, and the hover gradient is used then.
    const ThemeGradient* g = (state ? hoverGradient : normalGradient).getScaled();
    if (!g) {
      // No gradient yet: keep the off-screen image from showing stale pixels.
      dc.setForeground(backColor);
      dc.fillRectangle(0, 0, w, h);
      return;
    }
    const FXColor frame = isEnabled() ? borderColor : currentScheme->frameColor;
    // The top two corners blend with the gradient's first colour and the bottom two with its last.
    const FXColor inner[4] = {g->firstColor(), g->firstColor(), g->lastColor(), g->lastColor()};
    // Leaves column 0, columns w-2 and w-1, and rows 0 and h-1 to the frame code below.
    g->paintVertical(dc, 1, 1, w - 3, h - 2);
    // The columns the gradient leaves out, where the frame is open or short.
    dc.setForeground(g->lastColor());
    if (borderMask & ThemeTextField::BORDER_OPEN_LEFT) dc.fillRectangle(0, 1, 1, h - 2);
    else dc.fillRectangle(0, 3, 1, h - 6);
    if (borderMask & ThemeTextField::BORDER_OPEN_RIGHT) dc.fillRectangle(w - 2, 1, 1, h - 2);
    else dc.fillRectangle(w - 2, 3, 1, h - 6);
    ThemeTextField::drawMaskedFrame(dc, w, h, borderMask, corners.colors, inner, frame);
    return;
  }
  // A flat button shows the shadow colour while posted. A toolbar button keeps its background and
  // draws a sunken or raised edge instead.
  dc.setForeground(!toolbar && state && isEnabled() ? shadowColor : backColor);
  dc.fillRectangle(0, 0, w, h);
  if (!toolbar) return;
  if (state) drawSunkenRectangle(dc, 0, 0, w, h);
  else if (isEnabled() && underCursor()) drawRaisedRectangle(dc, 0, 0, w, h);
}

// Icon or chevron and text, placed by the label's justification and pushed
// one pixel right and down while the popup is posted.
void ThemeMenuButton::paintLabel(FXDCWindow& dc) {
  FXint tw = 0, th = 0, iw = 0, ih = 0, tx, ty, ix, iy;
  if (!label.empty()) {
    tw = labelWidth(label);
    th = labelHeight(label);
  }
  // MENUBUTTON_RIGHT covers both direction bits, so the mask yields one of the four directions.
  const FXuint direction = options & MENUBUTTON_RIGHT;
  const bool sideways = direction == MENUBUTTON_LEFT || direction == MENUBUTTON_RIGHT;
  const bool chevron = !icon && !(options & MENUBUTTON_NOARROWS);
  if (icon) {
    iw = icon->getWidth();
    ih = icon->getHeight();
  } else if (chevron) {
    // A chevron of size 8 spans 9 pixels along its point and 5 across.
    iw = sideways ? CHEVRON_SIZE / 2 + 1 : CHEVRON_SIZE + 1;
    ih = sideways ? CHEVRON_SIZE + 1 : CHEVRON_SIZE / 2 + 1;
  }
  just_x(tx, ix, tw, iw);
  just_y(ty, iy, th, ih);
  if (state) {
    ++tx; ++ty; ++ix; ++iy;
  }
  if (icon) {
    // A disabled icon is drawn sunken.
    if (isEnabled()) dc.drawIcon(icon, ix, iy);
    else dc.drawIconSunken(icon, ix, iy);
  } else if (chevron) {
    dc.setForeground(isEnabled() ? currentScheme->buttonTextColor : currentScheme->buttonLineColor);
    if (direction == MENUBUTTON_RIGHT) drawChevronRight(dc, ix, iy, CHEVRON_SIZE);
    else if (direction == MENUBUTTON_LEFT) drawChevronLeft(dc, ix, iy, CHEVRON_SIZE);
    else if (direction == MENUBUTTON_UP) drawChevronUp(dc, ix, iy, CHEVRON_SIZE);
    else drawChevronDown(dc, ix, iy, CHEVRON_SIZE);
  }
  if (label.empty()) return;
  dc.setFont(font);
  if (isEnabled()) {
    dc.setForeground(textColor);
    drawLabel(dc, label, hotoff, tx, ty, tw, th);
  } else {
    dc.setForeground(hiliteColor);
    // The hilite copy one pixel down and right, under the shadow copy, gives disabled text an
    // engraved look.
    drawLabel(dc, label, hotoff, tx + 1, ty + 1, tw, th);
    dc.setForeground(shadowColor);
    drawLabel(dc, label, hotoff, tx, ty, tw, th);
  }
}

long ThemeMenuButton::onPaint(FXObject*, FXSelector, void* ptr) {
  {
    FXDCWindow dc(backBuffer);
    paintSurface(dc, width, height);
    paintLabel(dc);
    if (hasFocus() && isEnabled()) {
      // Inset one pixel inside the border.
      dc.drawFocusRectangle(border + 1, border + 1, width - 2 * border - 2, height - 2 * border - 2);
    }
  }
  FXDCWindow dc(this, static_cast<FXEvent*>(ptr));
  dc.drawImage(backBuffer, 0, 0);
  return 1;
}

ThemeMenuButton::~ThemeMenuButton() {
  // The buffer was created in the constructor and is owned by the button.
  delete backBuffer;
}
