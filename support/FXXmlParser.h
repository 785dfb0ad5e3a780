#ifndef SELVAR_FXXMLPARSER_H
#define SELVAR_FXXMLPARSER_H

#include "support/FXXmlNode.h"

/*
 * Reads an XML text into the children of a node, in place: names and values
 * of the new nodes point into the text, cut with NUL characters where they
 * end. Used by FXXmlDoc::fromText(), which documents what is accepted.
 * Failures are logged; the nodes read up to a failure stay in the tree.
 * Nested elements are read with an explicit stack, not by recursion.
 */
class FXXmlParser {
public:
  /// Parser that appends the nodes it reads to root
  explicit FXXmlParser(FXXmlNode* root);

  /// Read text (writable, NUL-terminated) into the root's children; false on a failure
  bool parse(char* text);

private:
  enum TagResult { TagFailed, TagDone, TagOpen };
  enum ContentResult { ContentFailed, ContentDone, ContentDescend };

  bool parseXmlDeclaration(char*& p);
  bool parseTree(char*& p);
  TagResult parseNode(FXXmlNode* parent, char*& p, FXXmlNode*& opened);
  void parseMarkup(FXXmlNode* node, char* p, char* end);
  TagResult parseElement(FXXmlNode* node, char*& p, FXXmlNode*& opened);
  ContentResult parseContent(FXXmlNode* node, char*& p, FXXmlNode*& opened);
  bool parseNodeAttr(FXXmlNode* node, char*& p);

  FXXmlNode* root;  // receives the top-level nodes
};

#endif
