/*
 * Themed label: its colours are set once in the constructor, and its value is the label text with
 * surrounding white space trimmed.
 */
#include "ThemeLabel.h"

#include "ColorScheme.h"
#include "ThemeKind.h"

using namespace FX;

FXIMPLEMENT(ThemeLabel, FXLabel, nullptr, 0)

ThemeLabel::ThemeLabel(FXComposite* p, const FXString& text, FXIcon* ic, FXuint opts,
                       FXint x, FXint y, FXint w, FXint h,
                       FXint pl, FXint pr, FXint pt, FXint pb)
    : FXLabel(p, text, ic, opts, x, y, w, h, pl, pr, pt, pb) {
  setThemeKind(this, KIND_LABEL);
  // Read once here, so a later change to the parent's background is not followed.
  setBackColor(p->getBackColor());
  setTextColor(currentScheme->labelTextColor);
}

FXString ThemeLabel::getValueText() const {
  // A copy is trimmed, so the shown text keeps its spaces.
  FXString text(label);
  return text.trim();
}

FXbool ThemeLabel::isEmpty() const {
  return getValueText().empty();
}
