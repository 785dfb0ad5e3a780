/*
 * Keeps each item's children as a doubly linked sibling list whose ends are held in the parent's
 * first and last, and walks the tree depth-first through those links and the parent links, so
 * every method that relinks an item updates all four neighbours together.
 */
#include "archive/FXTreeItem2.h"

using namespace FX;

FXIMPLEMENT(FXTreeItem2, FXObject, nullptr, 0)

FXTreeItem2::FXTreeItem2() : parent(nullptr), prev(nullptr), next(nullptr), first(nullptr), last(nullptr) {}

FXTreeItem2::~FXTreeItem2() {}

// The item's old links are overwritten, not undone: unlink() it first if it still sits in another
// list.
void FXTreeItem2::appendChild(FXTreeItem2* item) {
  item->parent = this;
  item->next = nullptr;
  item->prev = last;
  if (last) last->next = item;
  else first = item;
  last = item;
}

void FXTreeItem2::prependChild(FXTreeItem2* item) {
  item->parent = this;
  item->prev = nullptr;
  item->next = first;
  if (first) first->prev = item;
  else last = item;
  first = item;
}

// On a root item there is no parent whose last could change, so only the two siblings are linked.
void FXTreeItem2::insertAfter(FXTreeItem2* item) {
  item->parent = parent;
  item->prev = this;
  item->next = next;
  if (next) next->prev = item;
  else if (parent) parent->last = item;
  next = item;
}

void FXTreeItem2::insertBefore(FXTreeItem2* item) {
  item->parent = parent;
  item->next = this;
  item->prev = prev;
  if (prev) prev->next = item;
  else if (parent) parent->first = item;
  prev = item;
}

// Only the neighbours and the parent are changed; the item keeps its stale links until an insert
// overwrites them.
void FXTreeItem2::unlink() {
  if (prev) prev->next = next;
  else if (parent) parent->first = next;
  if (next) next->prev = prev;
  else if (parent) parent->last = prev;
}

// The next sibling is saved first because the item is gone after the delete.
void FXTreeItem2::deleteChildren() {
  FXTreeItem2* item = first;
  while (item) {
    FXTreeItem2* following = item->next;
    item->deleteChildren();
    delete item;
    item = following;
  }
  first = nullptr;
  last = nullptr;
}

// A first child comes first; otherwise the nearest next sibling of this item or of an ancestor, so
// the last item of a deepest branch climbs until some ancestor has a next sibling.
FXTreeItem2* FXTreeItem2::nextInOrder() const {
  if (first) return first;
  const FXTreeItem2* item = this;
  while (item) {
    if (item->next) return item->next;
    item = item->parent;
  }
  return nullptr;
}

// The predecessor is the deepest last descendant of the previous sibling, or the parent when there
// is none.
FXTreeItem2* FXTreeItem2::previousInOrder() const {
  if (!prev) return parent;
  FXTreeItem2* item = prev;
  while (item->last) item = item->last;
  return item;
}

bool FXTreeItem2::isDescendantOf(const FXTreeItem2* item) const {
  for (const FXTreeItem2* up = parent; up; up = up->parent) {
    if (up == item) return true;
  }
  return false;
}

bool FXTreeItem2::isAncestorOf(const FXTreeItem2* item) const {
  return item && item->isDescendantOf(this);
}

FXint FXTreeItem2::countBelow() const {
  FXint count = 0;
  for (const FXTreeItem2* item = first; item; item = item->nextInOrder()) ++count;
  return count;
}
