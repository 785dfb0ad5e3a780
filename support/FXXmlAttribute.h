#ifndef SELVAR_FXXMLATTRIBUTE_H
#define SELVAR_FXXMLATTRIBUTE_H

struct FXXmlNode;

/*
 * One attribute of an XML node. Name and value point either into the text
 * the document was parsed from or into the document's string pool; the
 * record itself is owned by the document.
 */
struct FXXmlAttribute {
  char* name = nullptr;             // attribute name
  char* value = nullptr;            // attribute value, entities decoded
  FXXmlNode* node = nullptr;        // node the attribute belongs to
  FXXmlAttribute* prev = nullptr;   // previous attribute of the node
  FXXmlAttribute* next = nullptr;   // next attribute of the node
};

#endif
