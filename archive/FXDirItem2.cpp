/*
 * Builds folder-listing items and finds them by name, either among the items reached depth-first
 * from the first child or among the following siblings.
 */
#include "archive/FXDirItem2.h"

using namespace FX;

FXIMPLEMENT(FXDirItem2, FXTreeItem2, nullptr, 0)

FXDirItem2::FXDirItem2() : size(0), mode(0) {}

FXDirItem2::FXDirItem2(const FXString& n) : name(n), size(0), mode(0) {}

void FXDirItem2::setName(const FXString& n) {
  name = n;
}

// An empty name returns the first child itself, null when there is none; every item reached is
// cast to FXDirItem2, so the tree must hold only that type.
FXDirItem2* FXDirItem2::findByName(const FXString& n) const {
  if (n.empty()) return static_cast<FXDirItem2*>(first);
  for (FXTreeItem2* item = first; item; item = item->nextInOrder()) {
    FXDirItem2* dir = static_cast<FXDirItem2*>(item);
    if (dir->name == n) return dir;
  }
  return nullptr;
}

// Only later siblings are compared, never earlier ones.
FXDirItem2* FXDirItem2::findSibling(const FXString& n) const {
  if (n.empty()) return static_cast<FXDirItem2*>(next);
  for (FXTreeItem2* item = next; item; item = item->getNext()) {
    FXDirItem2* dir = static_cast<FXDirItem2*>(item);
    if (dir->name == n) return dir;
  }
  return nullptr;
}
