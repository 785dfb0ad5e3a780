/*
 * Gives the horizontal frame its layout and natural size by calling ThemePacker's shared frame
 * routines with false: layoutFrame for layout, frameLength for the default width and frameBreadth
 * for the default height. The map routes the previous and next focus moves to the inherited left
 * and right handlers.
 */
#include "lib/libguitheme/layout/themehorizontalframe.h"

using namespace FX;

FXDEFMAP(ThemeHorizontalFrame) ThemeHorizontalFrameMap[] = {
  FXMAPFUNC(SEL_FOCUS_PREV, 0, ThemeHorizontalFrame::onFocusLeft),
  FXMAPFUNC(SEL_FOCUS_NEXT, 0, ThemeHorizontalFrame::onFocusRight),
};

FXIMPLEMENT(ThemeHorizontalFrame, ThemePacker, ThemeHorizontalFrameMap, ARRAYNUMBER(ThemeHorizontalFrameMap))

ThemeHorizontalFrame::ThemeHorizontalFrame(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                                           FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : ThemePacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {}

void ThemeHorizontalFrame::layout() {
  layoutFrame(false);
}

FXint ThemeHorizontalFrame::getDefaultWidth() {
  return frameLength(false);
}

FXint ThemeHorizontalFrame::getDefaultHeight() {
  return frameBreadth(false);
}
