/*
 * Checks the linked tree that archive items are built on: FXTreeItem2 keeps parent, first and last
 * child, and next and previous sibling links, and FXArchiveItem adds names, modes and paths on
 * top. A fixed three-level Tree fixture holds its items under a member root and frees them through
 * deleteChildren. The tests check both sibling chains after each link change, pre-order walks and
 * searches that go past the subtree they start in, path building for files and folders, and class
 * registration through FXMetaClass.
 */
#include "archive/FXArchiveItem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace FX;

namespace {

// root ─ a ─ a1
//      │   └ a2 ─ a21
//      └ b
struct Tree {
  // The root is a member, and all other items are allocated by add and freed by ~Tree through
  // deleteChildren.
  FXArchiveItem root{nullptr, ""};
  FXArchiveItem *a, *a1, *a2, *a21, *b;
  Tree() {
    root.setMode(FXIO::Directory);
    a = add(&root, "a", true);
    a1 = add(a, "a1", false);
    a2 = add(a, "a2", true);
    a21 = add(a2, "a21", false);
    b = add(&root, "b", false);
  }
  ~Tree() { root.deleteChildren(); }
  static FXArchiveItem* add(FXArchiveItem* parent, const char* name, bool dir) {
    FXArchiveItem* item = new FXArchiveItem(nullptr, name);
    // Folders get Directory alone and files get File plus owner read and write, and path() ends a
    // folder's path with '/' (see a2 below).
    item->setMode(dir ? FXIO::Directory : FXIO::File | FXIO::OwnerReadWrite);
    parent->appendChild(item);
    return item;
  }
};

// Walks the children forward with getNext and backward with getPrev and requires both to give the
// expected order, so a broken link in either direction shows up; each child's parent link is
// checked too.
void expectChildren(const FXTreeItem2* parent, std::vector<const FXTreeItem2*> expected) {
  std::vector<const FXTreeItem2*> forward, backward;
  for (const FXTreeItem2* c = parent->getFirst(); c; c = c->getNext()) {
    forward.push_back(c);
    EXPECT_EQ(parent, c->getParent());
  }
  for (const FXTreeItem2* c = parent->getLast(); c; c = c->getPrev()) backward.insert(backward.begin(), c);
  EXPECT_EQ(expected, forward);
  EXPECT_EQ(expected, backward);
}

TEST(FXTreeItem2, LinkOperationsKeepBothChainsAndEnds) {
  FXTreeItem2 parent;
  auto* x = new FXTreeItem2;
  auto* y = new FXTreeItem2;
  auto* z = new FXTreeItem2;
  auto* w = new FXTreeItem2;
  parent.appendChild(y);
  parent.prependChild(x);
  y->insertAfter(z);   // z becomes last
  x->insertBefore(w);  // w becomes first
  expectChildren(&parent, {w, x, y, z});
  // Unlinking a middle child must rejoin x and z in both directions.
  y->unlink();
  expectChildren(&parent, {w, x, z});
  w->unlink();
  z->unlink();
  expectChildren(&parent, {x});
  // These three were unlinked before, so deleting them here leaves parent's chain alone.
  delete y;
  delete w;
  delete z;
  x->unlink();  // only child
  EXPECT_EQ(nullptr, parent.getFirst());
  EXPECT_EQ(nullptr, parent.getLast());
  EXPECT_EQ(&parent, x->getParent());  // unlink leaves the item's own links
  delete x;
  parent.deleteChildren();  // no children: only clears the ends
  EXPECT_EQ(nullptr, parent.getFirst());
}

TEST(FXTreeItem2, WalksGoPastTheStartingSubtree) {
  Tree t;
  std::vector<FXTreeItem2*> order;
  // nextInOrder walks in pre-order, going to a child first, then to the next sibling, then up to a
  // parent's next sibling; from root it yields each descendant once.
  for (FXTreeItem2* i = t.root.nextInOrder(); i; i = i->nextInOrder()) order.push_back(i);
  EXPECT_EQ((std::vector<FXTreeItem2*>{t.a, t.a1, t.a2, t.a21, t.b}), order);
  // countBelow counts what nextInOrder yields after the item, so it runs to the end of the whole
  // tree: 5 from root.
  EXPECT_EQ(5, t.root.countBelow());
  EXPECT_EQ(2, t.a2->countBelow());  // a21, then on into b
  EXPECT_EQ(t.b, t.a21->nextInOrder());
  EXPECT_EQ(t.a21, t.b->previousInOrder());
  EXPECT_EQ(t.a, t.a1->previousInOrder());
  EXPECT_EQ(t.b, t.a2->findByName("b"));  // outside a2's subtree
  // The empty name is answered with a21, the first item the walk reaches after a2.
  EXPECT_EQ(t.a21, t.a2->findByName(""));
  // findSibling looks only along the sibling chain, so a child name such as a1 is not found from
  // a.
  EXPECT_EQ(t.b, t.a->findSibling("b"));
  EXPECT_EQ(nullptr, t.a->findSibling("a1"));
  EXPECT_TRUE(t.a21->isDescendantOf(&t.root));
  EXPECT_FALSE(t.b->isDescendantOf(t.a));
  EXPECT_TRUE(t.a->isAncestorOf(t.a21));
}

TEST(FXArchiveItem, PathsOfFilesAndFolders) {
  Tree t;
  EXPECT_EQ("a/a2/a21", t.a21->path());
  EXPECT_EQ("a/a2/", t.a2->path());
  EXPECT_EQ("b", t.b->path());
  EXPECT_EQ("", t.root.path());
  // An unnamed folder under root, to see how its empty name is joined into a child's path.
  FXArchiveItem* unnamed = Tree::add(&t.root, "", true);
  FXArchiveItem* inside = Tree::add(unnamed, "etc", false);
  EXPECT_EQ("etc", inside->path());  // leading "/" from the unnamed folder dropped
}

TEST(FXArchiveItem, PlainItemMovesNoBytesAndIsRegistered) {
  FXArchiveItem item(nullptr, "x");
  // The mode an item has when setMode was never called.
  EXPECT_EQ(static_cast<FXuint>(0x1C0), item.getMode());
  FXArchiveBuffer buffer;
  buffer.append("abc", 3);
  // A plain FXArchiveItem moves no bytes: both write and read return false, with data in the
  // buffer or without.
  EXPECT_FALSE(item.write(buffer));
  EXPECT_FALSE(item.read(buffer, 0));
  // The class name as the metaclass registry reports it; FXTreeItem2 has its own entry, can be
  // made from it, and is the base of the FXDirItem2 entry.
  EXPECT_STREQ("FXDirItem2", item.getClassName());
  const FXMetaClass* meta = FXMetaClass::getMetaClassFromName("FXTreeItem2");
  ASSERT_NE(nullptr, meta);
  std::unique_ptr<FXObject> made(meta->makeInstance());
  EXPECT_STREQ("FXTreeItem2", made->getClassName());
  EXPECT_STREQ("FXTreeItem2", FXMetaClass::getMetaClassFromName("FXDirItem2")->getBaseClass()->getClassName());
}

}  // namespace
