/*
 * Draws a button from theme pictures. Up to four backgrounds (normal, over, pressed, inactive) and
 * an icon per state are composited into paintImage, which is copied to the window on each paint.
 * setIcon2 has to come before the single allowed setBack, because setBack parents the existing
 * icons to the new pictures. placeBackground moves the pictures and icons when the container's
 * offset changes. The pressed look comes from the keyboard only: a trigger key sets STATE_DOWN,
 * and its release restores STATE_UP and sends SEL_COMMAND. A mouse click acts on release and shows
 * no pressed look.
 */
#include "lib/libguitheme/widgets/ThemeButton.h"

#include <fox-1.6/fxkeys.h>

#include "lib/libguitheme/engine/ColorScheme.h"
#include "lib/libguitheme/engine/ThemeImage.h"
#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/layout/ThemePacker.h"

using namespace FX;

FXDEFMAP(ThemeButton) ThemeButtonMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeButton::onPaint),
  FXMAPFUNC(SEL_ENTER, 0, ThemeButton::onEnter),
  FXMAPFUNC(SEL_LEAVE, 0, ThemeButton::onLeave),
  FXMAPFUNC(SEL_FOCUSIN, 0, ThemeButton::onFocusIn),
  FXMAPFUNC(SEL_FOCUSOUT, 0, ThemeButton::onFocusOut),
  FXMAPFUNC(SEL_LEFTBUTTONPRESS, 0, ThemeButton::onLeftBtnPress),
  FXMAPFUNC(SEL_LEFTBUTTONRELEASE, 0, ThemeButton::onLeftBtnRelease),
  FXMAPFUNC(SEL_KEYPRESS, 0, ThemeButton::onKeyPress),
  FXMAPFUNC(SEL_KEYRELEASE, 0, ThemeButton::onKeyRelease),
};

FXIMPLEMENT(ThemeButton, ThemeLabel, ThemeButtonMap, ARRAYNUMBER(ThemeButtonMap))

ThemeButton::ThemeButton()
    : state(STATE_UP), iconInactive(nullptr), iconOver(nullptr), iconPressed(nullptr),
      backNormal(nullptr), backOver(nullptr), backPressed(nullptr), backInactive(nullptr), pointerInside(FALSE) {}

ThemeButton::ThemeButton(FXComposite* p, const FXString& text, FXObject* tgt, FXSelector sel, FXuint opts,
                         FXint x, FXint y, FXint w, FXint h, FXint pl, FXint pr, FXint pt, FXint pb)
    : ThemeLabel(p, text, nullptr, opts, x, y, w, h, pl, pr, pt, pb),
      state(STATE_UP), iconInactive(nullptr), iconOver(nullptr), iconPressed(nullptr),
      backNormal(nullptr), backOver(nullptr), backPressed(nullptr), backInactive(nullptr), pointerInside(FALSE) {
  // These are set here because the ThemeLabel constructor call takes no target or selector.
  target = tgt;
  message = sel;
  // An initial button is also made the default one.
  if (opts & BUTTON_INITIAL) {
    setInitial(TRUE);
    setDefault(TRUE);
  }
  setThemeKind(this, KIND_BUTTON);
  setTextColor(currentScheme->buttonTextColor);
}

bool ThemeButton::canFocus() const {
  return true;
}

void ThemeButton::layout() {
  ThemeLabel::layout();
}

void ThemeButton::setIcon2(FXImage* normal, FXImage* over, FXImage* pressed) {
  // setBack parents only the icons that exist when it runs, so the icons must be set first.
  if (backNormal || backOver || backPressed || backInactive) {
    fxerror("ThemeButton::setIcon2 doit être avant setBack\n");
  }
  FXImage* given[3] = {normal, over, pressed};
  ThemeImage** icons[3] = {&themeIcon, &iconOver, &iconPressed};
  for (int i = 0; i < 3; ++i) {
    // A null image keeps the icon already set for that state.
    if (!given[i]) continue;
    delete *icons[i];
    *icons[i] = makeIcon(given[i], backImage);
  }
  // The inactive look reuses the normal image.
  if (normal) {
    delete iconInactive;
    iconInactive = makeIcon(normal, backImage);
  }
  recalc();
  update();
}

void ThemeButton::setBack(ThemeImage* normal, ThemeImage* over, ThemeImage* pressed, ThemeImage* inactive) {
  if (backNormal || backOver || backPressed || backInactive) {
    fxerror("ThemeButton::setBack un seul setBack possible\n");
  }
  // The arrays line up by state: normal, over, pressed, inactive. A null master leaves that state
  // without a picture.
  ThemeImage* masters[4] = {normal, over, pressed, inactive};
  ThemeImage** backs[4] = {&backNormal, &backOver, &backPressed, &backInactive};
  ThemeImage* icons[4] = {themeIcon, iconOver, iconPressed, iconInactive};
  for (int i = 0; i < 4; ++i) {
    if (!masters[i]) continue;
    const FXuint owned = i == 3 ? IMAGE_OWNED : 0;
    ThemeImage* back = new ThemeImage(getApp(), nullptr, ThemeImage::sharedKeep | owned, 1, 1);
    *back = *masters[i];
    back->setBackColor(backColor);
    back->setParent(backImage);
    back->setX(offsetX);
    back->setY(offsetY);
    *backs[i] = back;
    // An icon whose state has no picture keeps its earlier parent.
    if (icons[i]) icons[i]->setParent(back);
  }
  update();
}

void ThemeButton::setState(FXuint s) {
  // The button repaints only on a real change.
  if (state != s) {
    state = static_cast<FXuchar>(s);
    update();
  }
}

void ThemeButton::placeBackground(FXComposite* container) {
  // Nothing moves when newOffset reports false.
  if (!newOffset(container)) return;
  ThemeImage* backs[4] = {backNormal, backOver, backPressed, backInactive};
  for (ThemeImage* back : backs) {
    if (!back) continue;
    back->setX(offsetX);
    back->setY(offsetY);
  }
  if (themeIcon) {
    FXint tw, th, iw, ih, tx, ix, ty, iy;
    placeAll(tw, th, iw, ih, tx, ix, ty, iy);
    // An icon over a state picture is placed in the button; one over the
    // container's picture, in that picture.
    if (backNormal) {
      themeIcon->setX(ix);
      themeIcon->setY(iy);
    } else if (backImage) {
      themeIcon->setX(offsetX + ix);
      themeIcon->setY(offsetY + iy);
    }
    // A state icon is placed in button coordinates only when its state has its own picture.
    const ThemeImage* stateBacks[3] = {backInactive, backOver, backPressed};
    ThemeImage* stateIcons[3] = {iconInactive, iconOver, iconPressed};
    for (int i = 0; i < 3; ++i) {
      if (stateBacks[i] && stateIcons[i]) {
        stateIcons[i]->setX(ix);
        stateIcons[i]->setY(iy);
      }
    }
  }
  update();
}

bool ThemeButton::looksHovered() const {
  // Keyboard focus counts as hovering, so the focused button shows the over look.
  return pointerInside || hasFocus();
}

long ThemeButton::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  FXint tw, th, iw, ih, tx, ix, ty, iy;
  placeAll(tw, th, iw, ih, tx, ix, ty, iy);
  // Example: a 24-pixel icon before the text moves the text 4 pixels right, and the text also
  // drops one pixel.
  if (iw && (options & ICON_BEFORE_TEXT)) tx += iw / 6;
  ty += 1;

  // Each step applies only when the earlier ones found nothing. A disabled button without
  // backInactive therefore falls through to the pressed, over or normal picture.
  ThemeImage* back = nullptr;
  if (!isEnabled()) back = backInactive;
  if (!back && (state & STATE_DOWN)) back = backPressed;
  if (!back && looksHovered()) back = backOver;
  if (!back) back = backNormal;

  // The icon, and the picture it is placed against, follow the same state order. The over icon
  // also needs the button to be enabled.
  ThemeImage* shown = themeIcon;
  ThemeImage* under = backNormal;
  if ((state & STATE_DOWN) && iconPressed) {
    shown = iconPressed;
    under = backPressed;
  } else if (looksHovered() && isEnabled() && iconOver) {
    shown = iconOver;
    under = backOver;
  }
  {
    FXDCWindow dc(paintImage);
    if (back) {
      if (back->getWidth() != width || back->getHeight() != height) {
        // The picture is stretched only when the button's size changes, not on every paint.
        back->stretch(width, height);
        ThemePacker::dropComposites(back);
      }
      // Images are created on first use.
      if (!back->id()) back->create();
      dc.drawImage(back, 0, 0);
    } else {
      paintBackground(dc, event->rect);
    }
    if (shown) {
      if (under) {
        shown->setX(ix);
        shown->setY(iy);
      }
      if (!shown->id()) shown->create();
      dc.drawImage(shown, ix, iy);
    }
    // Disabled text takes the scheme's button line colour.
    if (!label.empty()) drawText(dc, tx, ty, tw, th, isEnabled() ? textColor : currentScheme->buttonLineColor);
  }
  FXDCWindow dc(this, event);
  dc.drawImage(paintImage, 0, 0);
  return 1;
}

long ThemeButton::onEnter(FXObject* sender, FXSelector sel, void* ptr) {
  FXLabel::onEnter(sender, sel, ptr);
  pointerInside = TRUE;
  // The pointer entering takes the keyboard focus, since canFocus returns true.
  if (canFocus()) setFocus();
  // Without an over picture the hover look does not change, so no repaint is asked for.
  if (isEnabled() && backOver) update();
  return 1;
}

long ThemeButton::onLeave(FXObject* sender, FXSelector sel, void* ptr) {
  FXLabel::onLeave(sender, sel, ptr);
  pointerInside = FALSE;
  if (isEnabled() && backOver) update();
  return 1;
}

long ThemeButton::onFocusIn(FXObject* sender, FXSelector sel, void* ptr) {
  FXLabel::onFocusIn(sender, sel, ptr);
  update();
  return 1;
}

long ThemeButton::onFocusOut(FXObject* sender, FXSelector sel, void* ptr) {
  FXLabel::onFocusOut(sender, sel, ptr);
  update();
  return 1;
}

// The click acts on release, whatever the press did.
long ThemeButton::onLeftBtnPress(FXObject*, FXSelector, void*) {
  // Returning 0 leaves the press unhandled, and the mouse never sets a pressed state.
  return 0;
}

long ThemeButton::onLeftBtnRelease(FXObject*, FXSelector, void* ptr) {
  // The focus is taken even when the button is disabled.
  if (canFocus()) handle(this, FXSEL(SEL_FOCUS_SELF, 0), ptr);
  if (!isEnabled()) return 0;
  flags |= FLAG_UPDATE;
  // The target first sees SEL_LEFTBUTTONRELEASE. Only when it ignores that does it get SEL_COMMAND
  // with 1 as data.
  if (target && !target->tryHandle(this, FXSEL(SEL_LEFTBUTTONRELEASE, message), ptr)) {
    target->tryHandle(this, FXSEL(SEL_COMMAND, message), reinterpret_cast<void*>(static_cast<FXival>(1)));
  }
  return 1;
}

bool ThemeButton::isTriggerKey(FXuint code) const {
  return code == KEY_space || code == KEY_KP_Space || code == KEY_Return || code == KEY_KP_Enter;
}

long ThemeButton::onKeyPress(FXObject*, FXSelector, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  flags &= ~FLAG_TIP;
  if (!isEnabled()) return 0;
  // The target gets the key first and can take it before the button reacts.
  if (target && target->tryHandle(this, FXSEL(SEL_KEYPRESS, message), ptr)) return 1;
  // FLAG_PRESSED makes repeated presses of a held key do nothing.
  if (!(flags & FLAG_PRESSED) && isTriggerKey(event->code)) {
    // An engaged button keeps its state.
    if (state != STATE_ENGAGED) setState(STATE_DOWN);
    flags |= FLAG_PRESSED;
    flags &= ~FLAG_UPDATE;
    return 1;
  }
  return 0;
}

long ThemeButton::onKeyRelease(FXObject*, FXSelector, void* ptr) {
  const FXEvent* event = static_cast<const FXEvent*>(ptr);
  if (!isEnabled()) return 0;
  if (target && target->tryHandle(this, FXSEL(SEL_KEYRELEASE, message), ptr)) return 1;
  if ((flags & FLAG_PRESSED) && isTriggerKey(event->code)) {
    const FXuint before = state;
    if (state != STATE_ENGAGED) setState(STATE_UP);
    flags |= FLAG_UPDATE;
    flags &= ~FLAG_PRESSED;
    // The command goes out only when this release ends a press that set STATE_DOWN, so an engaged
    // button sends none.
    if (before == STATE_DOWN && target) {
      target->tryHandle(this, FXSEL(SEL_COMMAND, message), reinterpret_cast<void*>(static_cast<FXival>(1)));
    }
    return 1;
  }
  return 0;
}

ThemeButton::~ThemeButton() {
  // Icons first: they are composited over the pictures.
  delete iconInactive;
  delete iconOver;
  delete iconPressed;
  delete themeIcon;
  themeIcon = nullptr;
  delete backNormal;
  delete backOver;
  delete backPressed;
  delete backInactive;
}
