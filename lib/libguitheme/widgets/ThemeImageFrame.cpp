/*
 * Wraps the toolkit's image frame. It forces JUSTIFY_TOP, keeps tgt and sel as target and message,
 * and forwards mouse-wheel turns to that target.
 */
#include "lib/libguitheme/widgets/ThemeImageFrame.h"

using namespace FX;

FXDEFMAP(ThemeImageFrame) ThemeImageFrameMap[] = {
  FXMAPFUNC(SEL_MOUSEWHEEL, 0, ThemeImageFrame::onMouseWheel),
};

FXIMPLEMENT(ThemeImageFrame, FXImageFrame, ThemeImageFrameMap, ARRAYNUMBER(ThemeImageFrameMap))

ThemeImageFrame::ThemeImageFrame(FXComposite* p, FXImage* img, FXObject* tgt, FXSelector sel, FXuint opts,
                                 FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXImageFrame(p, img, opts | JUSTIFY_TOP, x, y, w, h, pl, pr, pt, pb) {
  target = tgt;
  message = sel;
}

long ThemeImageFrame::onMouseWheel(FXObject*, FXSelector, void* ptr) {
  // Returns 0, leaving the wheel unhandled, when the frame is disabled or has no target; otherwise
  // it returns the target's answer.
  if (isEnabled() && target) return target->tryHandle(this, FXSEL(SEL_MOUSEWHEEL, message), ptr);
  return 0;
}
