/*
 * Builds a grid container whose count n is clamped to 1 ... MAXNUM, marks it KIND_CONTAINER and
 * gives it its parent's background colour at construction.
 */
#include "themematrix.h"

#include "ThemeKind.h"

using namespace FX;

FXIMPLEMENT(ThemeMatrix, FXMatrix, nullptr, 0)

ThemeMatrix::ThemeMatrix(FXComposite* p, FXint n, FXuint opts, FXint x, FXint y, FXint w,
                         FXint h, FXint pl, FXint pr, FXint pt, FXint pb, FXint hs, FXint vs)
    : FXMatrix(p, FXCLAMP(1, n, MAXNUM), opts, x, y, w, h, pl, pr, pt, pb, hs, vs) {
  setThemeKind(this, KIND_CONTAINER);
  setBackColor(p->getBackColor());
}
