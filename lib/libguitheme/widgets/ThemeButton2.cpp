/*
 * Defines ThemeButton2, a ThemeButton built with exactly the same arguments, whose only change is
 * that canFocus answers false.
 */
#include "lib/libguitheme/widgets/ThemeButton2.h"

using namespace FX;

FXIMPLEMENT(ThemeButton2, ThemeButton, nullptr, 0)

ThemeButton2::ThemeButton2(FXComposite* p, const FXString& text, FXObject* tgt, FXSelector sel, FXuint opts,
                           FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : ThemeButton(p, text, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {}

bool ThemeButton2::canFocus() const {
  return false;
}

ThemeButton2::~ThemeButton2() {}
