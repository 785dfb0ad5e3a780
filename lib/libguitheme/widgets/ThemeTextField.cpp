#include "lib/libguitheme/widgets/ThemeTextField.h"

#include <fox-1.6/fxkeys.h>

#include <limits>

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeDraw.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"
#include "support/NumberText.h"

using namespace FX;

FXDEFMAP(ThemeTextField) ThemeTextFieldMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeTextField::onPaint),
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeTextField::onKeyPress),
  FXMAPFUNC(SEL_KEYRELEASE, 0, ThemeTextField::onKeyRelease),
  FXMAPFUNC(SEL_FOCUSIN, 0, ThemeTextField::onFocusIn),
  FXMAPFUNC(SEL_FOCUSOUT, 0, ThemeTextField::onFocusOut),
  FXMAPFUNC(SEL_RIGHTBUTTONPRESS, 0, ThemeTextField::onRightBtnPress),
  FXMAPFUNC(SEL_VERIFY, 0, ThemeTextField::onVerify),
  FXMAPFUNC(SEL_COMMAND, ThemeTextField::ID_INSERT_STRING, ThemeTextField::onCmdInsertString),
  FXMAPFUNC(SEL_COMMAND, ThemeTextField::ID_OVERST_STRING, ThemeTextField::onCmdOverstString),
};

FXIMPLEMENT(ThemeTextField, FXTextField, ThemeTextFieldMap, ARRAYNUMBER(ThemeTextFieldMap))

ThemeTextField::ThemeTextField()
    : inactiveFrameColor(0), frameColor(0), focusFrameColor(0), fieldTextColor(0),
      inactiveTextColor(0), inactiveBackColor(0), fieldBackColor(0), maxLength(0),
      borderMask(BORDER_ROUNDED),
      backBuffer(nullptr), formatting(false) {}

ThemeTextField::ThemeTextField(FXComposite* p, FXint ncols, FXObject* tgt, FXSelector sel,
                               FXuint opts, FXint x, FXint y, FXint w, FXint h,
                               FXint pl, FXint pr, FXint pt, FXint pb)
    : FXTextField(p, ncols, tgt, sel, opts, x, y, w, h, pl + 2, pr + 2, pt, pb),
      inactiveFrameColor(currentScheme->inactiveColor),
      frameColor(currentScheme->frameColor),
      focusFrameColor(currentScheme->focusColor),
      fieldTextColor(currentScheme->appForeColor),
      inactiveTextColor(currentScheme->inactiveTextColor),
      inactiveBackColor(currentScheme->inactiveBackColor),
      fieldBackColor(currentScheme->appBackColor),
      maxLength(ncols), borderMask(BORDER_ROUNDED),
      corners(p->getBackColor()),
      backBuffer(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)), formatting(false) {
  setThemeKind(this, KIND_TEXTFIELD);
  setBackColor(fieldBackColor);
  setTextColor(fieldTextColor);
}

void ThemeTextField::setFocus() {
  keepDefault(true);
}

void ThemeTextField::killFocus() {
  keepDefault(false);
}

// The toolkit's field makes itself the default widget while focused and
// consumes Enter there; the window's default button must keep it instead.
void ThemeTextField::keepDefault(bool take) {
  FXWindow* kept = findDefault(getShell());
  if (take) {
    FXTextField::setFocus();
  } else {
    FXTextField::killFocus();
  }
  if (kept != this) {
    setDefault(FALSE);
    if (kept) kept->setDefault(TRUE);
  }
}

void ThemeTextField::enable() {
  FXTextField::enable();
  setBackColor(fieldBackColor);
  setTextColor(fieldTextColor);
}

void ThemeTextField::disable() {
  FXTextField::disable();
  setBackColor(inactiveBackColor);
  setTextColor(inactiveTextColor);
}

bool ThemeTextField::isRefused(FXchar c) {
  return c == ';' || c == '|' || c == '\\';
}

FXint ThemeTextField::getLengthLimit() const {
  if (formatting) return std::numeric_limits<FXint>::max();
  return FXMAX(maxLength - 1, 0);
}

// The refused characters taken out; they are single bytes, never part of a
// longer UTF-8 sequence, so what remains is still whole characters.
static FXString withoutRefused(const FXchar* text) {
  FXString kept;
  for (const FXchar* c = text; *c; ++c) {
    if (!ThemeTextField::isRefused(*c)) kept.append(*c);
  }
  return kept;
}

// Down and Up become Tab and Shift+Tab, left unhandled, so that the shell
// moves the focus on: true when the key was one of them.
bool ThemeTextField::arrowToTab(FXEvent* event) {
  if (event->code == KEY_Down) {
    event->code = KEY_Tab;
    return true;
  }
  if (event->code == KEY_Up) {
    event->code = KEY_Tab;
    event->state |= SHIFTMASK;
    return true;
  }
  return false;
}

// The keys every typed line lets through whatever its filter.
bool ThemeTextField::isNavigationKey(FXuint code) {
  switch (code) {
    case KEY_BackSpace: case KEY_Delete: case KEY_Home: case KEY_End: case KEY_Left: case KEY_Right:
      return true;
    default:
      return false;
  }
}

long ThemeTextField::onKeyPress(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (arrowToTab(event)) return 0;
  return passOn(sender, sel, ptr);
}

// The field's own key filter, which the typed lines end with.
long ThemeTextField::passOn(FXObject* sender, FXSelector sel, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  if (!event->text.empty() && isRefused(event->text[0])) return 1;
  switch (event->code) {
    case KEY_Return:
    case KEY_KP_Enter:
      // Left to the window, whose default button acts on it.
      return 0;
    default:
      if (arrowToTab(event)) return 0;
      return FXTextField::onKeyPress(sender, sel, ptr);
  }
}

// Replace the whole text as typing would, so that the target hears of it.
// The length limit is for what the user types: a line's own completion of
// its text (a time padded to HH:MM) is written whole.
void ThemeTextField::replaceTyped(const FXString& text) {
  formatting = true;
  handle(this, FXSEL(SEL_COMMAND, ID_DELETE_ALL), nullptr);
  handle(this, FXSEL(SEL_COMMAND, ID_INSERT_STRING), const_cast<FXchar*>(text.text()));
  formatting = false;
}

// The release of Enter belongs to the default button that took its press.
long ThemeTextField::onKeyRelease(FXObject* sender, FXSelector sel, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (event->code == KEY_Return || event->code == KEY_KP_Enter) return 0;
  return FXTextField::onKeyRelease(sender, sel, ptr);
}

// Typed keys, pasted text and the insert command sent by code all arrive
// here: the refused characters are dropped and the rest is cut to the room
// left, as typing it key by key would.
long ThemeTextField::onCmdInsertString(FXObject* sender, FXSelector sel, void* ptr) {
  FXString accepted = withoutRefused(static_cast<const FXchar*>(ptr));
  FXint replaced = 0;
  if (isPosSelected(cursor)) {
    const FXint from = FXMIN(anchor, cursor);
    replaced = contents.count(from, FXMAX(anchor, cursor) - from);
  }
  const FXint room = getLengthLimit() - (contents.count() - replaced);
  if (room <= 0 || accepted.empty()) return 1;
  if (accepted.count() > room) accepted.trunc(accepted.offset(room));
  return FXTextField::onCmdInsertString(sender, sel, const_cast<FXchar*>(accepted.text()));
}

// Overstrike replaces as many characters as it writes, up to the end of
// the text; the length check is left to onVerify, which sees the result.
long ThemeTextField::onCmdOverstString(FXObject* sender, FXSelector sel, void* ptr) {
  const FXString accepted = withoutRefused(static_cast<const FXchar*>(ptr));
  if (accepted.empty()) return 1;
  return FXTextField::onCmdOverstString(sender, sel, const_cast<FXchar*>(accepted.text()));
}

// Every edit is checked here before it is made. A text the program set
// longer than the limit may still be shortened or rewritten in place.
long ThemeTextField::onVerify(FXObject* sender, FXSelector sel, void* ptr) {
  const FXString tentative(static_cast<const FXchar*>(ptr));
  const FXint length = tentative.count();
  if (length > getLengthLimit() && length > contents.count()) return 1;
  return FXTextField::onVerify(sender, sel, ptr);
}

long ThemeTextField::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  return showFocus(focusFrameColor, sender, sel, ptr);
}

long ThemeTextField::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  killSelection();
  return showFocus(inactiveFrameColor, sender, sel, ptr);
}

// Both focus changes: the frame takes its colour, then the toolkit's own
// handling of the same message runs (caret, blink timer, repaint).
long ThemeTextField::showFocus(FXColor border, FXObject* sender, FXSelector sel, void* ptr) {
  setBorderColor(border);
  return FXTextField::handle(sender, sel, ptr);
}

long ThemeTextField::onRightBtnPress(FXObject*, FXSelector, void*) {
  return 1;
}

FXString ThemeTextField::getValueText() const {
  return getTrimmedText();
}

FXString ThemeTextField::getTrimmedText() const {
  FXString text(contents);
  return text.trim();
}

FXbool ThemeTextField::isEmpty() const {
  return getTrimmedText().empty();
}

void ThemeTextField::clear() {
  setText(FXString::null, FALSE);
}

FXString ThemeTextField::getEscapedText() const {
  return doubleApostrophes(getTrimmedText());
}

void ThemeTextField::create() {
  FXTextField::create();
  backBuffer->create();
}

void ThemeTextField::layout() {
  FXTextField::layout();
  if (backBuffer->getWidth() != width || backBuffer->getHeight() != height) {
    backBuffer->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
}

void ThemeTextField::setBorderMask(FXuint mask) {
  if (borderMask != mask) {
    borderMask = mask;
    update();
  }
}

void ThemeTextField::adaptToBackground(FXComposite* container, FXint dx, FXint dy) {
  if (corners.adapt(this, container, dx, dy)) update();
}

void ThemeTextField::drawMaskedFrame(FXDC& dc, FXint w, FXint h, FXuint mask, const FXColor corners[4],
                                     const FXColor inner[4], FXColor frame) {
  if (mask & BORDER_ROUNDED) drawRoundFrame(dc, 0, 0, w, h, corners, inner, frame);
  if (mask & BORDER_OPEN_TOP) drawBottomCorners(dc, 0, 0, w, h, corners);
  if (mask & BORDER_OPEN_BOTTOM) drawTopRoundFrame(dc, 0, 0, w, h, corners, inner, frame);
  if (mask & BORDER_OPEN_RIGHT) drawLeftRoundFrame(dc, 0, 0, w, h, corners, inner, frame);
  if (mask & BORDER_OPEN_LEFT) drawRightRoundFrame(dc, 0, 0, w, h, corners, inner, frame);
}

long ThemeTextField::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXint w = width;
  const FXint h = height;
  {
    FXDCWindow dc(backBuffer);
    dc.setFont(font);
    const FXColor back = isEnabled() ? fieldBackColor : inactiveBackColor;
    dc.setForeground(back);
    const bool framed = (options & (FRAME_SUNKEN | FRAME_RAISED)) != 0;
    // Without a frame nothing else covers the outer ring.
    if (framed) dc.fillRectangle(2, 2, w - 4, h - 4);
    else dc.fillRectangle(0, 0, w, h);
    // Each side: a 3-pixel strip where the frame is open, else the line
    // just inside the frame.
    if (borderMask & BORDER_OPEN_TOP) dc.fillRectangle(1, 0, w - 2, 3);
    else dc.fillRectangle(3, 1, w - 6, 1);
    if (borderMask & BORDER_OPEN_BOTTOM) dc.fillRectangle(1, h - 3, w - 2, 3);
    else dc.fillRectangle(3, h - 2, w - 6, 1);
    if (borderMask & BORDER_OPEN_LEFT) dc.fillRectangle(0, 1, 3, h - 2);
    else dc.fillRectangle(1, 3, 1, h - 6);
    if (borderMask & BORDER_OPEN_RIGHT) dc.fillRectangle(w - 3, 1, 3, h - 2);
    else dc.fillRectangle(w - 2, 3, 1, h - 6);
    if (framed) {
      const FXColor frame = !isEnabled() ? inactiveFrameColor : hasFocus() ? focusFrameColor : frameColor;
      const FXColor inner[4] = {back, back, back, back};
      drawMaskedFrame(dc, w, h, borderMask, corners.colors, inner, frame);
    }
    setTextColor(isEnabled() ? fieldTextColor : inactiveTextColor);
    dc.setClipRectangle(border, border, w - (border << 1), h - (border << 1));
    drawTextRange(dc, 0, contents.length());
    if (flags & FLAG_CARET) {
      const FXint cx = coord(cursor);
      const FXint top = padtop + border;
      const FXint bottom = h - border - padbottom - 1;
      dc.setForeground(cursorColor);
      dc.fillRectangle(cx - 1, top, 1, h - padbottom - padtop - (border << 1));
      dc.fillRectangle(cx - 3, top, 5, 1);
      dc.fillRectangle(cx - 3, bottom, 5, 1);
    }
  }
  FXDCWindow dc(this, event);
  dc.drawImage(backBuffer, 0, 0);
  return 1;
}

ThemeTextField::~ThemeTextField() {
  delete backBuffer;
}
