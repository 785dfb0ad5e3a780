/*
 * Multi-line text whose scroll bars are swapped for ThemeScrollBar. moveContents updates the bars'
 * end flags before each scroll, and onKeyPress hands some keys back to the window instead of the
 * text.
 */
#include "lib/libguitheme/widgets/ThemeText.h"

#include <fox-1.6/fxkeys.h>

#include "lib/libguitheme/widgets/ThemeScrollBar.h"
#include "support/NumberText.h"

using namespace FX;

FXDEFMAP(ThemeText) ThemeTextMap[] = {
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeText::onKeyPress),
};

FXIMPLEMENT(ThemeText, FXText, ThemeTextMap, ARRAYNUMBER(ThemeTextMap))

ThemeText::ThemeText(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y,
                     FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : FXText(p, tgt, sel, opts, x, y, w, h, pl, pr, pt, pb) {
  // The base constructor builds its own bars; they are deleted here before the themed ones are put
  // in their place.
  delete horizontal;
  delete vertical;
  horizontal = new ThemeScrollBar(this, this, ID_HSCROLLED, SCROLLBAR_HORIZONTAL);
  vertical = new ThemeScrollBar(this, this, ID_VSCROLLED);
}

// The bars are told which ends the view shows before the text moves, so
// that the arrows follow every scroll, whoever asked for it.
void ThemeText::moveContents(FXint x, FXint y) {
  ThemeScrollBar* v = static_cast<ThemeScrollBar*>(vertical);
  if (v->shown()) {
    v->setAtTop(v->getPosition() == 0);
    // The view is at its end when position plus page equals the range: for a range of 100 and a
    // page of 20, at position 80.
    v->setAtBottom(v->getPosition() + v->getPage() == v->getRange());
  }
  ThemeScrollBar* h = static_cast<ThemeScrollBar*>(horizontal);
  if (h->shown()) {
    h->setAtLeft(h->getPosition() == 0);
    h->setAtRight(h->getPosition() + h->getPage() == h->getRange());
  }
  FXText::moveContents(x, y);
}

// Lines are counted by line breaks, not by wrapped rows.
bool ThemeText::onLastLine() const {
  FXint breaks = 0;
  // The whole buffer is scanned on each call, so the cost grows with the text length.
  for (FXint i = 0; i < length; ++i) {
    if (getByte(i) == '\n') ++breaks;
  }
  return getCursorRow() == breaks;
}

long ThemeText::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (!(event->state & CONTROLMASK)) {
    // Returning 1 swallows the key, so it never reaches FXText.
    if (!event->text.empty() && (event->text[0] == '\\' || event->text[0] == '|')) return 1;
    switch (event->code) {
      case KEY_Tab:
      case KEY_Down:
        // Returning 0 leaves the key unhandled, so the window can move the focus.
        if (onLastLine()) return 0;
        break;
      case KEY_Escape:
      case KEY_Page_Up:
      case KEY_Page_Down:
        return 0;
      case KEY_Up:
        if (getCursorRow() == 0) return 0;
        break;
      default:
        break;
    }
  }
  return FXText::onKeyPress(sender, sel, ptr);
}

void ThemeText::clear() {
  // FALSE keeps the target from being notified.
  setText(FXString::null, FALSE);
}

FXString ThemeText::getTrimmedText() const {
  FXString text(getText());
  return text.trim();
}

FXbool ThemeText::isEmpty() const {
  return getTrimmedText().empty();
}

FXString ThemeText::getEscapedText() const {
  return doubleApostrophes(getTrimmedText());
}
