/*
 * Paints a scroll bar in the colour scheme's gradients. The constructor copies the track, button
 * and thumb templates from the current scheme and hands them to setGradients, which pairs each
 * with a black scaled copy. layout then rescales those copies to the bar's thickness and keeps the
 * off-screen image at the bar's size. onPaint draws the buttons, chevrons, edge line, track and
 * thumb into that image and copies it to the window, so layout must run before the first paint for
 * the real colours to show.
 */
#include "lib/libguitheme/widgets/ThemeScrollBar.h"

#include <initializer_list>

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/engine/ThemeGradient.h"

using namespace FX;

FXDEFMAP(ThemeScrollBar) ThemeScrollBarMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeScrollBar::onPaint),
};

FXIMPLEMENT(ThemeScrollBar, FXScrollBar, ThemeScrollBarMap, ARRAYNUMBER(ThemeScrollBarMap))

namespace {

// Until the first layout the scaled copies paint opaque black.
ThemeGradient* unscaled() {
  return new ThemeGradient(FXRGB(0, 0, 0));
}

void cornersOf(const ThemeGradient* gradient, FXColor corners[4]) {
  corners[0] = corners[1] = gradient->firstColor();
  corners[2] = corners[3] = gradient->lastColor();
}

}  // namespace

ThemeScrollBar::ThemeScrollBar()
    : trackGradient(nullptr), buttonGradient(nullptr), thumbGradient(nullptr), scaledTrack(nullptr),
      scaledButton(nullptr), scaledThumb(nullptr), atTop(TRUE), atBottom(FALSE), atLeft(TRUE),
      atRight(FALSE), thumbCorners{0, 0, 0, 0}, trackCorners{0, 0, 0, 0}, backBuffer(nullptr) {}

ThemeScrollBar::ThemeScrollBar(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts,
                               FXint x, FXint y, FXint w, FXint h)
    : FXScrollBar(p, tgt, sel, opts, x, y, w, h),
      trackGradient(nullptr), buttonGradient(nullptr), thumbGradient(nullptr), scaledTrack(nullptr),
      scaledButton(nullptr), scaledThumb(nullptr), atTop(TRUE), atBottom(FALSE), atLeft(TRUE),
      atRight(FALSE), thumbCorners{0, 0, 0, 0}, trackCorners{0, 0, 0, 0},
      backBuffer(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {
  // currentScheme is dereferenced without a check, so a scheme must be current before any bar is
  // built.
  const ColorScheme& scheme = *currentScheme;
  setGradients(new ThemeGradient(scheme.gradients[scheme.scrollTrackGradient]),
               new ThemeGradient(scheme.gradients[scheme.scrollButtonGradient]),
               new ThemeGradient(scheme.gradients[scheme.scrollThumbGradient]));
}

void ThemeScrollBar::create() {
  FXScrollBar::create();
  backBuffer->create();
}

void ThemeScrollBar::freeGradients() {
  // Unset members are nullptr and deleting nullptr does nothing, so the first call from the
  // constructor frees nothing.
  for (ThemeGradient* g : {trackGradient, buttonGradient, thumbGradient, scaledTrack, scaledButton, scaledThumb}) {
    delete g;
  }
}

void ThemeScrollBar::setGradients(ThemeGradient* track, ThemeGradient* button, ThemeGradient* thumb) {
  freeGradients();
  trackGradient = track;
  buttonGradient = button;
  thumbGradient = thumb;
  scaledTrack = unscaled();
  scaledButton = unscaled();
  scaledThumb = unscaled();
  // A missing template counts as the scaled copies' plain black.
  cornersOf(thumbGradient ? thumbGradient : scaledThumb, thumbCorners);
  cornersOf(trackGradient ? trackGradient : scaledTrack, trackCorners);
  update();
}

void ThemeScrollBar::setEnd(FXbool& flag, FXbool reached) {
  // An unchanged flag skips the repaint, so moveContents may call this on every scroll at little
  // cost.
  if (flag == reached) return;
  flag = reached;
  update();
}

void ThemeScrollBar::layout() {
  // The gradients run across the bar, so a horizontal bar's thickness is its height and a vertical
  // bar's is its width.
  const FXint thickness = (options & SCROLLBAR_HORIZONTAL) ? height : width;
  ThemeGradient::rescale(scaledTrack, trackGradient, thickness);
  ThemeGradient::rescale(scaledButton, buttonGradient, thickness);
  ThemeGradient::rescale(scaledThumb, thumbGradient, thickness);
  FXScrollBar::layout();
  // The image is resized only when the size changed; FXMAX keeps it at least 1×1 for a bar laid
  // out at zero size.
  if (backBuffer->getWidth() != width || backBuffer->getHeight() != height) {
    backBuffer->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
}

// The gradients run across the bar, so a horizontal bar's are painted by
// rows and a vertical bar's by columns; row 0 (column 0) takes the edge line.
void ThemeScrollBar::paintHorizontalBar(FXDC& dc) {
  const ColorScheme& scheme = *currentScheme;
  const FXint W = width, H = height;
  const FXint P = thumbpos, S = thumbsize;
  // Each button is a square H pixels wide at one end, from row 1 down, below the edge line drawn
  // on row 0.
  scaledButton->paintVertical(dc, W - H, 1, H, H - 1);
  scaledButton->paintVertical(dc, 0, 1, H, H - 1);
  // Chevron size and offset inside the square: for H = 16, s = 8, e = (16 − 4) / 2 = 6 and f = (16
  // − 8) / 2 = 4, so the chevron starts at (6, 4).
  const FXint s = H / 2, e = (H - H / 4) / 2, f = (H - H / 2) / 2;
  dc.setForeground(atLeft ? scheme.scrollArrowEndColor : scheme.scrollArrowColor);
  drawChevronLeft(dc, e, f, s);
  dc.setForeground(atRight ? scheme.scrollArrowEndColor : scheme.scrollArrowColor);
  drawChevronRight(dc, W - H + e, f, s);
  dc.setForeground(scheme.scrollEdgeColor);
  drawLineInclusive(dc, 0, 0, W, 0);
  // The thumb is drawn only when it is shorter than the track between the buttons: for W = 200 and
  // H = 16 that is 168 pixels.
  if (S < W - 2 * H) {
    // Track pieces are painted only where a gap is left between a button and the thumb, so no
    // piece has zero or negative length.
    if (P > H) scaledTrack->paintVertical(dc, H, 1, P - H, H - 1);
    if (P + S < W - H) scaledTrack->paintVertical(dc, P + S, 1, W - H - P - S, H - 1);
    scaledThumb->paintVertical(dc, P, 1, S, H - 1);
    drawRoundFrame(dc, P, 1, S, H - 1, thumbCorners, trackCorners, scheme.scrollThumbFrameColor);
  } else if (W > 2 * H) {
    // No room for a thumb: the bare track, rather than what the buffer held.
    scaledTrack->paintVertical(dc, H, 1, W - 2 * H, H - 1);
  }
}

void ThemeScrollBar::paintVerticalBar(FXDC& dc) {
  const ColorScheme& scheme = *currentScheme;
  const FXint W = width, H = height;
  const FXint P = thumbpos, S = thumbsize;
  scaledButton->paintHorizontal(dc, 1, H - W, W - 1, W);
  scaledButton->paintHorizontal(dc, 1, 0, W - 1, W);
  // The vertical offsets mirror the horizontal ones: for W = 16, s = 8, e = (16 − 8) / 2 = 4 and f
  // = (16 − 4) / 2 = 6.
  const FXint s = W / 2, e = (W - W / 2) / 2, f = (W - W / 4) / 2;
  dc.setForeground(atTop ? scheme.scrollArrowEndColor : scheme.scrollArrowColor);
  drawChevronUp(dc, e, f, s);
  dc.setForeground(atBottom ? scheme.scrollArrowEndColor : scheme.scrollArrowColor);
  drawChevronDown(dc, e, H - W + f, s);
  dc.setForeground(scheme.scrollEdgeColor);
  drawLineInclusive(dc, 0, 0, 0, H);
  if (S < H - 2 * W) {
    if (P > W) scaledTrack->paintHorizontal(dc, 1, W, W - 1, P - W);
    if (P + S < H - W) scaledTrack->paintHorizontal(dc, 1, P + S, W - 1, H - W - P - S);
    scaledThumb->paintHorizontal(dc, 1, P, W - 1, S);
    drawRoundFrame(dc, 1, P, W - 1, S, thumbCorners, trackCorners, scheme.scrollThumbFrameColor);
  } else if (H > 2 * W) {
    // With no room for a thumb the bare track still overwrites what the image held, as in the
    // horizontal case.
    scaledTrack->paintHorizontal(dc, 1, W, W - 1, H - 2 * W);
  }
}

long ThemeScrollBar::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  {
    // The inner scope ends this image DC before the image is copied to the window.
    FXDCWindow dc(backBuffer);
    if (options & SCROLLBAR_HORIZONTAL) {
      paintHorizontalBar(dc);
    } else {
      paintVerticalBar(dc);
    }
  }
  FXDCWindow dc(this, event);
  dc.drawImage(backBuffer, 0, 0);
  return 1;
}

ThemeScrollBar::~ThemeScrollBar() {
  delete backBuffer;
  freeGradients();
}
