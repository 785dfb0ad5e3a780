/*
 * List that swaps the toolkit's scroll bars for ThemeScrollBar ones and makes ThemeListItem items
 * through createItem. On every move it tells the vertical bar whether the view is at its top or
 * bottom, and it replaces auto-scrolling with vertical-only steps.
 */
#include "lib/libguitheme/menus/themelist.h"

#include "lib/libguitheme/layout/ThemeKind.h"
#include "lib/libguitheme/menus/ThemeListItem.h"
#include "lib/libguitheme/widgets/ThemeScrollBar.h"

using namespace FX;

FXDEFMAP(ThemeList) ThemeListMap[] = {
  FXMAPFUNC(SEL_TIMEOUT, ThemeList::ID_AUTOSCROLL, ThemeList::onAutoScroll),
};

FXIMPLEMENT(ThemeList, FXList, ThemeListMap, ARRAYNUMBER(ThemeListMap))

ThemeList::ThemeList() {}

ThemeList::ThemeList(FXComposite* p, FXObject* tgt, FXSelector sel, FXuint opts, FXint x, FXint y, FXint w, FXint h)
    : FXList(p, tgt, sel, opts, x, y, w, h) {
  setThemeKind(this, KIND_LIST);
  // The toolkit's bars are deleted and rebuilt with this list as target and the same scroll
  // messages, so scrolling still reaches the list's handlers.
  delete horizontal;
  delete vertical;
  horizontal = new ThemeScrollBar(this, this, ID_HSCROLLED, SCROLLBAR_HORIZONTAL);
  vertical = new ThemeScrollBar(this, this, ID_VSCROLLED);
  setBackColor(p->getBackColor());
}

FXListItem* ThemeList::createItem(const FXString& text, FXIcon* icon, void* ptr) {
  return new ThemeListItem(text, icon, ptr);
}

FXint ThemeList::appendItem(const FXString& text, FXIcon* icon, void* ptr, FXbool notify) {
  const FXint index = items.no();
  if (index < 0) fxerror("%s::insertItem: index out of range.\n", getClassName());
  items.insert(index, createItem(text, icon, ptr));
  if (anchor >= index) ++anchor;
  if (current >= index) ++current;
  if (extent >= index) ++extent;
  if (viewable >= index) ++viewable;
  if (notify && target) target->tryHandle(this, FXSEL(SEL_INSERTED, message), reinterpret_cast<void*>(static_cast<FXival>(index)));
  recalc();
  return index;
}

void ThemeList::setCurrentItem(FXint index, FXbool notify) {
  if (index < -1 || index >= items.no()) fxerror("%s::setCurrentItem: index out of range.\n", getClassName());
  if (index != current) {
    if (current >= 0) {
      // killSelection(TRUE) lets the target hear of each deselection before the focus moves.
      killSelection(TRUE);
      items[current]->setFocus(FALSE);
      updateItem(current);
    }
    current = index;
    if (current >= 0) {
      items[current]->setFocus(TRUE);
      updateItem(current);
    }
    if (notify && target) target->tryHandle(this, FXSEL(SEL_CHANGED, message), reinterpret_cast<void*>(static_cast<FXival>(index)));
  }
  // The selection modes share two bits, both set in LIST_MULTIPLESELECT.
  if ((options & LIST_MULTIPLESELECT) == LIST_BROWSESELECT && current >= 0 && items[current]->isEnabled()) {
    // This runs even when the index did not change, so setting the same item again reselects it in
    // browse mode.
    selectItem(current, TRUE);
  }
}

// The arrows' end colours follow the view before it moves.
void ThemeList::moveContents(FXint x, FXint y) {
  if (ThemeScrollBar* bar = dynamic_cast<ThemeScrollBar*>(vertical)) {
    const FXint position = bar->getPosition();
    bar->setAtTop(position == 0);
    // For example, with range 500 and page 100, position 0 marks the top and position 400 marks
    // the bottom.
    bar->setAtBottom(position + bar->getPage() == bar->getRange());
  }
  FXList::moveContents(x, y);
}

// Speed factors by distance from the edge band, when scrolling only inside.
static const FXint insideSpeed[12] = {1, 1, 1, 2, 3, 4, 6, 7, 8, 16, 32, 64};

long ThemeList::onAutoScroll(FXObject*, FXSelector, void* ptr) {
  FXEvent* event = static_cast<FXEvent*>(ptr);
  const FXint y = event->win_y;
  const FXint vh = viewport_h;
  const bool inside = (flags & FLAG_SCROLLINSIDE) != 0;
  // With inside scrolling, a pointer outside the view does nothing and ends the timer chain.
  if (inside && (y < 0 || y >= vh)) return 0;
  FXint dy;
  if (y <= 10) {
    dy = 11 - y;
  } else if (y > vh - 11) {
    // Negative near the bottom: with vh 200 and y 195, dy is 189 - 195 = -6.
    dy = (vh - 11) - y;
  } else {
    flags &= ~FLAG_TIP;
    return 0;
  }
  // Inside the view the distance is at most 11.
  if (inside) dy *= insideSpeed[FXMIN(FXABS(dy), 11)];
  const FXint before = pos_y;
  setPosition(pos_x, pos_y + dy);
  // The timeout is re-armed only while the position still changes, so the scrolling stops at
  // either end.
  if (pos_y != before) getApp()->addTimeout(this, ID_AUTOSCROLL, getApp()->getScrollSpeed(), event);
  flags &= ~FLAG_TIP;
  return 0;
}
