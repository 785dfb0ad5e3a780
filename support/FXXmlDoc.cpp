/*
 * Owns an XML tree of heap-allocated nodes and attributes linked through FXXmlNode, plus a pool of
 * string copies made while building. Parsing goes to FXXmlParser and writing to FXXmlWriter, both
 * starting from rootNode. clear() deletes every node reachable from rootNode; fromText() calls it
 * before each parse and the destructor calls it last.
 */
#include "support/FXXmlDoc.h"

#include <cstring>

#include "support/FXXmlParser.h"
#include "support/FXXmlWriter.h"

using namespace FX;

FXXmlDoc::FXXmlDoc() {}

FXXmlDoc::~FXXmlDoc() {
  clear();
}

void FXXmlDoc::clear() {
  // Post-order walk over the links instead of recursion: a deep document
  // must not exhaust the stack.
  FXXmlNode* node = rootNode.first;
  while (node && node != &rootNode) {
    if (node->first) {
      node = node->first;
      continue;
    }
    FXXmlNode* parent = node->parent;
    // Parent and next sibling are read before the node is deleted.
    FXXmlNode* next = node->next;
    FXXmlAttribute* a = node->firstAttribute;
    while (a) {
      FXXmlAttribute* following = a->next;
      delete a;
      a = following;
    }
    delete node;
    if (next) {
      node = next;
    } else {
      // Once a parent's last child is gone, its child links are reset before moving up, so the
      // parent is then seen as a leaf and deleted in turn. Reaching rootNode ends the walk, since
      // rootNode is a member and not heap-allocated.
      parent->first = parent->last = nullptr;
      node = parent;
    }
  }
  rootNode.first = rootNode.last = nullptr;
  // Pooled strings are released along with the nodes, including copies made for nodes added after
  // a parse.
  pool.clear();
}

// Strings stored without a copy are only ever read by the document, so
// holding them through the records' writable pointers is safe.
char* FXXmlDoc::pooled(const char* text, bool copy) {
  if (!text || !copy) return const_cast<char*>(text);
  size_t length = strlen(text);
  // Each copy has its own heap block, so the returned pointer stays valid when the vector grows
  // and moves its unique_ptrs.
  std::unique_ptr<char[]> duplicate(new char[length + 1]);
  memcpy(duplicate.get(), text, length + 1);
  pool.push_back(std::move(duplicate));
  return pool.back().get();
}

FXXmlNode* FXXmlDoc::addChild(FXXmlNode* parent, const char* name, const char* value, bool copyName,
                              bool copyValue) {
  FXXmlNode* node = (parent ? parent : &rootNode)->appendChild();
  node->name = pooled(name, copyName);
  node->value = pooled(value, copyValue);
  return node;
}

FXXmlAttribute* FXXmlDoc::addAttribute(FXXmlNode* node, const char* name, const char* value, bool copyName,
                                       bool copyValue) {
  if (!node) return nullptr;
  return node->appendAttribute(pooled(name, copyName), pooled(value, copyValue));
}

FXXmlNode* FXXmlDoc::findChild(FXXmlNode* parent, const char* name) {
  FXXmlNode* child = (parent ? parent : &rootNode)->first;
  if (!name) return child;
  for (; child; child = child->next) {
    // Nodes without a name, such as comments and CDATA sections, never match.
    if (child->name && strcmp(child->name, name) == 0) return child;
  }
  return nullptr;
}

FXXmlNode* FXXmlDoc::findSibling(FXXmlNode* node, const char* name) const {
  if (!node) return nullptr;
  FXXmlNode* sibling = node->next;
  if (!name) return sibling;
  for (; sibling; sibling = sibling->next) {
    if (sibling->name && strcmp(sibling->name, name) == 0) return sibling;
  }
  return nullptr;
}

FXXmlAttribute* FXXmlDoc::findAttribute(FXXmlNode* node, const char* name) const {
  if (!node) return nullptr;
  FXXmlAttribute* attribute = node->firstAttribute;
  if (!name) return attribute;
  for (; attribute; attribute = attribute->next) {
    if (attribute->name && strcmp(attribute->name, name) == 0) return attribute;
  }
  return nullptr;
}

bool FXXmlDoc::fromText(char* text) {
  // Clearing first also drops the pooled strings of nodes added before this parse.
  clear();
  return FXXmlParser(&rootNode).parse(text);
}

bool FXXmlDoc::toText(FXString& buffer, bool indent) const {
  buffer.clear();
  // Depth 0 indents from the first level; -1 writes the whole tree on one line.
  FXXmlWriter writer(indent ? 0 : -1);
  for (const FXXmlNode* node = rootNode.first; node; node = node->next) writer.write(node, buffer);
  return true;
}

void FXXmlDoc::nodeToText(const FXXmlNode* node, FXString& buffer, int depth) const {
  FXXmlWriter(depth).write(node, buffer);
}

void FXXmlDoc::print() const {
  FXXmlWriter::print(&rootNode);
}
