#ifndef SELVAR_FXXMLNODE_H
#define SELVAR_FXXMLNODE_H

#include "support/FXXmlAttribute.h"

/*
 * One node of an XML document: an element, a declaration, a comment or a
 * CDATA section. Name and value point into the parsed text or into the
 * document's string pool; the record is owned by the document. The append
 * operations keep the links consistent.
 */
struct FXXmlNode {
  /// Node kinds, stored in type
  enum {
    ELEMENT = 0,      /// element: name, attributes, text value, children
    BLANK = 1,        /// blank line: written as its indentation only
    CDATA = 2,        /// CDATA section; the content is the value
    COMMENT = 3,      /// comment; the text is the value
    DECLARATION = 4,  /// "<?name attributes?>", such as the XML declaration
    DOCTYPE = 5,      /// "<!" declaration; the rest of it is the value
    PROCESSING = 6    /// processing instruction "<?name value?>"
  };

  char* name = nullptr;                     // element or declaration name
  char* value = nullptr;                    // text content
  int type = ELEMENT;                       // node kind
  FXXmlAttribute* firstAttribute = nullptr; // attributes in document order
  FXXmlAttribute* lastAttribute = nullptr;
  FXXmlNode* parent = nullptr;              // root node for top-level nodes
  FXXmlNode* prev = nullptr;                // siblings
  FXXmlNode* next = nullptr;
  FXXmlNode* first = nullptr;               // children in document order
  FXXmlNode* last = nullptr;

  /// Append a new, empty element as the last child; the caller owns it through the tree
  FXXmlNode* appendChild() {
    FXXmlNode* node = new FXXmlNode;
    node->parent = this;
    link(node, first, last);
    return node;
  }

  /// Append a new attribute with that name and value as the last one
  FXXmlAttribute* appendAttribute(char* attributeName, char* attributeValue) {
    FXXmlAttribute* attribute = new FXXmlAttribute;
    attribute->name = attributeName;
    attribute->value = attributeValue;
    attribute->node = this;
    link(attribute, firstAttribute, lastAttribute);
    return attribute;
  }

private:
  // Puts item at the end of the list from head to tail.
  template <class Item>
  static void link(Item* item, Item*& head, Item*& tail) {
    item->prev = tail;
    if (tail)
      tail->next = item;
    else
      head = item;
    tail = item;
  }
};

#endif
