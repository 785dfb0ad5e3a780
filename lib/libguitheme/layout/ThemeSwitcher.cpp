/*
 * Shows one child at a time, the one whose index is in current, over the whole inside of the
 * frame. layout gives every child the same rectangle, shows the current child, hides the others
 * and raises the current one. The default size counts every child, or only the current one under a
 * collapse option. Commands set or read the index, and update messages check the open command that
 * matches it. Painting goes through an offscreen image that layout keeps at the widget's size.
 */
#include "lib/libguitheme/layout/ThemeSwitcher.h"

using namespace FX;

FXDEFMAP(ThemeSwitcher) ThemeSwitcherMap[] = {
  FXMAPFUNC(SEL_PAINT, 0, ThemeSwitcher::onPaint),
  FXMAPFUNC(SEL_COMMAND, ThemeSwitcher::ID_SETVALUE, ThemeSwitcher::onCmdSetValue),
  FXMAPFUNC(SEL_COMMAND, ThemeSwitcher::ID_SETINTVALUE, ThemeSwitcher::onCmdSetIntValue),
  FXMAPFUNC(SEL_COMMAND, ThemeSwitcher::ID_GETINTVALUE, ThemeSwitcher::onCmdGetIntValue),
  FXMAPFUNCS(SEL_COMMAND, ThemeSwitcher::ID_OPEN_FIRST, ThemeSwitcher::ID_OPEN_LAST, ThemeSwitcher::onCmdOpen),
  FXMAPFUNCS(SEL_UPDATE, ThemeSwitcher::ID_OPEN_FIRST, ThemeSwitcher::ID_OPEN_LAST, ThemeSwitcher::onUpdOpen),
};

FXIMPLEMENT(ThemeSwitcher, ThemePacker, ThemeSwitcherMap, ARRAYNUMBER(ThemeSwitcherMap))

ThemeSwitcher::ThemeSwitcher() : current(0), paintImage(nullptr) {}

ThemeSwitcher::ThemeSwitcher(FXComposite* p, FXuint opts, FXint x, FXint y, FXint w, FXint h,
                             FXint pl, FXint pr, FXint pt, FXint pb)
    : ThemePacker(p, opts, x, y, w, h, pl, pr, pt, pb, 0, 0), current(0),
      paintImage(new FXImage(getApp(), nullptr, IMAGE_SHMI | IMAGE_SHMP, 2, 2)) {}

void ThemeSwitcher::create() {
  ThemePacker::create();
  paintImage->create();
}

// Example: children 100 and 200 wide with current 0 give 100 under SWITCHER_HCOLLAPSE, else 200,
// plus padding and both borders.
FXint ThemeSwitcher::getDefaultWidth() {
  FXint widest = 0, i = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++i) {
    if (options & SWITCHER_HCOLLAPSE) {
      if (i == current) widest = child->getDefaultWidth();
    } else {
      widest = FXMAX(widest, child->getDefaultWidth());
    }
  }
  return padleft + padright + (border << 1) + widest;
}

FXint ThemeSwitcher::getDefaultHeight() {
  FXint tallest = 0, i = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++i) {
    if (options & SWITCHER_VCOLLAPSE) {
      if (i == current) tallest = child->getDefaultHeight();
    } else {
      tallest = FXMAX(tallest, child->getDefaultHeight());
    }
  }
  return padtop + padbottom + (border << 1) + tallest;
}

void ThemeSwitcher::layout() {
  const FXint x = border + padleft;
  const FXint y = border + padtop;
  const FXint w = width - padright - padleft - (border << 1);
  const FXint h = height - padbottom - padtop - (border << 1);
  FXint i = 0;
  for (FXWindow* child = getFirst(); child; child = child->getNext(), ++i) {
    child->position(x, y, w, h);
    if (i == current) {
      child->show();
    } else {
      child->hide();
    }
  }
  // Raising keeps the shown child above its hidden siblings that share its rectangle.
  if (FXWindow* shown = childAtIndex(current)) shown->raise();
  if (paintImage->getWidth() != width || paintImage->getHeight() != height) {
    // The image is never made smaller than 1x1, even for a zero-sized switcher.
    paintImage->resize(FXMAX(width, 1), FXMAX(height, 1));
  }
  // Stretches any own background picture, places the children in it and clears the dirty flag.
  finishLayout();
}

void ThemeSwitcher::setCurrent(FXint index, FXbool notify) {
  // An index out of range or equal to the current one does nothing. recalc leads to a new layout,
  // which shows and hides the children.
  if (index < 0 || index >= numChildren() || index == current) return;
  current = index;
  recalc();
  // The target gets the new index in the pointer value itself, not through a pointer.
  if (notify && target) target->tryHandle(this, FXSEL(SEL_COMMAND, message), reinterpret_cast<void*>(static_cast<FXival>(current)));
}

long ThemeSwitcher::onPaint(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  {
    // Only the exposed rectangle is filled in the image, and the frame is drawn over it; the whole
    // image is then copied to the window.
    FXDCWindow dc(paintImage);
    dc.setForeground(backColor);
    dc.fillRectangle(event->rect.x, event->rect.y, event->rect.w, event->rect.h);
    drawFrame(dc, 0, 0, width, height);
  }
  FXDCWindow dc(this, event);
  dc.drawImage(paintImage, 0, 0);
  return 1;
}

long ThemeSwitcher::onCmdSetValue(FXObject*, FXSelector, void* ptr) {
  // ID_SETVALUE carries the index in the pointer; ID_SETINTVALUE carries a pointer to it. Neither
  // of them notifies the target.
  setCurrent(static_cast<FXint>(reinterpret_cast<FXival>(ptr)));
  return 1;
}

long ThemeSwitcher::onCmdSetIntValue(FXObject*, FXSelector, void* ptr) {
  setCurrent(*static_cast<FXint*>(ptr));
  return 1;
}

long ThemeSwitcher::onCmdGetIntValue(FXObject*, FXSelector, void* ptr) {
  *static_cast<FXint*>(ptr) = current;
  return 1;
}

long ThemeSwitcher::onCmdOpen(FXObject*, FXSelector sel, void*) {
  // ID_OPEN_FIRST+2 selects child 2 and notifies the target.
  setCurrent(FXSELID(sel) - ID_OPEN_FIRST, TRUE);
  return 1;
}

long ThemeSwitcher::onUpdOpen(FXObject* sender, FXSelector sel, void*) {
  // The sender is checked when its id picks the current child, and unchecked otherwise.
  const FXSelector check = (FXSELID(sel) - ID_OPEN_FIRST) == current ? ID_CHECK : ID_UNCHECK;
  sender->handle(this, FXSEL(SEL_COMMAND, check), nullptr);
  return 1;
}

void ThemeSwitcher::save(FXStream& store) const {
  ThemePacker::save(store);
  // current is written after the packer's state, and load reads it back in that same order.
  store << current;
}

void ThemeSwitcher::load(FXStream& store) {
  ThemePacker::load(store);
  store >> current;
}

ThemeSwitcher::~ThemeSwitcher() {
  delete paintImage;
}
