#ifndef SELVAR_FXXMLDOC_H
#define SELVAR_FXXMLDOC_H

#include <fox-1.6/fx.h>

#include <memory>
#include <vector>

#include "support/FXXmlAttribute.h"
#include "support/FXXmlNode.h"

/*
 * A small XML document held as a tree of nodes.
 *
 * fromText() parses a writable, NUL-terminated text in place (FXXmlParser):
 * names and values of the nodes point into that text, which the caller keeps
 * alive as long as the tree is used. The parser is deliberately minimal: no
 * namespaces, no DTD, no character references, the five predefined entities
 * only, and closing tags are not compared with their opening tags. The first
 * tag of a text is always read as a declaration.
 *
 * Code may extend the tree with addChild() and addAttribute(); strings
 * handed to them are either stored as given or copied into the document's
 * string pool. toText() writes the tree back (FXXmlWriter), indented or on
 * one line; the text written for a successfully parsed one parses again
 * into a tree that writes the same text.
 * Parse failures are logged and reported by a false result; the nodes read
 * up to the failure stay in the tree. Nesting depth is limited only by
 * memory: parsing, writing, printing and clearing walk the tree without
 * recursion.
 */
class FXXmlDoc {
public:
  /// Empty document
  FXXmlDoc();

  FXXmlDoc(const FXXmlDoc&) = delete;
  FXXmlDoc& operator=(const FXXmlDoc&) = delete;

  /// Release every node, attribute and pooled string
  ~FXXmlDoc();

  /// Root node: its children are the top-level nodes
  FXXmlNode* root() { return &rootNode; }
  const FXXmlNode* root() const { return &rootNode; }

  /// Replace the tree by the parse of text, which is modified in place
  bool fromText(char* text);

  /// Empty buffer and write every top-level node into it, indented or on one line
  bool toText(FX::FXString& buffer, bool indent) const;

  /// Append node and its subtree to buffer; depth -1 writes without indentation and line ends
  void nodeToText(const FXXmlNode* node, FX::FXString& buffer, int depth) const;

  /// Append a new element as last child of parent (the root when null)
  FXXmlNode* addChild(FXXmlNode* parent, const char* name, const char* value, bool copyName, bool copyValue);

  /// Append a new attribute to node; null when node is null
  FXXmlAttribute* addAttribute(FXXmlNode* node, const char* name, const char* value, bool copyName,
                               bool copyValue);

  /// First child of parent (the root when null) with that name, or the first child when name is null
  FXXmlNode* findChild(FXXmlNode* parent, const char* name);

  /// First sibling following node with that name, or the next sibling when name is null
  FXXmlNode* findSibling(FXXmlNode* node, const char* name) const;

  /// First attribute of node with that name, or the first attribute when name is null
  FXXmlAttribute* findAttribute(FXXmlNode* node, const char* name) const;

  /// Write the tree to standard output, for diagnostics
  void print() const;

  /// Release every node, attribute and pooled string
  void clear();

private:
  char* pooled(const char* text, bool copy);

  FXXmlNode rootNode;                            // holds the top-level nodes
  std::vector<std::unique_ptr<char[]>> pool;     // copies made by the building operations
};

#endif
