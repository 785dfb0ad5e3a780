/*
 * Stacks its children from top to bottom using ThemePacker's shared frame code, passing true to
 * layoutFrame, frameBreadth and frameLength. The focus map sends the previous and next focus moves
 * to onFocusUp and onFocusDown.
 */
#include "lib/libguitheme/layout/themeverticalframe.h"

using namespace FX;

FXDEFMAP(ThemeVerticalFrame) ThemeVerticalFrameMap[] = {
  FXMAPFUNC(SEL_FOCUS_PREV, 0, ThemeVerticalFrame::onFocusUp),
  FXMAPFUNC(SEL_FOCUS_NEXT, 0, ThemeVerticalFrame::onFocusDown),
};

FXIMPLEMENT(ThemeVerticalFrame, ThemePacker, ThemeVerticalFrameMap, ARRAYNUMBER(ThemeVerticalFrameMap))

ThemeVerticalFrame::ThemeVerticalFrame(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                                       FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : ThemePacker(p, opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {}

void ThemeVerticalFrame::layout() {
  layoutFrame(true);
}

FXint ThemeVerticalFrame::getDefaultWidth() {
  return frameBreadth(true);
}

FXint ThemeVerticalFrame::getDefaultHeight() {
  return frameLength(true);
}
