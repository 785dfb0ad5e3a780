#ifndef SELVAR_FXTREEITEM2_H
#define SELVAR_FXTREEITEM2_H

#include <fox-1.6/fx.h>

/*
 * Node of an archive's entry tree: parent, sibling and child links and the
 * walks over them. An item never unlinks or deletes anything when it is
 * destroyed; the tree's owner removes whole subtrees with deleteChildren().
 */
class FXTreeItem2 : public FX::FXObject {
  FXDECLARE(FXTreeItem2)
protected:
  FXTreeItem2* parent;  // Item this one is a child of; null for a root
  FXTreeItem2* prev;    // Previous sibling
  FXTreeItem2* next;    // Next sibling
  FXTreeItem2* first;   // First child
  FXTreeItem2* last;    // Last child
private:
  FXTreeItem2(const FXTreeItem2&) = delete;
  FXTreeItem2& operator=(const FXTreeItem2&) = delete;
public:
  /// Unlinked item
  FXTreeItem2();

  /// Parent item, null for a root
  FXTreeItem2* getParent() const { return parent; }

  /// Previous sibling
  FXTreeItem2* getPrev() const { return prev; }

  /// Next sibling
  FXTreeItem2* getNext() const { return next; }

  /// First child
  FXTreeItem2* getFirst() const { return first; }

  /// Last child
  FXTreeItem2* getLast() const { return last; }

  /// Link item as the last child
  void appendChild(FXTreeItem2* item);

  /// Link item as the first child
  void prependChild(FXTreeItem2* item);

  /// Link item right after this one among its siblings
  void insertAfter(FXTreeItem2* item);

  /// Link item right before this one among its siblings
  void insertBefore(FXTreeItem2* item);

  /// Take this item out of its parent's children; its own links keep their values
  void unlink();

  /// Delete every descendant; first and last become null
  void deleteChildren();

  /// Depth-first successor, null after the last item of the tree
  FXTreeItem2* nextInOrder() const;

  /// Depth-first predecessor
  FXTreeItem2* previousInOrder() const;

  /// True when item is an ancestor of this one
  bool isDescendantOf(const FXTreeItem2* item) const;

  /// True when this item is an ancestor of item
  bool isAncestorOf(const FXTreeItem2* item) const;

  /// Number of items visited by nextInOrder() from the first child on
  FX::FXint countBelow() const;

  /// End the object; other items' links are left alone
  virtual ~FXTreeItem2();
};

#endif
